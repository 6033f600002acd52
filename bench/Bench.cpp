// The benchmark: figures of the game's platform layer next to those of a
// bare SDL2 loop that draws the same pictures and text, plus the time to
// load and check the story tables. Run through `cmake --build build
// --target bench`. Each measurement runs in a process of its own, so
// start-up time and peak memory are that run's alone.
//
// Then the frame loop itself: the frames each registered screen draws at
// rest, and in a window (run under xvfb-run without a desktop) the presents
// a second and CPU share while a line types, beside a bare loop that draws
// the same line the same way only when a character appears, and how late a
// 4 s timer fires on a still screen.
//
//   qm_bench                    all runs, printed as a table
//   qm_bench --run WHO WHERE    one run (WHO: game|bare|boot|menu|road, WHERE: headless|window)
//
// boot, menu and road are the game as a player starts it, services and all:
// to the boot screen's first frame, to the main menu's first frame (as with
// --scene game/Menu), and from the start through the boot screen and the
// disclaimer hurried at once to the menu ready for input. The menu runs also
// give the peak memory there and, in a window, the CPU share while it rests.
// QM_BENCH_STAGES=1 prints when each stage of a front-end start was reached.
//   qm_bench --run typing|bare-typing|rest|screens [WxH]   one run of the loop figures
//   qm_bench --week-window GAME SCRIPT   the memory of a scripted week played in a window
//   qm_bench --story-window GAME   the CPU share of a story picture's motion in a window,
//                                  beside a bare loop drawing as many frames (--run story-floor WxH)
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "app/ScreenRest.h"
#include "debug/PlatformDemo.h"
#include "services/GlobalFade.h"
#include "services/Globals.h"
#include "intro/Disclaimer.h"
#include "platform/files/UserDir.h"
#include "platform/input/InputMap.h"
#include "engine/EngineBench.h"
#include "platform/app/App.h"
#include "platform/files/OS.h"
#include "platform/draw/RasterCache.h"
#include "platform/draw/Renderer.h"
#include "platform/files/Resources.h"
#include "platform/scene/SceneRegistry.h"
#include "platform/scene/SceneTree.h"
#include "platform/scene/Timer.h"
#include "platform/scene/Tween.h"
#include "platform/controls/ColorRect.h"
#include "platform/controls/RichTextLabel.h"
#include "platform/files/UserDir.h"

using namespace qm;

