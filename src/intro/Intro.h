#pragma once
// The boot screen intro/Intro, the first screen of the program: the makers'
// mark drawn in with its jingle (LogoJingle), the build's settings copied
// into Globals, and then on to the disclaimer, or straight to the main menu
// in a safe-for-work build. "next" (a key or a click) hurries it: the logo
// jumps to its end and the screen goes on at once. It goes on exactly once,
// whatever brings it there.
// Nodes: Background, Logo (Glow, Mark, Studio, Presents), LogoJingle,
// AnimationPlayer.
#include <string>

#include "platform/controls/Control.h"

namespace qm {

class AnimationPlayer;
class AudioPlayer;

class Intro : public Control {
public:
    static constexpr const char* SCENE_ID = "intro/Intro";
    static constexpr double LOGO_SECONDS = 2.6;

    // What the build fixes about a run. The shipped game takes them from the
    // build (from_build()); tests may hand the screen others.
    struct BuildSettings {
        std::string version_code = "v0.1.25a";
        bool prototype = false;
        std::string prototype_character;  // empty: none
        bool developer = false;
        double game_speed = 1.0;
        bool SFW = false;
        bool PUBLIC = false;
    };
    static BuildSettings from_build();

    explicit Intro(BuildSettings settings = from_build());
    ~Intro() override;

    const BuildSettings& settings() const { return settings_; }
    bool skipped = false;

    // Goes on to the next screen; `from_next` jumps the logo to its end first.
    void start_load(bool from_next = false);

    AnimationPlayer* anim() const { return ANIM; }
    AudioPlayer* jingle() const { return LOGOJINGLE; }

protected:
    void _ready() override;
    void _unhandled_input(InputEvent& event) override;

private:
    void set_up();

    BuildSettings settings_;
    AnimationPlayer* ANIM = nullptr;
    AudioPlayer* LOGOJINGLE = nullptr;
    bool set_up_done_ = false;
    bool going_on_ = false;
};

}  // namespace qm
