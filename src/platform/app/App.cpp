#include "platform/app/App.h"

#include <SDL_image.h>

#if defined(_WIN32)
#include <windows.h>
#elif defined(__EMSCRIPTEN__)
#include <emscripten.h>
#else
#include <unistd.h>
#endif

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/controls/Gui.h"
#include "platform/draw/PictureCache.h"
#include "platform/draw/Renderer.h"
#include "platform/app/ScriptRunner.h"

namespace qm {

App* App::current_ = nullptr;

namespace {
using Clock = std::chrono::steady_clock;

#if defined(_WIN32)
double kernel_seconds_since_start() {
    FILETIME created, exited, kernel, user, now;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return -1;
    GetSystemTimeAsFileTime(&now);
    auto ticks = [](const FILETIME& t) {
        return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    return static_cast<double>(ticks(now) - ticks(created)) * 1e-7;
}
#elif defined(__EMSCRIPTEN__)
// The page's clock starts when the browser began loading it, which is when
// the player asked for the game.
double kernel_seconds_since_start() { return emscripten_get_now() / 1000.0; }
#else
double kernel_seconds_since_start() {
    std::ifstream stat("/proc/self/stat");
    std::ifstream uptime_file("/proc/uptime");
    std::string content;
    std::getline(stat, content);
    double uptime = 0;
    uptime_file >> uptime;
    auto close = content.rfind(')');
    if (close == std::string::npos || uptime <= 0) return -1;
    std::istringstream rest(content.substr(close + 2));
    std::string field;
    // Fields after the command name start at 3 (state); start time is 22.
    for (int i = 3; i <= 22 && rest >> field; ++i) {
        if (i == 22) {
            double ticks = std::stod(field);
            return uptime - ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
        }
    }
    return -1;
}
#endif

// A software OpenGL (no GPU driver) is slower than SDL's own software
// renderer and takes far more memory; detect it and prefer the latter.
bool renderer_is_emulated(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r, &info) != 0 || !info.name) return false;
    if (std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!get_string) return false;
    const unsigned char* name = get_string(0x1F01 /* GL_RENDERER */);
    if (!name) return false;
    std::string n(reinterpret_cast<const char*>(name));
    return n.find("llvmpipe") != std::string::npos || n.find("softpipe") != std::string::npos ||
           n.find("Software") != std::string::npos;
}
bool has_gpu_device() {
#ifndef __linux__
    // Elsewhere the system picks a renderer that works, GPU or not.
    return true;
#endif
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
}
}  // namespace

double App::seconds_since_process_start() { return kernel_seconds_since_start(); }

App::App(AppOptions options) : options_(std::move(options)) { current_ = this; }

App::~App() {
    script_.reset();
    // Screens go before the renderer whose pictures they hold.
    tree_.change_scene_to(nullptr);
    tree_.flush();
    gui_.reset();
    renderer_.reset();
    if (sdl_renderer_) SDL_DestroyRenderer(sdl_renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdl_started_) {
        IMG_Quit();
        SDL_Quit();
    }
    if (current_ == this) current_ = nullptr;
}

