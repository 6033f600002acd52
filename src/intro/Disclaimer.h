#pragma once
// The disclaimer intro/Disclaimer between the boot screen and the main menu:
// a notice revealed letter by letter, and Continue, which leads on only once
// the notice is whole. "next" finishes the reveal at once. In a prototype
// build it leads straight to the office.
// Nodes: Background, Panel (Heading), NOTIFICATION, Continue, AnimationPlayer,
// Sfx.
#include <string>

#include "platform/controls/Control.h"
#include "platform/draw/Theme.h"

namespace qm {

class AnimationPlayer;
class AudioPlayer;
class Button;
class RichTextLabel;

class Disclaimer : public Control {
public:
    static constexpr const char* SCENE_ID = "intro/Disclaimer";
    static constexpr double REVEAL_SECONDS = 4.0;
    static const char* const TEXT;

    Disclaimer();
    ~Disclaimer() override;

    void next_scene();
    void _on_Continue_pressed();

    RichTextLabel* notification() const { return NOTIFICATION; }
    AnimationPlayer* anim() const { return ANIM; }
    Button* continue_button() const { return CONTINUE; }
    // Continue's look once it leads on, and while the reveal still runs.
    static ButtonLook live_look();
    static ButtonLook waiting_look();

protected:
    void _enter_tree() override;
    void _ready() override;
    void _unhandled_input(InputEvent& event) override;

private:
    RichTextLabel* NOTIFICATION = nullptr;
    AnimationPlayer* ANIM = nullptr;
    AudioPlayer* SFX = nullptr;
    Button* CONTINUE = nullptr;
};

}  // namespace qm
