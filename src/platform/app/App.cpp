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
#include <sstream>
#include <thread>

#include "platform/input/Gamepads.h"
#include "platform/controls/Gui.h"
#include "platform/draw/BoxCache.h"
#include "platform/draw/FontCache.h"
#include "platform/draw/PictureCache.h"
#include "platform/draw/Renderer.h"
#include "platform/app/FramePacer.h"
#include "platform/app/ScriptRunner.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/Portable.h"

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
    std::string content = AtomicFile::read_all("/proc/self/stat").value_or("");
    std::istringstream uptime_file(AtomicFile::read_all("/proc/uptime").value_or(""));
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

// The name of the OpenGL driver behind a renderer, or "" when it is not one.
std::string gl_renderer_name(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r, &info) != 0 || !info.name) return "";
    if (std::strncmp(info.name, "opengl", 6) != 0) return "";
    using GetString = const unsigned char* (*)(unsigned int);
    auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!get_string) return "";
    const unsigned char* name = get_string(0x1F01 /* GL_RENDERER */);
    return name ? std::string(reinterpret_cast<const char*>(name)) : std::string();
}

// A software OpenGL (no GPU driver) is slower than SDL's own software
// renderer and takes far more memory; detect it and prefer the latter.
bool is_software_rasteriser(const std::string& gl_name) {
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software", "SWR"})
        if (gl_name.find(soft) != std::string::npos) return true;
    return false;
}

bool has_gpu_device() {
#ifndef __linux__
    // Elsewhere the system picks a renderer that works, GPU or not.
    return true;
#endif
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (path_to_utf8(entry.path().filename()).rfind("renderD", 0) == 0) return true;
    return false;
}
}  // namespace

double App::seconds_since_process_start() { return kernel_seconds_since_start(); }

void App::create_window_renderer() {
    const std::string& want = options_.renderer;
    const char* forced = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    // Without a GPU device, OpenGL would be emulated on the CPU: slower
    // than SDL's own software renderer and far heavier in memory. Skip
    // trying it at all then; its start-up alone costs a tenth of a second.
    bool try_gpu = want == "gpu" || (want == "auto" && (forced || has_gpu_device()));
    if (try_gpu) {
        sdl_renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (sdl_renderer_) {
            std::string gl = gl_renderer_name(sdl_renderer_);
            SDL_RendererInfo info{};
            SDL_GetRendererInfo(sdl_renderer_, &info);
            bool soft = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || is_software_rasteriser(gl);
            if (soft && want == "auto" && !forced) {
                SDL_DestroyRenderer(sdl_renderer_);
                sdl_renderer_ = nullptr;
            } else {
                gpu_ = !(info.flags & SDL_RENDERER_SOFTWARE);
                renderer_name_ = std::string(info.name ? info.name : "?") + (gl.empty() ? "" : " (" + gl + ")");
            }
        }
    }
    if (!sdl_renderer_) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        sdl_renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        gpu_ = false;
        renderer_name_ = "software";
    }
}

Vec2 App::to_canvas(int x, int y) const {
    // Events come in window points; the renderer draws in output pixels,
    // which differ on a high-density display.
    int ww = 0, wh = 0;
    if (window_) SDL_GetWindowSize(window_, &ww, &wh);
    double kx = ww > 0 ? renderer_->output_width() / static_cast<double>(ww) : 1.0;
    double ky = wh > 0 ? renderer_->output_height() / static_cast<double>(wh) : 1.0;
    return renderer_->to_canvas({x * kx, y * ky});
}

App::App(AppOptions options) : options_(std::move(options)) { current_ = this; }

App::~App() {
    script_.reset();
    // Screens go before the renderer whose pictures they hold.
    tree_.change_scene_to(nullptr);
    tree_.flush();
    gui_.reset();
    pads_.reset();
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
    // Controllers are welcome but never required: a machine without the
    // subsystem plays on with keyboard and mouse. Hot-plugged pads arrive as
    // device events; those already plugged in do too, at the first poll.
    pads_ = std::make_unique<Gamepads>();
    if (!options_.headless) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    IMG_Init(IMG_INIT_PNG);

    if (options_.headless) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, Renderer::CANVAS_WIDTH, Renderer::CANVAS_HEIGHT, 32,
                                                  SDL_PIXELFORMAT_ARGB8888);
        if (surface_) sdl_renderer_ = SDL_CreateSoftwareRenderer(surface_);
    } else {
        // Pictures are made at the window's size, so stretching is rare: only
        // what moves in scale (a pulse, a push-in) is filtered as it is drawn.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options_.window_width, options_.window_height, flags);
        if (!window_) {
            last_error_ = std::string("Cannot open a window: ") + SDL_GetError();
            return false;
        }
        create_window_renderer();
        if (options_.fullscreen) set_fullscreen(true);
    }
    if (!sdl_renderer_) {
        last_error_ = std::string("Cannot create a renderer: ") + SDL_GetError();
        return false;
    }
    renderer_ = std::make_unique<Renderer>(sdl_renderer_);
    if (!gpu_) {
        // The software renderer draws into these pixels; some pictures are
        // blitted onto them directly (see Renderer::set_direct_target).
        if (window_) renderer_->set_direct_target([this] { return SDL_GetWindowSurface(window_); });
        else renderer_->set_direct_target([this] { return surface_; });
    }
    gui_ = std::make_unique<Gui>(tree_);
    // Pictures only the old screen held are let go when screens change.
    tree_.scene_changed.connect([this](const std::string&) {
        renderer_->pictures().release_unused();
        screen_changed_ = true;
    });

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
    if (on == fullscreen_ && fullscreen_applied_) return;
    fullscreen_ = on;
    fullscreen_applied_ = true;
    if (window_) SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    tree_.request_redraw();
}