namespace {

constexpr int FRAMES = 240;
constexpr double IDLE_SECONDS = 3.0;

struct Figures {
    double first_frame_ms = -1;
    double frame_cpu_ms = -1;
    double idle_cpu_percent = -1;
    double peak_rss_mb = -1;
};

void print_figures(const Figures& f) {
    std::printf("first_frame_ms=%.1f frame_cpu_ms=%.3f idle_cpu_percent=%.2f peak_rss_mb=%.1f\n", f.first_frame_ms,
                f.frame_cpu_ms, f.idle_cpu_percent, f.peak_rss_mb);
}

double cpu_now() { return OS::process_cpu_seconds(); }

// --- the game: the busy bench screen through the whole platform layer ---
Figures run_game(bool headless) {
    Figures f;
    register_platform_demo_screens();
    AppOptions options;
    options.headless = headless;
    App app(options);
    if (!app.init()) {
        std::fprintf(stderr, "bench: %s\n", app.last_error().c_str());
        return f;
    }
    SceneTree& tree = app.tree();
    tree.set_scene_resolver([](const std::string& id, std::string* e) { return SceneRegistry::instance().instantiate(id, e); });
    tree.change_scene("debug/PlatformBench");
    tree.flush();
    Renderer& r = app.renderer();
    r.draw_tree(tree);
    SDL_RenderPresent(r.sdl());
    f.first_frame_ms = App::seconds_since_process_start() * 1000.0;

    double cpu0 = cpu_now();
    for (int i = 0; i < FRAMES; ++i) {
        tree.step(1.0 / 60.0);
        r.draw_tree(tree);
        SDL_RenderPresent(r.sdl());
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
    }
    f.frame_cpu_ms = (cpu_now() - cpu0) * 1000.0 / FRAMES;

    if (!headless) {
        // A still screen in the real loop: it should sleep, not spin.
        tree.change_scene("debug/PlatformDemo");
        tree.flush();
        auto* stop = tree.root()->add<Timer>("BenchStop", IDLE_SECONDS + 1.0, true);
        stop->timeout.connect([&tree] { tree.quit(0); });
        stop->start();
        double idle_from = 0, idle_cpu_from = 0;
        auto* settle = tree.root()->add<Timer>("BenchSettle", 1.0, true);
        settle->timeout.connect([&] {
            idle_from = SDL_GetTicks64() / 1000.0;
            idle_cpu_from = cpu_now();
        });
        settle->start();
        app.run();
        double wall = SDL_GetTicks64() / 1000.0 - idle_from;
        if (wall > 0) f.idle_cpu_percent = (cpu_now() - idle_cpu_from) / wall * 100.0;
    }
    f.peak_rss_mb = OS::peak_rss_bytes() / 1e6;
    return f;
}

// --- the front end: the real start of the game ---

// A user folder of the run's own, so the bench never touches a player's files.
std::string bench_user_dir() {
    char pattern[] = "/tmp/qm-bench-XXXXXX";
    const char* made = mkdtemp(pattern);
    return made ? made : "";
}

void press_next(SceneTree& tree) {
    for (InputEvent ev : InputMap::instance().events_for("next")) {
        if (ev.kind != InputEvent::Kind::Key) continue;
        ev.handled = false;
        tree.dispatch_input(ev);
        return;
    }
}

// A resting screen in the real loop for IDLE_SECONDS after a settling second:
// the share of a core it takes.
double idle_cpu_percent(App& app) {
    SceneTree& tree = app.tree();
    auto* stop = tree.root()->add<Timer>("BenchStop", IDLE_SECONDS + 1.5, true);
    stop->timeout.connect([&tree] { tree.quit(0); });
    stop->start();
    double idle_from = 0, idle_cpu_from = 0;
    auto* settle = tree.root()->add<Timer>("BenchSettle", 1.5, true);
    settle->timeout.connect([&] {
        idle_from = SDL_GetTicks64() / 1000.0;
        idle_cpu_from = cpu_now();
    });
    settle->start();
    app.run();
    double wall = SDL_GetTicks64() / 1000.0 - idle_from;
    return wall > 0 ? (cpu_now() - idle_cpu_from) / wall * 100.0 : -1;
}

Figures run_front_end(const std::string& what, bool headless) {
    Figures f;
    std::string dir = bench_user_dir();
    if (dir.empty()) return f;
    UserDir::set_override(dir);
    // The parent names the disk cache of pictures for the runs that use one.
    if (const char* cache = std::getenv("QM_BENCH_PICTURE_CACHE")) RasterCache::set_dir(cache);
    OS::set_headless(headless);
    register_game();
    std::string error;
    AppOptions options;
    options.headless = headless;
    App app(options);
    auto mark = [](const char* what) {
        if (std::getenv("QM_BENCH_STAGES")) std::fprintf(stderr, "%-14s %.1f ms\n", what, App::seconds_since_process_start() * 1000.0);
    };
    mark("registered");
    bool ok = story_tables_ok(&error);
    mark("story checked");
    ok = ok && app.init();
    mark("app up");
    ok = ok && start_game(app, what == "menu" ? "game/Menu" : "", &error);
    mark("game started");
    if (!ok) {
        std::fprintf(stderr, "bench: %s %s\n", error.c_str(), app.last_error().c_str());
        return f;
    }
    SceneTree& tree = app.tree();
    Renderer& r = app.renderer();
    auto frame = [&] {
        tree.step(1.0 / 60.0);
        r.draw_tree(tree);
        SDL_RenderPresent(r.sdl());
    };
    if (what == "road") {
        // Hurried at once: "next" on the boot screen, then on the disclaimer
        // "next" and Continue as soon as it shows; done when the menu has
        // come out from under the fade. Time steps as fast as it can.
        press_next(tree);
        bool continued = false;
        for (int i = 0; i < 6000; ++i) {
            frame();
            auto* d = dynamic_cast<Disclaimer*>(tree.current_scene());
            if (d && !continued) {
                press_next(tree);
                d->_on_Continue_pressed();
                continued = true;
            }
            Globals* g = Globals::get();
            if (tree.current_scene_id() == "game/Menu" && g && !g->ANIM->is_playing()) break;
        }
        f.first_frame_ms = App::seconds_since_process_start() * 1000.0;
        f.frame_cpu_ms = 0;
        f.peak_rss_mb = OS::peak_rss_bytes() / 1e6;
        return f;
    }
    auto t0 = std::chrono::steady_clock::now();
    r.draw_tree(tree);
    if (std::getenv("QM_BENCH_STAGES"))
        std::fprintf(stderr, "draw_tree %.1f ms\n",
                     std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    SDL_RenderPresent(r.sdl());
    mark("drawn");
    f.first_frame_ms = App::seconds_since_process_start() * 1000.0;
    f.frame_cpu_ms = 0;
    if (what == "menu") {
        // The strip and the launcher settle, the panels are opened and shut.
        for (int i = 0; i < 60; ++i) frame();
        if (!headless) f.idle_cpu_percent = idle_cpu_percent(app);
    }
    f.peak_rss_mb = OS::peak_rss_bytes() / 1e6;
    stop_game(app);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return f;
}

// --- the floor: the same pictures and text drawn by hand with SDL ---
struct BareScene {
    SDL_Texture* lantern = nullptr;
    std::vector<SDL_Texture*> labels;
    SDL_Texture* amount = nullptr;
    TTF_Font* small = nullptr;
    TTF_Font* big = nullptr;
    std::string line =
        "Good evening. Is this still the lending office? The sign says it opens at night, and the rain says "
        "nobody else is open.";
};

SDL_Texture* text_texture(SDL_Renderer* r, TTF_Font* font, const std::string& text) {
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{240, 236, 226, 255});
    if (!s) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    SDL_FreeSurface(s);
    return t;
}

void bare_draw(SDL_Renderer* r, BareScene& sc, int typed) {
    SDL_SetRenderDrawColor(r, 15, 18, 28, 255);
    SDL_RenderClear(r);
    for (int i = 0; i < 40; ++i) {
        SDL_Rect b{60 + (i % 8) * 230, 60 + (i / 8) * 90, 210, 70};
        SDL_SetRenderDrawColor(r, 45, 50, 72, 255);
        SDL_RenderFillRect(r, &b);
        int w = 0, h = 0;
        SDL_QueryTexture(sc.labels[i], nullptr, nullptr, &w, &h);
        SDL_Rect d{b.x + (b.w - w) / 2, b.y + (b.h - h) / 2, w, h};
        SDL_RenderCopy(r, sc.labels[i], nullptr, &d);
    }
    for (int i = 0; i < 8; ++i) {
        SDL_Rect d{80 + i * 230, 545, 80, 110};
        SDL_RenderCopy(r, sc.lantern, nullptr, &d);
    }
    int w = 0, h = 0;
    SDL_QueryTexture(sc.amount, nullptr, nullptr, &w, &h);
    SDL_Rect a{60, 700, w, h};
    SDL_RenderCopy(r, sc.amount, nullptr, &a);
    // The typing line is rendered again each frame, as a plain loop would.
    std::string shown = sc.line.substr(0, static_cast<std::size_t>(typed) % sc.line.size() + 1);
    if (SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(sc.small, shown.c_str(), SDL_Color{255, 255, 255, 255}, 1800)) {
        SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
        SDL_Rect d{60, 800, s->w, s->h};
        SDL_RenderCopy(r, t, nullptr, &d);
        SDL_DestroyTexture(t);
        SDL_FreeSurface(s);
    }
    SDL_RenderPresent(r);
}

Figures run_bare(bool headless) {
    Figures f;
    SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER | (headless ? 0 : SDL_INIT_VIDEO));
    TTF_Init();
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* r = nullptr;
    if (headless) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_ARGB8888);
        r = SDL_CreateSoftwareRenderer(surface);
    } else {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720, 0);
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        SDL_RenderSetLogicalSize(r, 1920, 1080);
    }
    if (!r) {
        std::fprintf(stderr, "bench: no renderer: %s\n", SDL_GetError());
        return f;
    }
    BareScene sc;
    std::string data = Resources::dir().string();
    sc.small = TTF_OpenFont((data + "/fonts/regular.ttf").c_str(), 24);
    sc.big = TTF_OpenFont((data + "/fonts/regular.ttf").c_str(), 48);
    SDL_RWops* rw = SDL_RWFromFile((data + "/debug/lantern.svg").c_str(), "rb");
    SDL_Surface* pic = rw ? IMG_LoadSizedSVG_RW(rw, 80, 110) : nullptr;
    if (rw) SDL_RWclose(rw);
    sc.lantern = pic ? SDL_CreateTextureFromSurface(r, pic) : nullptr;
    if (pic) SDL_FreeSurface(pic);
    for (int i = 0; i < 40; ++i) sc.labels.push_back(text_texture(r, sc.small, "Client " + std::to_string(i + 1)));
    sc.amount = text_texture(r, sc.big, "₱1,923,529");
    bare_draw(r, sc, 0);
    f.first_frame_ms = App::seconds_since_process_start() * 1000.0;

    double cpu0 = cpu_now();
    for (int i = 0; i < FRAMES; ++i) {
        bare_draw(r, sc, i);
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
    }
    f.frame_cpu_ms = (cpu_now() - cpu0) * 1000.0 / FRAMES;
    if (!headless) {
        Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(IDLE_SECONDS * 1000);
        double idle_cpu0 = cpu_now();
        Uint64 idle_start = SDL_GetTicks64();
        while (SDL_GetTicks64() < end) {
            SDL_Event e;
            SDL_WaitEventTimeout(&e, static_cast<int>(end - SDL_GetTicks64()));
        }
        f.idle_cpu_percent = (cpu_now() - idle_cpu0) / ((SDL_GetTicks64() - idle_start) / 1000.0) * 100.0;
    }
    f.peak_rss_mb = OS::peak_rss_bytes() / 1e6;
    return f;
}

