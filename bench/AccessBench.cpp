// The Access page's figures: how soon a line's first sound comes with the
// espeak-ng voice (from the press of next that starts the line to the
// first samples the voice hands to the sound device; goal 100 ms), and
// how many frames the menu, a story screen and the office draw at rest
// with every aid on (goal: none). Run by the bench target after the main
// benchmark.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/GameSetup.h"
#include "app/ScreenRest.h"
#include "services/Globals.h"
#include "platform/app/App.h"
#include "platform/audio/Speech.h"
#include "platform/files/UserDir.h"
#include "platform/files/Portable.h"
#include "platform/input/InputMap.h"
#include "platform/scene/SceneTree.h"

using namespace qm;
using Clock = std::chrono::steady_clock;

namespace {

double ms_since(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// The espeak-ng voice, counting what it is asked to say, so a press of next
// that started no line (the scene's end) is not taken for a fast one.
class Counted : public Speech::Backend {
public:
    explicit Counted(std::unique_ptr<Speech::Backend> voice) : voice_(std::move(voice)) {}
    void say(const std::string& text) override {
        ++says;
        asked = Clock::now();
        voice_->say(text);
    }
    void stop() override { voice_->stop(); }
    bool speaking() const override { return voice_->speaking(); }
    std::string name() const override { return voice_->name(); }
    double last_start_latency() const override { return voice_->last_start_latency(); }
    int says = 0;
    Clock::time_point asked{};

private:
    std::unique_ptr<Speech::Backend> voice_;
};

void press_next(SceneTree& tree) {
    for (bool down : {true, false}) {
        InputEvent e = InputEvent::key_event(SDLK_RETURN, down);
        tree.dispatch_input(e);
    }
}

}  // namespace

int main() {
    std::filesystem::path user = make_temp_dir(std::filesystem::temp_directory_path(), "qm-access-bench-");
    UserDir::set_override(user);
    register_game();
    AppOptions options;
    options.headless = true;
    App app(options);
    std::string error;
    if (!app.init() || !start_game(app, "", &error)) {
        std::fprintf(stderr, "access bench: %s%s\n", app.last_error().c_str(), error.c_str());
        return 1;
    }
    Globals& g = *Globals::get();
    g.access.self_voicing = g.access.reading_font = g.access.reduce_motion = g.access.captions = true;
    g.access.line_spacing = 150;
    g.update_settings();

    std::string why;
    auto voice = Speech::open(Speech::Kind::Espeak, &why);
    if (!voice) {
        std::printf("self-voicing: espeak-ng cannot speak here (%s); no latency figure\n", why.c_str());
    } else {
        auto counted = std::make_unique<Counted>(std::move(voice));
        Counted* espeak = counted.get();
        Speech::set_backend(std::move(counted));
        SceneTree& tree = app.tree();
        tree.change_scene("debug/StoryDemo");
        for (int i = 0; i < 30; ++i) tree.step(1.0 / 60);
        std::vector<double> starts;
        for (int line = 0; line < 12; ++line) {
            // Let the line before finish typing, so next starts a new one.
            for (int i = 0; i < 400 && tree.current_scene(); ++i) tree.step(1.0 / 60);
            int before = espeak->says;
            auto pressed = Clock::now();
            press_next(tree);
            tree.step(1.0 / 60);
            if (espeak->says == before) continue;  // no new line: the scene is over
            while (espeak->last_start_latency() < 0 && ms_since(pressed) < 2000)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            double asked_ms = std::chrono::duration<double, std::milli>(espeak->asked - pressed).count();
            if (espeak->last_start_latency() >= 0) starts.push_back(asked_ms + espeak->last_start_latency() * 1000);
        }
        if (starts.empty()) {
            std::printf("self-voicing: no line was spoken on the story demo\n");
        } else {
            std::sort(starts.begin(), starts.end());
            std::printf("self-voicing (espeak-ng): a line's first sound %.1f ms after next (median of %zu lines; "
                        "worst %.1f ms; goal: within 100 ms)\n",
                        starts[starts.size() / 2], starts.size(), starts.back());
        }
        Speech::set_backend(std::make_unique<Speech::Recorder>());
    }

    for (const char* id : {"game/Menu", "debug/StoryDemo", "game/Game"}) {
        RestFigures f = measure_screen_at_rest(app, id);
        if (!f.opened)
            std::printf("at rest with every aid on: %s did not open (%s)\n", id, f.error.c_str());
        else
            std::printf("at rest with every aid on: %s draws %d frames in 2 s%s (goal: 0)\n", id, f.frames_drawn,
                        f.animating ? ", still animating" : "");
    }
    stop_game(app);
    UserDir::clear_override();
    std::error_code ec;
    std::filesystem::remove_all(user, ec);
    return 0;
}