bool App::init() {
    // main() is the game's own, not SDL's replacement; SDL must be told.
    SDL_SetMainReady();
    Uint32 systems = SDL_INIT_EVENTS | SDL_INIT_TIMER;
    if (!options_.headless) systems |= SDL_INIT_VIDEO;
    if (SDL_Init(systems) != 0) {
        last_error_ = std::string("Cannot start SDL: ") + SDL_GetError() +
                      (options_.headless ? "" : ". Is a display available? Use --headless to run without one.");
        return false;
    }
    sdl_started_ = true;
    IMG_Init(IMG_INIT_PNG);

    if (options_.headless) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, Renderer::CANVAS_WIDTH, Renderer::CANVAS_HEIGHT, 32,
                                                  SDL_PIXELFORMAT_ARGB8888);
        if (surface_) sdl_renderer_ = SDL_CreateSoftwareRenderer(surface_);
    } else {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options_.window_width, options_.window_height, flags);
        if (!window_) {
            last_error_ = std::string("Cannot open a window: ") + SDL_GetError();
            return false;
        }
        const char* forced = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
        // Without a GPU device, OpenGL would be emulated on the CPU: slower
        // than SDL's own software renderer and far heavier in memory. Skip
        // trying it at all then; its start-up alone costs a tenth of a second.
        if (forced || has_gpu_device()) sdl_renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (sdl_renderer_ && !forced && renderer_is_emulated(sdl_renderer_)) {
            SDL_DestroyRenderer(sdl_renderer_);
            sdl_renderer_ = nullptr;
        }
        if (!sdl_renderer_) {
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            sdl_renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
        if (options_.fullscreen) set_fullscreen(true);
    }
    if (!sdl_renderer_) {
        last_error_ = std::string("Cannot create a renderer: ") + SDL_GetError();
        return false;
    }
    renderer_ = std::make_unique<Renderer>(sdl_renderer_);
    gui_ = std::make_unique<Gui>(tree_);
    // Pictures only the old screen held are let go when screens change.
    tree_.scene_changed.connect([this](const std::string&) { renderer_->pictures().release_unused(); });

    if (!options_.script.empty()) {
        script_ = std::make_unique<ScriptRunner>(*this);
        std::string error;
        if (!script_->load_file(options_.script, &error)) {
            last_error_ = error;
            return false;
        }
    }
    return true;
}

void App::set_fullscreen(bool on) {
    fullscreen_ = on;
    if (window_) SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    tree_.request_redraw();
}

void App::set_window_title(const std::string& title) {
    if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

void App::handle_event(const SDL_Event& e) {
    if (raw_event_hook && raw_event_hook(e)) return;
    InputEvent ev;
    switch (e.type) {
        case SDL_QUIT:
            tree_.quit(0);
            return;
        case SDL_WINDOWEVENT:
            tree_.request_redraw();
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            ev = InputEvent::key_event(e.key.keysym.sym, e.type == SDL_KEYDOWN, e.key.keysym.mod);
            ev.echo = e.key.repeat != 0;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // With a logical size set, SDL already reports canvas coordinates.
            ev = InputEvent::mouse_button(e.button.button, e.type == SDL_MOUSEBUTTONDOWN,
                                          {static_cast<double>(e.button.x), static_cast<double>(e.button.y)});
            break;
        case SDL_MOUSEMOTION:
            ev = InputEvent::mouse_motion({static_cast<double>(e.motion.x), static_cast<double>(e.motion.y)});
            break;
        case SDL_MOUSEWHEEL: {
            int mx = 0, my = 0;
            SDL_GetMouseState(&mx, &my);
            float lx = 0, ly = 0;
            SDL_RenderWindowToLogical(sdl_renderer_, mx, my, &lx, &ly);
            double dy = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY;
            ev = InputEvent::wheel(dy, {lx, ly});
            break;
        }
        default:
            return;
    }
    tree_.dispatch_input(ev);
}

void App::draw_and_present() {
    auto start = Clock::now();
    renderer_->draw_tree(tree_);
    SDL_RenderPresent(sdl_renderer_);
    ++frames_drawn_;
    last_frame_ms_ = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (first_frame_seconds_ < 0) first_frame_seconds_ = seconds_since_process_start();
}

void App::run_frame(double delta) {
    if (script_) script_->tick(delta);
    tree_.step(delta);
    // Panels that slide under a still pointer change what it hovers.
    gui_->refresh_hover();
}

int App::run() {
    if (options_.headless) {
        double limit = options_.max_seconds > 0 ? options_.max_seconds : (script_ ? 600.0 : 0.0);
        double played = 0;
        auto start = Clock::now();
        while (!tree_.quit_requested()) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) handle_event(e);
            run_frame(options_.fixed_step);
            if (first_frame_seconds_ < 0) first_frame_seconds_ = seconds_since_process_start();
            played += options_.fixed_step;
            if (script_ && script_->finished()) break;
            if (limit > 0 && played >= limit) {
                std::fprintf(stderr, "quillmoor: stopped after %.0f s of game time without quitting.\n", limit);
                return 3;
            }
            if (options_.realtime) {
                auto due = start + std::chrono::duration<double>(played);
                std::this_thread::sleep_until(due);
            }
        }
        if (script_ && script_->failed()) return 1;
        return tree_.exit_code();
    }

    auto last = Clock::now();
    auto last_draw = last;
    int fps_frames = 0;
    auto fps_since = last;
    while (!tree_.quit_requested()) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle_event(e);
        auto now = Clock::now();
        double delta = std::min(0.1, std::chrono::duration<double>(now - last).count());
        last = now;
        run_frame(delta);
        if (tree_.quit_requested() || (script_ && script_->finished())) break;
        bool moving = tree_.take_redraw();
        if (moving) {
            draw_and_present();
            ++fps_frames;
            double span = std::chrono::duration<double>(Clock::now() - fps_since).count();
            if (span >= 1.0) {
                fps_ = fps_frames / span;
                fps_frames = 0;
                fps_since = Clock::now();
            }
            // Pace to 60 frames a second, still waking for input.
            auto next = last_draw + std::chrono::microseconds(16667);
            last_draw = Clock::now();
            auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count();
            if (wait > 0 && SDL_WaitEventTimeout(&e, static_cast<int>(wait))) handle_event(e);
            continue;
        }
        fps_ = 0;
        // Nothing moves: sleep until an event, or until a timer is due.
        double wake = tree_.next_wake();
        if (script_) wake = wake < 0 ? 0.016 : std::min(wake, 0.016);
        bool got = wake < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, static_cast<int>(std::ceil(wake * 1000)));
        if (got) handle_event(e);
        last_draw = Clock::now();
    }
    if (script_ && script_->failed()) return 1;
    return tree_.exit_code();
}