// --- the frame loop itself, in a window: a line typing, a still screen
// and a timer, each through App::run in a process of its own, beside a
// bare loop drawn the same way ---

constexpr double TYPE_SECONDS = 4.0;
constexpr double CHARS_PER_SECOND = 20.0;  // the default text speed, 0.05 s a character
constexpr double TIMER_SECONDS = 4.0;
// A story picture's rain jumps nine times in its 0.45 s fall: twenty frames
// a second.
constexpr double STORY_FRAMES_PER_SECOND = 20.0;
constexpr double STORY_FLOOR_SECONDS = 6.0;
const char* const TYPED_LINE =
    "Good evening. Is this still the lending office? The sign says it opens at night, and the rain says "
    "nobody else is open. I have come a long way, and my shoes are wet, and I would like to sit down.";

// A dialogue line typed by a tween, as the typewriter types, over a plain
// backdrop; it types again from the start when it is done.
class TypingScreen : public Control {
public:
    TypingScreen() : Control("TypingScreen") {
        set_rect({0, 0, 1920, 1080});
        add<ColorRect>("Background", Color(0.06, 0.07, 0.11))->set_rect({0, 0, 1920, 1080});
        line_ = add<RichTextLabel>("Line");
        line_->set_rect({60, 800, 1800, 200});
        line_->set_font_size(36);
        line_->set_text(TYPED_LINE);
        tween_ = add<Tween>("Tween");
        tween_->tween_all_completed.connect(this, [this] { type(); });
        type();
    }

private:
    void type() {
        int length = line_->get_total_character_count();
        line_->set_visible_characters(0);
        tween_->interpolate(
            "visible_characters",
            [this](double v) { line_->set_visible_characters(static_cast<int>(v + 1e-6)); }, 0, length, length / CHARS_PER_SECOND, 0, this, 1.0);
        tween_->start();
    }
    RichTextLabel* line_ = nullptr;
    Tween* tween_ = nullptr;
};

