#pragma once
// Runs the game: owns SDL, the window (or the off-screen surface of a
// headless run), the renderer and the scene tree, and drives the frame
// loop. In a window the loop runs frames on a fixed schedule at the
// display's rate while something moves, draws only when something changed,
// and otherwise sleeps until an event or a timer is due; each step advances
// the tree by the real time gone by. Headless it steps a fixed time step,
// as fast as it can or in real time.
#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/base/Math.h"
#include "platform/scene/SceneTree.h"

namespace qm {

class Gui;
class Renderer;
class ScriptRunner;

struct AppOptions {
    bool headless = false;
    bool realtime = false;            // headless: pace frames to the wall clock
    double fixed_step = 1.0 / 60.0;   // headless frame length
    int window_width = 1280;
    int window_height = 720;
    bool fullscreen = false;
    // --fullscreen: full screen for this run, whatever the stored setting
    // asks for.
    bool fullscreen_forced = false;
    std::string title = "Quillmoor";
    // In a window: "auto" draws with the graphics card when the machine has
    // a real one and with the software renderer when it has none or only a
    // software rasteriser; "gpu" and "software" choose for the run.
    std::string renderer = "auto";
    std::string script;               // --script FILE
    double max_seconds = 0;           // headless safety limit (0 = none; scripts get 600 s)
};

class Gamepads;

class App {
public:
    explicit App(AppOptions options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Opens SDL and the window or surface. False (with last_error) when
    // the display cannot be opened.
    bool init();
    // Runs until the tree asks to quit (or the script ends); returns the
    // exit code.
    int run();

    static App* current() { return current_; }
    SceneTree& tree() { return tree_; }
    Renderer& renderer() { return *renderer_; }
    Gui& gui() { return *gui_; }
    ScriptRunner* script_runner() { return script_.get(); }
    const AppOptions& options() const { return options_; }
    const std::string& last_error() const { return last_error_; }
    bool headless() const { return options_.headless; }
    // Whether frames go through the graphics card's renderer.
    bool gpu() const { return gpu_; }
    const std::string& renderer_name() const { return renderer_name_; }

    // Draws the tree now and saves the canvas as an upright PNG (full
    // 1920×1080 canvas, letterbox excluded; in a window smaller than that,
    // the window's picture scaled up).
    bool capture_png(const std::string& path, std::string* error = nullptr);
    // Draws the tree now and hands the canvas pixels (ARGB8888) to `fn`.
    bool with_canvas(const std::function<void(SDL_Surface*)>& fn);
    // The canvas part of the frame the window shows now, at the window's
    // scale and without drawing anything, as a surface (ARGB8888) the caller
    // frees. Null when the window's pixels do not hold that frame: headless,
    // on the graphics card (whose back buffer is lost at each present), or
    // before a frame was shown at this size.
    SDL_Surface* take_shown_frame();

    void set_fullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    void set_window_title(const std::string& title);

    // Performance figures for the developer overlay and the benchmark.
    double frames_per_second() const { return fps_; }
    double last_frame_cpu_ms() const { return last_frame_ms_; }
    std::uint64_t frames_drawn() const { return frames_drawn_; }
    // Seconds from process start to the first frame presented.
    double first_frame_seconds() const { return first_frame_seconds_; }
    // Seconds since this process started, from the kernel's own record, so
    // the figure includes loading the program and its libraries.
    static double seconds_since_process_start();

    // Hook run for every SDL event before the tree sees it (window actions).
    std::function<bool(const SDL_Event&)> raw_event_hook;

private:
    void handle_event(const SDL_Event& e);
    void create_window_renderer();
    Vec2 to_canvas(int window_x, int window_y) const;
    void draw_and_present();
    void run_frame(double delta);
    double display_rate() const;

    AppOptions options_;
    SceneTree tree_;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // headless canvas
    SDL_Renderer* sdl_renderer_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<Gui> gui_;
    std::unique_ptr<ScriptRunner> script_;
    std::unique_ptr<Gamepads> pads_;
    std::string last_error_;
    bool fullscreen_ = false;
    bool gpu_ = false;
    bool screen_changed_ = false;
    std::string renderer_name_ = "software";
    bool fullscreen_applied_ = false;
    bool sdl_started_ = false;
    double fps_ = 0;
    double last_frame_ms_ = 0;
    std::uint64_t frames_drawn_ = 0;
    double first_frame_seconds_ = -1;
    static App* current_;
};

}  // namespace qm
