// The office's figures: how many frames a quiet office asks to draw, and the
// CPU a frame costs while a line types or money moves, next to a bare SDL2
// loop that draws the very same pictures (collected from the live office)
// and renders the typing line itself. Headless, 1920x1080, software
// rendering. Run through `cmake --build build --target bench`.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchOffice.h"
#include "app/GameSetup.h"
#include "app/Services.h"
#include "engine/ContentParser.h"
#include "engine/StoryManager.h"
#include "game/Game.h"
#include "engine/StoryHUD.h"
#include "game/Choices.h"
#include "game/HUD.h"
#include "platform/app/App.h"
#include "platform/draw/Renderer.h"
#include "platform/draw/Sprite.h"
#include "platform/files/OS.h"
#include "platform/files/Resources.h"
#include "platform/files/UserDir.h"
#include "platform/scene/SceneRegistry.h"
#include "platform/scene/SceneTree.h"
#include "platform/scene/Timer.h"
#include "platform/scene/Tween.h"
#include "scripts/Goals.h"
#include "services/Save.h"

using namespace qm;

namespace {

constexpr double STEP = 1.0 / 60.0;
constexpr int FRAMES = 240;

struct Placed {
    std::string path;
    SDL_Rect at;
};

// Every picture the office shows now, where it shows it.
void collect(Node* node, std::vector<Placed>* out) {
    auto* item = dynamic_cast<CanvasItem*>(node);
    if (item && !item->visible()) return;
    if (auto* s = dynamic_cast<Sprite*>(node); s && !s->picture().empty()) {
        Vec2 size = s->drawn_size();
        Vec2 p = s->global_position();
        if (s->centered()) p = p - size / 2.0;
        out->push_back({s->picture(), SDL_Rect{static_cast<int>(p.x), static_cast<int>(p.y),
                                               static_cast<int>(size.x), static_cast<int>(size.y)}});
    }
    for (const auto& child : node->children()) collect(child.get(), out);
}

void draw(App& app) {
    app.renderer().draw_tree(app.tree());
    SDL_RenderPresent(app.renderer().sdl());
}

// Frames drawn over a stretch of game time; frames while a passer-by
// crosses the street behind the window are counted apart.
struct Redraws {
    int quiet = 0;
    int passers_by = 0;
};

Redraws redraws_over(App& app, double seconds) {
    SceneTree& tree = app.tree();
    Redraws r;
    for (double t = 0; t < seconds; t += STEP) {
        bool crossing = !tree.get_nodes_in_group("shadows").empty();
        tree.step(STEP);
        crossing = crossing || !tree.get_nodes_in_group("shadows").empty();
        if (tree.take_redraw()) {
            draw(app);
            ++(crossing ? r.passers_by : r.quiet);
        }
    }
    return r;
}

bool busy(Game* game) {
    return game->CONTENT_TWEEN->is_active() || game->HUD_->tween()->is_active();
}

// The office of a started slot whose week intro and welcome are behind it.
Game* open_office(App& app) { return bench::open_office(app.tree()); }

// The office in a real window, a client waiting on a choice while
// passers-by cross and both faces idle: the share of a core it takes
// through the game's own loop, and the frames it presents.
int run_window(int w, int h) {
    std::filesystem::path dir = bench::prepare_run("qm_office_window", false);
    AppOptions options;
    options.window_width = w;
    options.window_height = h;
    App app(options);
    if (!app.init()) {
        std::fprintf(stderr, "office bench: %s\n", app.last_error().c_str());
        return 1;
    }
    SceneTree& tree = app.tree();
    Game* game = open_office(app);
    if (!game) return 1;
    for (int guard = 0; guard < 60 * 600 && game->current_character.is_null(); ++guard) tree.step(STEP);
    for (int guard = 0; guard < 60 * 600; ++guard) {
        if (game->CHOICES->visible() || game->STORYMANAGER->HUD->choices_visible()) break;
        if (!busy(game)) game->STORYMANAGER->_on_NEXT_pressed();
        tree.step(STEP);
    }
    constexpr double SETTLE = 1.5, WATCH = 6.0;
    double cpu0 = 0, wall0 = 0, cpu = -1;
    std::uint64_t frames0 = 0, frames = 0;
    int crossing = 0, samples = 0;
    auto* from = tree.root()->add<Timer>("From", SETTLE, true);
    from->timeout.connect([&] {
        cpu0 = OS::process_cpu_seconds();
        wall0 = SDL_GetTicks64() / 1000.0;
        frames0 = app.frames_drawn();
    });
    from->start();
    auto* look = tree.root()->add<Timer>("Look", 0.1, false);
    look->timeout.connect([&] {
        ++samples;
        crossing += !tree.get_nodes_in_group("shadows").empty();
    });
    look->start();
    auto* to = tree.root()->add<Timer>("To", SETTLE + WATCH, true);
    to->timeout.connect([&] {
        double wall = SDL_GetTicks64() / 1000.0 - wall0;
        cpu = (OS::process_cpu_seconds() - cpu0) / wall * 100.0;
        frames = app.frames_drawn() - frames0;
        tree.quit(0);
    });
    to->start();
    app.run();
    std::printf("  window %dx%d (%s), a client waiting, faces idling: %5.1f %% of a core, %3.0f frames/s; "
                "a passer-by crossing %.0f %% of the time (goal: under 8 %%)\n",
                w, h, app.renderer_name().c_str(), cpu, frames / WATCH, samples ? 100.0 * crossing / samples : 0.0);
    tree.change_scene_to(nullptr);
    tree.flush();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--window") {
        int w = 1280, h = 720;
        std::sscanf(argv[2], "%dx%d", &w, &h);
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
            std::printf("  window %dx%d: no display (run under xvfb-run or a desktop)\n", w, h);
            return 0;
        }
        return run_window(w, h);
    }
    std::filesystem::path dir = bench::prepare_run("qm_office_bench", true);

    AppOptions options;
    options.headless = true;
    App app(options);
    if (!app.init()) {
        std::fprintf(stderr, "office bench: %s\n", app.last_error().c_str());
        return 1;
    }
    SceneTree& tree = app.tree();
    Game* game = open_office(app);
    if (!game) {
        std::fprintf(stderr, "office bench: the office did not open\n");
        return 1;
    }

    // The budget counts up, then the office is free and quiet until the
    // idle timer brings the first client.
    while (busy(game)) tree.step(STEP);
    redraws_over(app, 0.1);
    double quiet = 0;
    if (auto* idle = game->get<Timer>("IdleTimer")) quiet = idle->time_left() - 0.1;
    Redraws free_frames = quiet > 0 ? redraws_over(app, quiet) : Redraws{-1, 0};

    // A client's line types: the frames drawn while it types.
    while (game->current_character.is_null()) tree.step(STEP);
    std::vector<Placed> pictures;
    collect(tree.root(), &pictures);
    int measured = 0;
    double busy_cpu = 0;
    for (int guard = 0; measured < FRAMES && guard < 60 * 600; ++guard) {
        if (!busy(game)) {
            game->STORYMANAGER->_on_NEXT_pressed();
            tree.step(STEP);
            if (!busy(game)) game->HUD_->money_tween(1000, true, false);
            continue;
        }
        double cpu0 = OS::process_cpu_seconds();
        tree.step(STEP);
        tree.take_redraw();
        draw(app);
        busy_cpu += OS::process_cpu_seconds() - cpu0;
        ++measured;
    }
    double office_ms = busy_cpu * 1000.0 / FRAMES;

    // Waiting on the player with a client at the desk: a choice on offer.
    for (int guard = 0; guard < 60 * 600; ++guard) {
        if (game->CHOICES->visible() || game->STORYMANAGER->HUD->choices_visible()) break;
        if (!busy(game)) game->STORYMANAGER->_on_NEXT_pressed();
        tree.step(STEP);
    }
    redraws_over(app, 1.0);
    Redraws waiting_frames = redraws_over(app, 2.0);

    // The floor: the same pictures and the typing line, drawn by hand.
    TTF_Init();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    std::vector<std::pair<SDL_Texture*, SDL_Rect>> textures;
    for (const Placed& p : pictures) {
        std::string file = Resources::path(p.path).string();
        SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
        SDL_Surface* pic = nullptr;
        if (rw) {
            pic = file.size() > 4 && file.substr(file.size() - 4) == ".svg" ? IMG_LoadSizedSVG_RW(rw, p.at.w, p.at.h)
                                                                          : IMG_Load_RW(rw, 0);
            SDL_RWclose(rw);
        }
        if (!pic) continue;
        textures.push_back({SDL_CreateTextureFromSurface(r, pic), p.at});
        SDL_FreeSurface(pic);
    }
    TTF_Font* font = TTF_OpenFont(Resources::path("fonts/regular.ttf").string().c_str(), 34);
    TTF_Font* bold = TTF_OpenFont(Resources::path("fonts/bold.ttf").string().c_str(), 44);
    std::string line = "A knock, and the door opens before I can say come in. Perfume first, cigarettes under it, "
                       "and then the woman herself, shaking the rain off a red umbrella.";
    double cpu0 = OS::process_cpu_seconds();
    for (int i = 0; i < FRAMES; ++i) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (auto& [t, at] : textures) SDL_RenderCopy(r, t, nullptr, &at);
        // The two totals and the box behind the line, as the office draws them.
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(r, 14, 16, 26, 230);
        SDL_Rect boxes[] = {{40, 32, 440, 116}, {504, 32, 440, 116}, {140, 790, 1640, 200}};
        for (const SDL_Rect& b : boxes) SDL_RenderFillRect(r, &b);
        for (int k = 0; k < 2; ++k) {
            std::string money = k == 0 ? "\u20b1" + std::to_string(50000 - i) : "\u20b11,923,529";
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(bold, money.c_str(), SDL_Color{240, 236, 226, 255})) {
                SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
                SDL_Rect d{66 + k * 464, 76, s->w, s->h};
                SDL_RenderCopy(r, t, nullptr, &d);
                SDL_DestroyTexture(t);
                SDL_FreeSurface(s);
            }
        }
        std::string shown = line.substr(0, static_cast<std::size_t>(i) % line.size() + 1);
        if (SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, shown.c_str(), SDL_Color{255, 255, 255, 255}, 1580)) {
            SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
            SDL_Rect d{174, 814, s->w, s->h};
            SDL_RenderCopy(r, t, nullptr, &d);
            SDL_DestroyTexture(t);
            SDL_FreeSurface(s);
        }
        SDL_RenderPresent(r);
    }
    double bare_ms = (OS::process_cpu_seconds() - cpu0) * 1000.0 / FRAMES;

    std::printf("\nOffice screen (headless 1920x1080, %zu pictures on show)\n", pictures.size());
    std::printf("  at rest, free office:                %d frames drawn in %.1f s (and %d while a passer-by crossed)\n",
                free_frames.quiet, quiet, free_frames.passers_by);
    std::printf("  at rest, client waiting on a choice: %d frames drawn in 2 s (and %d while a passer-by crossed)\n",
                waiting_frames.quiet, waiting_frames.passers_by);
    std::printf("  typing or money moving:              %.2f ms CPU per frame\n", office_ms);
    std::printf("  bare SDL2 loop, same pictures:       %.2f ms CPU per frame (ratio %.2fx; goal: within 1.5x)\n",
                bare_ms, bare_ms > 0 ? office_ms / bare_ms : 0.0);
    std::printf("Goal: no frame at all while nothing moves.\n");

    tree.change_scene_to(nullptr);
    tree.flush();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return 0;
}