void print_pairs(const std::vector<std::pair<std::string, double>>& pairs) {
    for (const auto& [k, v] : pairs) std::printf("%s=%.4f ", k.c_str(), v);
    std::printf("\n");
}

double wall_now() { return SDL_GetTicks64() / 1000.0; }

// The window size of a loop run, from "WxH" (1280x720 without one).
int window_w = 1280, window_h = 720;
void parse_window(const char* text) {
    if (text) std::sscanf(text, "%dx%d", &window_w, &window_h);
}

// The game's loop while a line types: presents a second and CPU share.
int run_loop_typing() {
    AppOptions options;
    options.window_width = window_w;
    options.window_height = window_h;
    App app(options);
    if (!app.init()) {
        std::fprintf(stderr, "bench: %s\n", app.last_error().c_str());
        return 1;
    }
    SceneTree& tree = app.tree();
    tree.change_scene_to(std::make_unique<TypingScreen>(), "bench/Typing");
    tree.flush();
    std::uint64_t frames0 = 0;
    double cpu0 = 0, wall0 = 0, presents = -1, cpu = -1;
    auto* from = tree.root()->add<Timer>("From", 1.0, true);
    from->timeout.connect([&] {
        frames0 = app.frames_drawn();
        cpu0 = cpu_now();
        wall0 = wall_now();
    });
    from->start();
    auto* to = tree.root()->add<Timer>("To", 1.0 + TYPE_SECONDS, true);
    to->timeout.connect([&] {
        double wall = wall_now() - wall0;
        presents = static_cast<double>(app.frames_drawn() - frames0) / wall;
        cpu = (cpu_now() - cpu0) / wall * 100.0;
        tree.quit(0);
    });
    to->start();
    app.run();
    print_pairs({{"presents_per_s", presents}, {"cpu_percent", cpu}});
    return presents < 0;
}

// The game's loop on a still screen: CPU share at rest, frames drawn, and
// how late a 4 s timer fires.
int run_loop_rest() {
    App app(AppOptions{});
    if (!app.init()) {
        std::fprintf(stderr, "bench: %s\n", app.last_error().c_str());
        return 1;
    }
    SceneTree& tree = app.tree();
    auto still = std::make_unique<Control>("Still");
    still->set_rect({0, 0, 1920, 1080});
    still->add<ColorRect>("Background", Color(0.06, 0.07, 0.11))->set_rect({0, 0, 1920, 1080});
    tree.change_scene_to(std::move(still), "bench/Still");
    tree.flush();
    double started = 0, late = -1, cpu0 = 0, cpu = -1;
    std::uint64_t frames0 = 0;
    double frames = -1;
    auto* timer = tree.root()->add<Timer>("Four", TIMER_SECONDS, true);
    timer->timeout.connect([&] {
        double wall = wall_now() - started;
        late = (wall - TIMER_SECONDS) * 1000.0;
        cpu = (cpu_now() - cpu0) / wall * 100.0;
        frames = static_cast<double>(app.frames_drawn() - frames0);
        tree.quit(0);
    });
    auto* settle = tree.root()->add<Timer>("Settle", 0.5, true);
    settle->timeout.connect([&] {
        started = wall_now();
        cpu0 = cpu_now();
        frames0 = app.frames_drawn();
        timer->start();
    });
    settle->start();
    app.run();
    print_pairs({{"timer_late_ms", late}, {"rest_cpu_percent", cpu}, {"rest_frames", frames}});
    return late < -1e9;
}

// A bare loop's window of the run's size, on SDL's software renderer as
// the game has it without a graphics card.
SDL_Renderer* open_bare_window(SDL_Window** window) {
    SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER | SDL_INIT_VIDEO);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    *window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, window_w, window_h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* sdl = *window ? SDL_CreateRenderer(*window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!sdl) std::fprintf(stderr, "bench: no renderer: %s\n", SDL_GetError());
    return sdl;
}

void close_bare_window(SDL_Renderer* sdl, SDL_Window* window) {
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(window);
    SDL_Quit();
}

// A bare loop's pacing: `draw` is called with the tick's number each time
// another of `rate` ticks a second begins, and the loop sleeps in between,
// still taking events. After a settling second it prints the presents a
// second and the share of a core over `seconds`.
void run_paced(double rate, double seconds, const std::function<void(long)>& draw) {
    double start = wall_now();
    int presents = 0;
    long last = -1;
    double cpu0 = 0, wall0 = 0;
    bool measuring = false;
    for (;;) {
        double t = wall_now() - start;
        if (!measuring && t >= 1.0) {
            measuring = true;
            presents = 0;
            cpu0 = cpu_now();
            wall0 = wall_now();
        }
        if (t >= 1.0 + seconds) break;
        long tick = static_cast<long>(t * rate);
        if (tick != last) {
            draw(tick);
            last = tick;
            ++presents;
        }
        double next = (std::floor(t * rate) + 1) / rate - t;
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, std::max(1, static_cast<int>(std::ceil(next * 1000))))) {
            while (SDL_PollEvent(&e)) {
            }
        }
    }
    double wall = wall_now() - wall0;
    print_pairs({{"presents_per_s", presents / wall}, {"cpu_percent", (cpu_now() - cpu0) / wall * 100.0}});
}