bool App::with_canvas(const std::function<void(SDL_Surface*)>& fn) {
    renderer_->draw_tree(tree_);
    if (surface_) {
        fn(surface_);
        return true;
    }
    // In a window, read back at the canvas size: the output may be any size.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl_renderer_, &w, &h);
    SDL_Surface* full = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!full) return false;
    SDL_RenderSetLogicalSize(sdl_renderer_, 0, 0);
    SDL_RenderReadPixels(sdl_renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, full->pixels, full->pitch);
    SDL_RenderSetLogicalSize(sdl_renderer_, Renderer::CANVAS_WIDTH, Renderer::CANVAS_HEIGHT);
    // Cut the letterbox away and scale to the canvas size.
    double scale = std::min(w / double(Renderer::CANVAS_WIDTH), h / double(Renderer::CANVAS_HEIGHT));
    SDL_Rect src{static_cast<int>((w - Renderer::CANVAS_WIDTH * scale) / 2),
                 static_cast<int>((h - Renderer::CANVAS_HEIGHT * scale) / 2),
                 static_cast<int>(Renderer::CANVAS_WIDTH * scale), static_cast<int>(Renderer::CANVAS_HEIGHT * scale)};
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, Renderer::CANVAS_WIDTH, Renderer::CANVAS_HEIGHT, 32,
                                                         SDL_PIXELFORMAT_ARGB8888);
    if (canvas) {
        SDL_BlitScaled(full, &src, canvas, nullptr);
        fn(canvas);
        SDL_FreeSurface(canvas);
    }
    SDL_FreeSurface(full);
    return canvas != nullptr;
}

bool App::capture_png(const std::string& path, std::string* error) {
    bool ok = false;
    with_canvas([&](SDL_Surface* s) { ok = IMG_SavePNG(s, path.c_str()) == 0; });
    if (!ok && error) *error = "Cannot write the screenshot " + path + ": " + SDL_GetError();
    return ok;
}

}  // namespace qm