void App::set_window_title(const std::string& title) {
    if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

void App::handle_event(const SDL_Event& e) {
    if (raw_event_hook && raw_event_hook(e)) return;
    if (pads_ && pads_->handle(e, [this](InputEvent& ev) { tree_.dispatch_input(ev); })) return;
    InputEvent ev;
    switch (e.type) {
        case SDL_QUIT:
            tree_.quit(0);
            return;
        case SDL_WINDOWEVENT:
            // Shown again, resized or uncovered: the window's pixels are drawn whole.
            renderer_->invalidate();
            tree_.request_redraw();
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            ev = InputEvent::key_event(e.key.keysym.sym, e.type == SDL_KEYDOWN, e.key.keysym.mod);
            ev.echo = e.key.repeat != 0;
            break;
        case SDL_TEXTINPUT:
            ev = InputEvent::text_input(e.text.text);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            ev = InputEvent::mouse_button(e.button.button, e.type == SDL_MOUSEBUTTONDOWN,
                                          to_canvas(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            ev = InputEvent::mouse_motion(to_canvas(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEWHEEL: {
            int mx = 0, my = 0;
            SDL_GetMouseState(&mx, &my);
            double dy = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY;
            ev = InputEvent::wheel(dy, to_canvas(mx, my));
            break;
        }
        default:
            return;
    }
    tree_.dispatch_input(ev);
}

void App::draw_and_present() {
    auto start = Clock::now();
    // The graphics card's back buffer holds nothing after a present, so its
    // frames are drawn whole; the software renderer draws into the window's
    // own pixels, which keep, and sends only the rectangles that changed.
    if (gpu_) renderer_->invalidate();
    bool drew = renderer_->draw_changes(tree_);
    // A picture replaced inside a screen (the next scene of a chain) leaves
    // the cache here, after the new frame has taken what it shares with it.
    if (tree_.take_nodes_freed()) renderer_->pictures().release_unused();
    if (screen_changed_) {
        // What the old screen left behind goes once the new one has drawn.
        screen_changed_ = false;
        renderer_->fonts().release_unused();
        renderer_->boxes().release_unused();
    }
    // Text left for the next frame is drawn then.
    if (renderer_->unfinished()) tree_.request_redraw();
    if (drew) {
        if (renderer_->last_draw_full() || !window_) {
            SDL_RenderPresent(sdl_renderer_);
        } else {
            SDL_RenderFlush(sdl_renderer_);
            const auto& rects = renderer_->changed_rects();
            if (SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size())) != 0)
                SDL_RenderPresent(sdl_renderer_);
        }
        ++frames_drawn_;
    }
    last_frame_ms_ = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (first_frame_seconds_ < 0) first_frame_seconds_ = seconds_since_process_start();
}

double App::display_rate() const {
    SDL_DisplayMode mode{};
    int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60.0;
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

    // Frames come from a fixed schedule at the display's rate; the tree
    // steps by the real time gone by, drawn only when something changed.
    FramePacer pacer(display_rate());
    auto origin = Clock::now();
    auto seconds = [origin] { return std::chrono::duration<double>(Clock::now() - origin).count(); };
    // Waits until `until` (seconds on the loop's clock), handling every
    // event that comes meanwhile without cutting the wait short.
    auto wait_until = [&](double until) {
        SDL_Event e;
        for (;;) {
            double left = until - seconds();
            if (left <= 0 || tree_.quit_requested()) return;
            if (SDL_WaitEventTimeout(&e, std::max(1, static_cast<int>(std::ceil(left * 1000))))) handle_event(e);
        }
    };
    int fps_frames = 0;
    double fps_since = seconds();
    pacer.take_step(seconds());
    bool events_taken = false;
    while (!tree_.quit_requested()) {
        SDL_Event e;
        // The wait for this frame took every event up to its end already;
        // asking the display again would cost a round trip a frame.
        if (!events_taken)
            while (SDL_PollEvent(&e)) handle_event(e);
        events_taken = false;
        run_frame(pacer.take_step(seconds()));
        if (tree_.quit_requested() || (script_ && script_->finished())) break;
        // A resized window has held still: its pictures are made for its size.
        if (renderer_->pictures_due_in() == 0) tree_.request_redraw();
        bool draw = tree_.take_redraw();
        bool moving = tree_.take_frame_request() || draw;
        if (draw) {
            draw_and_present();
            ++fps_frames;
            double span = seconds() - fps_since;
            if (span >= 1.0) {
                fps_ = fps_frames / span;
                fps_frames = 0;
                fps_since = seconds();
            }
        }
        if (moving) {
            wait_until(pacer.next_frame_after(seconds()));
            events_taken = true;
            continue;
        }
        fps_ = 0;
        fps_frames = 0;
        fps_since = seconds();
        // Nothing moves: sleep until an event, or until a timer is due.
        double wake = tree_.next_wake();
        if (script_) wake = wake < 0 ? 0.016 : std::min(wake, 0.016);
        if (double due = renderer_->pictures_due_in(); due >= 0) wake = wake < 0 ? due : std::min(wake, due);
        wake = pacer.rest(seconds(), wake);
        bool got = wake < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, static_cast<int>(std::ceil(wake * 1000)));
        if (got) handle_event(e);
    }
    if (script_ && script_->failed()) return 1;
    return tree_.exit_code();
}

namespace {

// Where the canvas lies in the output, letterbox excluded.
SDL_Rect canvas_part(const Renderer& r) {
    int ow = r.output_width(), oh = r.output_height();
    double s = r.scale();
    Vec2 off = r.offset();
    SDL_Rect part{static_cast<int>(off.x), static_cast<int>(off.y),
                  std::min(ow, static_cast<int>(std::lround(Renderer::CANVAS_WIDTH * s))),
                  std::min(oh, static_cast<int>(std::lround(Renderer::CANVAS_HEIGHT * s)))};
    part.w = std::min(part.w, ow - part.x);
    part.h = std::min(part.h, oh - part.y);
    return part;
}

}  // namespace

bool App::with_canvas(const std::function<void(SDL_Surface*)>& fn) {
    if (surface_) {
        renderer_->draw_tree(tree_);
        fn(surface_);
        return true;
    }
    // In a window, draw the frame afresh into a picture of the window's
    // size, which leaves the window's own pixels untouched, and hand on the
    // canvas part of it at the canvas's size. Pictures stay made for the
    // window: drawing them at the canvas's size would make them all again.
    int ow = renderer_->output_width(), oh = renderer_->output_height();
    SDL_Texture* target = SDL_CreateTexture(sdl_renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, ow, oh);
    if (!target) return false;
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, ow, oh, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, Renderer::CANVAS_WIDTH, Renderer::CANVAS_HEIGHT, 32,
                                                         SDL_PIXELFORMAT_ARGB8888);
    bool ok = false;
    if (frame && canvas && SDL_SetRenderTarget(sdl_renderer_, target) == 0) {
        renderer_->draw_tree(tree_);
        ok = SDL_RenderReadPixels(sdl_renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, frame->pixels, frame->pitch) == 0;
        SDL_SetRenderTarget(sdl_renderer_, nullptr);
        if (ok) {
            SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
            SDL_Rect part = canvas_part(*renderer_);
            if (part.w == Renderer::CANVAS_WIDTH && part.h == Renderer::CANVAS_HEIGHT)
                ok = SDL_BlitSurface(frame, &part, canvas, nullptr) == 0;
            else
                ok = SDL_SoftStretchLinear(frame, &part, canvas, nullptr) == 0;
        }
        if (ok) fn(canvas);
    }
    if (frame) SDL_FreeSurface(frame);
    if (canvas) SDL_FreeSurface(canvas);
    SDL_DestroyTexture(target);
    // The window shows the last frame again at its next present.
    renderer_->invalidate();
    tree_.request_redraw();
    return ok;
}

SDL_Surface* App::take_shown_frame() {
    if (!window_ || gpu_ || !renderer_->drawn_once()) return nullptr;
    int ow = 0, oh = 0;
    if (SDL_GetRendererOutputSize(sdl_renderer_, &ow, &oh) != 0 || ow != renderer_->output_width() ||
        oh != renderer_->output_height())
        return nullptr;
    SDL_Rect part = canvas_part(*renderer_);
    if (part.w <= 0 || part.h <= 0) return nullptr;
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, part.w, part.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!frame) return nullptr;
    // The software renderer draws into the window's own pixels, which keep
    // the shown frame: reading them back is one copy.
    if (SDL_RenderReadPixels(sdl_renderer_, &part, SDL_PIXELFORMAT_ARGB8888, frame->pixels, frame->pitch) != 0) {
        SDL_FreeSurface(frame);
        return nullptr;
    }
    return frame;
}

bool App::capture_png(const std::string& path, std::string* error) {
    bool ok = false;
    with_canvas([&](SDL_Surface* s) { ok = IMG_SavePNG(s, path.c_str()) == 0; });
    if (!ok && error) *error = "Cannot write the screenshot " + path + ": " + SDL_GetError();
    return ok;
}

}  // namespace qm