// The bare loop: draws the same backdrop and line with the same texture
// filtering and line drawing (the game's text layout), and presents only
// when another character appears, sleeping in between.
int run_loop_bare() {
    SDL_Window* window = nullptr;
    SDL_Renderer* sdl = open_bare_window(&window);
    if (!sdl) return 1;
    // The same drawing calls the game makes: the renderer and a label drawn
    // by hand, without the scene tree, tweens or the loop around them.
    Renderer renderer(sdl);
    SceneTree tree;
    auto* line = tree.root()->add<RichTextLabel>("Line");
    line->set_rect({60, 800, 1800, 200});
    line->set_font_size(36);
    line->set_text(TYPED_LINE);
    int length = line->get_total_character_count();
    auto draw = [&](int shown) {
        line->set_visible_characters(shown);
        renderer.clear(Color(0, 0, 0));
        renderer.fill_rect(Rect2(0, 0, 1920, 1080), Color(0.06, 0.07, 0.11));
        line->_draw(renderer);
        SDL_RenderPresent(sdl);
    };
    run_paced(CHARS_PER_SECOND, TYPE_SECONDS, [&](long tick) { draw(static_cast<int>(tick % length)); });
    close_bare_window(sdl, window);
    return 0;
}

// The floor under a story picture's motion: a bare loop that copies one
// whole-window picture and blends the rain's tiles over it (a tile is a
// quarter of the window, as the game draws it), in the rain's nine jumps a
// tile height, twenty frames a second.
int run_story_floor() {
    SDL_Window* window = nullptr;
    SDL_Renderer* sdl = open_bare_window(&window);
    if (!sdl) return 1;
    std::string parts = Resources::dir().string() + "/scenes/parts/";
    auto picture = [&](const char* name, int w, int h) -> SDL_Texture* {
        SDL_RWops* rw = SDL_RWFromFile((parts + name).c_str(), "rb");
        SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
        if (rw) SDL_RWclose(rw);
        SDL_Texture* t = s ? SDL_CreateTextureFromSurface(sdl, s) : nullptr;
        if (s) SDL_FreeSurface(s);
        return t;
    };
    const int tile_w = window_w / 2, tile_h = window_h / 2;
    SDL_Texture* street = picture("backdrops/street.svg", window_w, window_h);
    SDL_Texture* rain = picture("overlays/rain.svg", tile_w, tile_h);
    if (!street || !rain) {
        std::fprintf(stderr, "bench: the street or the rain did not load: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetTextureBlendMode(street, SDL_BLENDMODE_NONE);
    SDL_SetTextureBlendMode(rain, SDL_BLENDMODE_BLEND);
    run_paced(STORY_FRAMES_PER_SECOND, STORY_FLOOR_SECONDS, [&](long tick) {
        SDL_RenderCopy(sdl, street, nullptr, nullptr);
        int fall = static_cast<int>(tick % 9) * tile_h / 9;
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 2; ++col) {
                SDL_Rect d{col * tile_w, (row - 1) * tile_h + fall, tile_w, tile_h};
                SDL_RenderCopy(sdl, rain, nullptr, &d);
            }
        SDL_RenderPresent(sdl);
    });
    SDL_DestroyTexture(street);
    SDL_DestroyTexture(rain);
    close_bare_window(sdl, window);
    return 0;
}

// Frames each registered screen asks to draw while nothing on it moves.
int run_rest_screens() {
    char pattern[] = "/tmp/qm-bench-XXXXXX";
    const char* user = mkdtemp(pattern);
    if (user) UserDir::set_override(user);
    OS::set_headless(true);
    register_game();
    AppOptions options;
    options.headless = true;
    App app(options);
    if (!app.init()) return 1;
    std::string error;
    if (!start_game(app, "", &error)) {
        std::fprintf(stderr, "bench: %s\n", error.c_str());
        return 1;
    }
    for (const std::string& id : SceneRegistry::instance().screen_ids()) {
        RestFigures f = measure_screen_at_rest(app, id);
        std::printf("screen=%s frames=%d animating=%d\n", id.c_str(), f.opened ? f.frames_drawn : -1,
                    f.animating ? 1 : 0);
    }
    stop_game(app);
    if (user) UserDir::clear_directory(user), std::filesystem::remove_all(user);
    return 0;
}

// The game itself started on a script in a real window of `size`, with a
// user folder of its own: `sample` is called with its pid and the seconds
// since it started every quarter of a second until it ends.
struct WindowRun {
    int exit_code = -1;
    struct rusage usage {};
};
WindowRun play_in_window(const char* game, const char* size, const char* script,
                         const std::function<void(pid_t, double)>& sample) {
    WindowRun run;
    std::string user = bench_user_dir();
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execl(game, game, "--user-dir", user.c_str(), "--fresh-user-dir", "--seed", "7", "--window", size, "--script",
              script, static_cast<char*>(nullptr));
        _exit(127);
    }
    int code = 0;
    for (;;) {
        pid_t done = wait4(pid, &code, WNOHANG, &run.usage);
        if (done == pid) break;
        sample(pid, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        usleep(250000);
    }
    run.exit_code = WEXITSTATUS(code);
    std::error_code ec;
    std::filesystem::remove_all(user, ec);
    return run;
}

// A whole scripted week played by the game itself in a real window, its
// memory read from the outside every quarter of a second: the peak, and how
// it moves from the first client (the first time it passes the office's
// level) to the week's end.
int run_week_in_window(const char* game, const char* script) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::printf("a week in a window: no display (run under xvfb-run or a desktop)\n");
        return 0;
    }
    std::vector<double> mb;
    WindowRun run = play_in_window(game, "1280x720", script, [&mb](pid_t pid, double) {
        std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
        if (!f) return;
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, "VmRSS:", 6) == 0) mb.push_back(std::atof(line + 6) / 1024.0);
        std::fclose(f);
    });
    if (mb.size() < 8) {
        std::printf("a week in a window: the run ended too soon (exit %d)\n", run.exit_code);
        return 1;
    }
    // The office with its first client is the first time memory reaches
    // nine tenths of the level the rest of the week keeps.
    std::vector<double> late(mb.begin() + static_cast<std::ptrdiff_t>(mb.size() / 2), mb.end());
    std::sort(late.begin(), late.end());
    double level = late[late.size() / 2];
    std::size_t first = 0;
    while (first < mb.size() && mb[first] < 0.9 * level) ++first;
    double at_first = mb[std::min(first, mb.size() - 1)];
    double highest_after = *std::max_element(mb.begin() + static_cast<std::ptrdiff_t>(std::min(first, mb.size() - 1)), mb.end());
    std::printf("a whole week played in a 1280x720 window (%s, exit %d, %.0f s): peak memory %.1f MB (goal: under 120 MB);\n"
                "  %.1f MB when the office first fills, %.1f MB at the week's end (%+.1f %%; goal: under +10 %%),\n"
                "  %.1f MB at the most in between\n",
                std::filesystem::path(script).filename().c_str(), run.exit_code, mb.size() * 0.25,
                run.usage.ru_maxrss / 1024.0, at_first, mb.back(), (mb.back() / at_first - 1) * 100.0, highest_after);
    return 0;
}

