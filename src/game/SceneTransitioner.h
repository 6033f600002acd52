#pragma once
// The fader of the scene manager: a black sheet over the whole canvas that
// darkens ("fade-out") before a story scene changes and clears ("fade-in")
// after. One request at a time: a scene asked for while the screen is going
// dark, or from inside a trans_play receiver, is dropped without notice; one
// asked for while the screen clears again starts a new fade-out at once.
// Signals: trans_state(true) as a fade begins and trans_state(false) once it
// is over; trans_play(key) when the screen is covered and the scene may
// change. The child Anim holds "intro" (a first clearing from black when the
// fader enters the tree), "fade-out" and "fade-in".
#include <optional>
#include <string>

#include "platform/controls/Control.h"

namespace qm {

class AnimationPlayer;
class ColorRect;

class SceneTransitioner : public Control {
public:
    static constexpr double INTRO_SECONDS = 0.6;
    static constexpr double FADE_OUT_SECONDS = 0.45;
    static constexpr double FADE_IN_SECONDS = 0.45;

    SceneTransitioner();

    bool transitioning = false;
    std::optional<std::string> transitionscene;

    AnimationPlayer* ANIM = nullptr;

    // Asks for a fade to the scene of `key`; dropped unless the fader is idle
    // or clearing.
    void transition_start(const std::string& key);
    // Starts the clearing once the receivers of trans_play have run.
    void transition_end();
    // How dark the sheet is: 0 clear, 1 black.
    double darkness() const;

    Signal<const std::string&> trans_play;
    Signal<bool> trans_state;

protected:
    void _ready() override;

private:
    void _on_Anim_animation_finished(const std::string& name);
    void set_darkness(double darkness);

    ColorRect* sheet_ = nullptr;
};

}  // namespace qm
