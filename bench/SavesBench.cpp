// The save slots' figures: what a save costs the frames around it now that a
// picture of the screen goes beside the slot (the saving frame, the frame
// that takes the picture and the longest frame around a save, next to the
// office's frames without one, and how long the picture takes to shrink,
// encode and write off the main thread), and how long the slot panel takes
// to open with four pictures, from the press to the first frame that shows
// it. Headless, 1920x1080, software rendering, run by the bench target;
// `qm_bench_saves --window` measures the same in a window (under xvfb-run
// on a machine without a display), where the picture is the frame the
// window already shows, read back and shrunk on the worker.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchOffice.h"
#include "app/GameSetup.h"
#include "app/Services.h"
#include "game/Game.h"
#include "game/LoadMenu.h"
#include "game/Menu.h"
#include "platform/app/App.h"
#include "platform/draw/Renderer.h"
#include "platform/files/OS.h"
#include "platform/files/UserDir.h"
#include "platform/scene/SceneRegistry.h"
#include "platform/scene/SceneTree.h"
#include "scripts/Goals.h"
#include "services/Save.h"
#include "services/SlotPictures.h"

using namespace qm;

namespace {

constexpr double STEP = 1.0 / 60.0;
using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

void draw(App& app) {
    app.renderer().draw_tree(app.tree());
    SDL_RenderPresent(app.renderer().sdl());
}

// One frame as the loop runs it: the step, then the draw of what changed.
double frame(App& app, bool force_draw = true) {
    auto t = Clock::now();
    app.tree().step(STEP);
    if (app.tree().take_redraw() || force_draw) draw(app);
    return ms_since(t);
}

struct Spread {
    double median = 0, worst = 0;
};

Spread spread(std::vector<double> v) {
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.back()};
}

}  // namespace

int main(int argc, char** argv) {
    const bool window = argc > 1 && std::string(argv[1]) == "--window";
    std::filesystem::path dir = bench::prepare_run("qm_saves_bench", true);

    AppOptions options;
    options.headless = !window;
    options.window_width = Renderer::CANVAS_WIDTH;
    options.window_height = Renderer::CANVAS_HEIGHT;
    App app(options);
    if (!app.init()) {
        std::fprintf(stderr, "saves bench: %s\n", app.last_error().c_str());
        return 1;
    }
    SceneTree& tree = app.tree();
    auto* game = bench::open_office(tree);
    Save* save = Save::get();
    if (!game) {
        std::fprintf(stderr, "saves bench: the office did not open\n");
        return 1;
    }
    // A client at the desk and a line typing: the office as a save finds it.
    for (int i = 0; i < 60 * 20 && game->current_character.is_null(); ++i) frame(app, false);
    for (int i = 0; i < 30; ++i) frame(app);

    const int saves = 30;
    std::vector<double> plain, saving, picture, around, write;
    for (int i = 0; i < saves; ++i) {
        for (int f = 0; f < 4; ++f) plain.push_back(frame(app));
        // The saving frame: the save as the game makes it, inside the step.
        auto t = Clock::now();
        save->save_game();
        tree.step(STEP);
        draw(app);
        saving.push_back(ms_since(t));
        // The next frame takes the picture; the worker writes it.
        double taking = frame(app);
        picture.push_back(taking);
        auto w = Clock::now();
        save->pictures().finish();
        write.push_back(ms_since(w));
        around.push_back(std::max(saving.back(), taking));
        for (int f = 0; f < 3; ++f) around.back() = std::max(around.back(), frame(app));
    }
    Spread p = spread(plain), s = spread(saving), c = spread(picture), a = spread(around), wr = spread(write);
    std::printf("Saves (office at 1920x1080, %s, %d saves):\n", window ? "in a window" : "headless", saves);
    std::printf("  frame without a save     median %.2f ms, worst %.2f ms\n", p.median, p.worst);
    std::printf("  the saving frame         median %.2f ms, worst %.2f ms\n", s.median, s.worst);
    std::printf("  the picture's frame      median %.2f ms, worst %.2f ms\n", c.median, c.worst);
    std::printf("  longest frame around it  median %.2f ms, worst %.2f ms\n", a.median, a.worst);
    std::printf("  left to the worker after the picture's frame: median %.2f ms\n", wr.median);

    // The picture alone, taken apart: the canvas, shrink, encode.
    {
        std::vector<double> grabs;
        for (int i = 0; i < 10; ++i) {
            auto g = Clock::now();
            app.with_canvas([](SDL_Surface*) {});
            grabs.push_back(ms_since(g));
        }
        std::printf("  for comparison, the whole canvas drawn again and read back (as a screenshot is): median %.2f ms\n", spread(grabs).median);
    }
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, Renderer::CANVAS_WIDTH, Renderer::CANVAS_HEIGHT, 32,
                                                         SDL_PIXELFORMAT_ARGB8888);
    app.with_canvas([&](SDL_Surface* s2) { SDL_BlitSurface(s2, nullptr, canvas, nullptr); });
    auto t = Clock::now();
    std::vector<std::uint8_t> small = SlotPictures::shrink(canvas);
    double shrink_ms = ms_since(t);
    t = Clock::now();
    std::string png = SlotPictures::encode_png(small);
    double encode_ms = ms_since(t);
    SDL_FreeSurface(canvas);
    std::printf("  picture: shrink %.2f ms, encode %.2f ms (%zu bytes), off the main thread\n", shrink_ms, encode_ms,
                png.size());

    // The slot panel with four pictures.
    for (int i = 2; i <= 4; ++i) save->copy_slot("save" + std::to_string(i));
    tree.change_scene(Menu::SCENE_ID);
    tree.flush();
    auto* menu = dynamic_cast<Menu*>(tree.current_scene());
    if (!menu) return 1;
    for (int i = 0; i < 60; ++i) frame(app);
    std::vector<double> menu_frames;
    for (int i = 0; i < 30; ++i) menu_frames.push_back(frame(app));
    std::vector<double> opens, listings, sliding;
    for (int run = 0; run < 10; ++run) {
        LoadMenu* panel = menu->load_menu();
        auto o = Clock::now();
        panel->save_mode = false;
        panel->show_panel(true);
        listings.push_back(ms_since(o));
        tree.step(STEP);
        draw(app);
        opens.push_back(ms_since(o));
        for (int i = 0; i < 5; ++i) sliding.push_back(frame(app));
        for (int i = 0; i < 40; ++i) frame(app);
        panel->show_panel(false);
        for (int i = 0; i < 40; ++i) frame(app);
    }
    Spread op = spread(opens), li = spread(listings), mf = spread(menu_frames), sl = spread(sliding);
    std::printf("  a frame of the menu under it: median %.2f ms\n", mf.median);
    std::printf("  slot panel with four pictures, press to first frame: median %.2f ms, worst %.2f ms "
                "(reading the four slots and pictures: %.2f ms)\n",
                op.median, op.worst, li.median);
    std::printf("  the frames after it, while the panel slides in: median %.2f ms\n", sl.median);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return 0;
}