// Runs `--run WHAT` in a child process and returns what it printed.
std::string run_child(const char* self, const std::vector<const char*>& args) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        std::vector<char*> argv{const_cast<char*>(self)};
        for (const char* a : args) argv.push_back(const_cast<char*>(a));
        argv.push_back(nullptr);
        execv(self, argv.data());
        _exit(127);
    }
    close(fds[1]);
    std::string text;
    char buf[512];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return text;
}

// The figure after "key=" in a child's line, or -1.
double figure(const std::string& text, const std::string& key) {
    auto pos = text.rfind(key + "=");
    if (pos == std::string::npos) return -1;
    return std::atof(text.c_str() + pos + key.size() + 1);
}

// A story picture with rain and a push-in opened by the game itself in a
// real window, its first line shown at once, left on screen while the 14 s
// motion plays; its CPU read from the outside every quarter of a second.
// The figure is taken from 1.5 s after the start (the game is up and the
// picture open within half a second, its line shown 0.6 s later) to 13.5 s,
// still inside the motion, which began when the picture opened.
const char* const STORY_SCRIPT =
    "set-global temp_scene week1_intro1\n"
    "goto game/SceneManager\n"
    "wait 0.6\n"
    "press next\n"
    "wait 16\n"
    "quit\n";
constexpr double STORY_FROM = 1.5, STORY_TO = 13.5;
constexpr int STORY_RUNS = 3;

// The CPU seconds a process has used, all its threads, or -1.
double process_cpu_seconds(pid_t pid) {
    std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
    if (!f) return -1;
    char line[1024] = {0};
    bool read = std::fgets(line, sizeof line, f) != nullptr;
    std::fclose(f);
    // The name in brackets may hold blanks: the fields are counted after it.
    const char* after = read ? std::strrchr(line, ')') : nullptr;
    unsigned long user = 0, system = 0;
    if (!after || std::sscanf(after + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &user, &system) != 2)
        return -1;
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// "8.7 % of a core (median of 3; 8.1–9.4" from the runs' figures.
std::string median_and_range(std::vector<double> v) {
    if (v.empty()) return "failed (";
    std::sort(v.begin(), v.end());
    char b[96];
    std::snprintf(b, sizeof b, "%.1f %% of a core (median of %zu; %.1f–%.1f", v[v.size() / 2], v.size(), v.front(),
                  v.back());
    return b;
}

int run_story_in_window(const char* self, const char* game) {
    const char* what = "a story picture's motion (week1_intro1, rain and a push-in";
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::printf("%s) in a window: no display (run under xvfb-run or a desktop)\n", what);
        return 0;
    }
    std::string dir = bench_user_dir();
    std::string script = dir + "/story_motion.qms";
    std::FILE* f = dir.empty() ? nullptr : std::fopen(script.c_str(), "w");
    if (!f || std::fputs(STORY_SCRIPT, f) < 0 || std::fclose(f) != 0) {
        std::printf("%s): could not write its script in %s\n", what, dir.c_str());
        return 1;
    }
    int failed = 0;
    for (const char* size : {"1280x720", "1920x1080"}) {
        std::vector<double> game_cpu, floor_cpu, floor_presents;
        for (int i = 0; i < STORY_RUNS; ++i) {
            double t0 = -1, cpu0 = -1, t1 = -1, cpu1 = -1;
            WindowRun run = play_in_window(game, size, script.c_str(), [&](pid_t pid, double t) {
                double cpu = process_cpu_seconds(pid);
                if (cpu < 0) return;
                if (t >= STORY_FROM && t0 < 0) t0 = t, cpu0 = cpu;
                if (t <= STORY_TO) t1 = t, cpu1 = cpu;
            });
            if (run.exit_code != 0 || t0 < 0 || t1 - t0 < (STORY_TO - STORY_FROM) / 2) {
                std::printf("%s) in a %s window: run %d failed (exit %d)\n", what, size, i + 1, run.exit_code);
                ++failed;
                continue;
            }
            game_cpu.push_back((cpu1 - cpu0) / (t1 - t0) * 100.0);
            std::string bare = run_child(self, {"--run", "story-floor", size});
            if (figure(bare, "cpu_percent") >= 0) {
                floor_cpu.push_back(figure(bare, "cpu_percent"));
                floor_presents.push_back(figure(bare, "presents_per_s"));
            }
        }
        std::printf("%s, %.0f s) in a %s window: %s; goal: under 10 %%)\n", what, STORY_TO - STORY_FROM, size,
                    median_and_range(game_cpu).c_str());
        std::sort(floor_presents.begin(), floor_presents.end());
        std::printf("  the floor, a bare SDL loop copying one whole-window picture and blending 6 rain tiles over it\n"
                    "  %.0f times a second (%.1f presents/s): %s)\n",
                    STORY_FRAMES_PER_SECOND, floor_presents.empty() ? -1.0 : floor_presents[floor_presents.size() / 2],
                    median_and_range(floor_cpu).c_str());
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return failed ? 1 : 0;
}

// Runs one measurement in a child process and reads its figures line.
bool measure(const char* self, const char* who, const char* where, Figures* out) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        execl(self, self, "--run", who, where, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string text;
    char buf[512];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    auto pos = text.rfind("first_frame_ms=");
    if (pos == std::string::npos) return false;
    return std::sscanf(text.c_str() + pos, "first_frame_ms=%lf frame_cpu_ms=%lf idle_cpu_percent=%lf peak_rss_mb=%lf",
                       &out->first_frame_ms, &out->frame_cpu_ms, &out->idle_cpu_percent, &out->peak_rss_mb) == 4;
}

std::string cell(double v, const char* fmt) {
    if (v < 0) return "-";
    char b[32];
    std::snprintf(b, sizeof b, fmt, v);
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--week-window") == 0) return run_week_in_window(argv[2], argv[3]);
    if (argc == 3 && std::strcmp(argv[1], "--story-window") == 0) return run_story_in_window(argv[0], argv[2]);
    // "--run typing 1920x1080": a loop run in a window of that size.
    bool sized = argc == 4 && std::isdigit(static_cast<unsigned char>(argv[3][0]));
    if ((argc == 3 || sized) && std::strcmp(argv[1], "--run") == 0) {
        std::string what = argv[2];
        if (argc == 4) parse_window(argv[3]);
        if (what == "typing") return run_loop_typing();
        if (what == "rest") return run_loop_rest();
        if (what == "bare-typing") return run_loop_bare();
        if (what == "story-floor") return run_story_floor();
        if (what == "screens") return run_rest_screens();
        return 2;
    }
    if (argc == 4 && std::strcmp(argv[1], "--run") == 0) {
        bool headless = std::strcmp(argv[3], "headless") == 0;
        std::string who = argv[2];
        Figures f = who == "game" ? run_game(headless)
                    : who == "bare" ? run_bare(headless)
                                    : run_front_end(who, headless);
        print_figures(f);
        return f.frame_cpu_ms < 0 ? 1 : 0;
    }
    bool have_display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    std::printf("Quillmoor benchmark (%d frames of a screen with 40 buttons, 8 pictures, labels and a typing line)\n\n",
                FRAMES);
    std::printf("%-28s %14s %16s %14s %14s\n", "run", "first frame", "CPU per frame", "idle CPU", "peak memory");
    for (const char* where : {"headless", "window"}) {
        if (std::strcmp(where, "window") == 0 && !have_display) {
            std::printf("%-28s (no display: run under xvfb-run or a desktop for window figures)\n", "window 1280x720");
            continue;
        }
        for (const char* who : {"bare", "game"}) {
            Figures f;
            std::string name = std::string(who) + (std::strcmp(where, "headless") == 0 ? " headless 1920x1080" : " window 1280x720");
            if (!measure(argv[0], who, where, &f)) {
                std::printf("%-28s failed\n", name.c_str());
                continue;
            }
            std::printf("%-28s %11s ms %13s ms %12s %% %11s MB\n", name.c_str(), cell(f.first_frame_ms, "%.0f").c_str(),
                        cell(f.frame_cpu_ms, "%.2f").c_str(), cell(f.idle_cpu_percent, "%.2f").c_str(),
                        cell(f.peak_rss_mb, "%.1f").c_str());
        }
    }
    std::printf("\nGoals: first frame within 150 ms; CPU per frame within 1.5x the bare loop; under 1%% of a core\n"
                "while nothing moves; peak memory under 60 MB.\n\n");

    std::printf("The front end, from process start (services, story check and all)\n");
    std::printf("%-66s %14s %14s %14s\n", "run", "time", "idle CPU", "peak memory");
    struct Run {
        const char* who;
        const char* label;
    } runs_fe[] = {{"boot", "to the boot screen's first frame"},
                   {"menu", "to the menu's first frame (--scene)"},
                   {"road", "boot and disclaimer hurried, menu ready"}};
    for (const char* where : {"headless", "window"}) {
        if (std::strcmp(where, "window") == 0 && !have_display) {
            std::printf("%-50s (no display: run under xvfb-run or a desktop for window figures)\n", "window 1280x720");
            continue;
        }
        for (const Run& run : runs_fe) {
            if (std::strcmp(run.who, "road") == 0 && std::strcmp(where, "window") == 0) continue;
            // Without the disk cache of pictures (every SVG rasterised, as on
            // a first start), then twice with a cache folder of its own: the
            // first start fills it, the second reads from it.
            std::string cache_dir = bench_user_dir();
            struct Mode {
                const char* label;
                bool cache;
            } modes[] = {{"", false}, {" [cache filled]", true}, {" [cache read]", true}};
            for (const Mode& mode : modes) {
                if (mode.cache && cache_dir.empty()) continue;
                if (mode.cache)
                    setenv("QM_BENCH_PICTURE_CACHE", cache_dir.c_str(), 1);
                else
                    unsetenv("QM_BENCH_PICTURE_CACHE");
                Figures f;
                std::string name = std::string(run.label) + (std::strcmp(where, "headless") == 0 ? ", headless" : ", window") +
                                   mode.label;
                bool ok = measure(argv[0], run.who, where, &f);
                unsetenv("QM_BENCH_PICTURE_CACHE");
                if (!ok) {
                    std::printf("%-66s failed\n", name.c_str());
                    continue;
                }
                std::printf("%-66s %11s ms %12s %% %11s MB\n", name.c_str(), cell(f.first_frame_ms, "%.0f").c_str(),
                            cell(f.idle_cpu_percent, "%.2f").c_str(), cell(f.peak_rss_mb, "%.1f").c_str());
            }
            std::error_code ec;
            if (!cache_dir.empty()) std::filesystem::remove_all(cache_dir, ec);
        }
    }
    std::printf("The hurried road runs its two fades (1.6 s of game time) as fast as the machine steps them;\n"
                "a player waits those 1.6 s on top. Goals: first frame within 150 ms, peak memory at the menu\n"
                "under 60 MB, under 1%% of a core while the menu rests.\n\n");
    // Frames drawn at rest, each registered screen, headless.
    {
        std::string text = run_child(argv[0], {"--run", "screens"});
        std::printf("frames drawn in 2 s at rest, after 6 s to settle (goal: 0 on every screen without an animation):\n");
        std::size_t at = 0;
        while ((at = text.find("screen=", at)) != std::string::npos) {
            std::size_t end = text.find('\n', at);
            std::string line = text.substr(at, end - at);
            char id[128] = {0};
            int frames = -1, animating = 0;
            if (std::sscanf(line.c_str(), "screen=%127s frames=%d animating=%d", id, &frames, &animating) == 3)
                std::printf("  %-28s %4d%s\n", id, frames, animating ? "  (animates)" : "");
            at = end;
        }
        std::printf("\n");
    }
    // The frame loop in a window, beside a bare loop drawn the same way.
    if (have_display) {
        for (const char* size : {"1280x720", "1920x1080"}) {
            std::string game = run_child(argv[0], {"--run", "typing", size});
            std::string bare = run_child(argv[0], {"--run", "bare-typing", size});
            double gp = figure(game, "presents_per_s"), gc = figure(game, "cpu_percent");
            double bp = figure(bare, "presents_per_s"), bc = figure(bare, "cpu_percent");
            std::printf("window %s, a line typing at %.0f characters a second (%.0f s):\n", size, CHARS_PER_SECOND,
                        TYPE_SECONDS);
            std::printf("  %-44s %8.1f presents/s %8.1f %% of a core\n", "bare loop, redrawn when a character appears",
                        bp, bc);
            std::printf("  %-44s %8.1f presents/s %8.1f %% of a core  (%.2fx the bare loop; goal: within 1.5x)\n",
                        "game loop", gp, gc, bc > 0 ? gc / bc : -1.0);
        }
        std::string rest = run_child(argv[0], {"--run", "rest"});
        std::printf("window 1280x720, a still screen with a %.0f s timer:\n", TIMER_SECONDS);
        std::printf("  %-44s %8.1f ms late %8.2f %% of a core %6.0f frames drawn\n\n", "game loop",
                    figure(rest, "timer_late_ms"), figure(rest, "rest_cpu_percent"), figure(rest, "rest_frames"));
    } else {
        std::printf("window loop figures: no display (run under xvfb-run or a desktop)\n\n");
    }
    double best = 1e9, sum = 0;
    const int runs = 20;
    for (int i = 0; i < runs; ++i) {
        double ms = bench_story_load_ms();
        best = std::min(best, ms);
        sum += ms;
    }
    std::printf("story tables: loading and checking Story1-3 takes %.2f ms (best of %d; mean %.2f ms; goal: well under 10 ms)\n",
                best, runs, sum / runs);
    return 0;
}
