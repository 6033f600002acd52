#pragma once
// The content-end screen (game/ContentEnd): where the office sends the player
// once the week has ended. MainAnim's "intro" brings dawn up over Calle
// Paloma; when it is over, End1/Anim's "intro" lays the closing words and
// the way back over it. EndScene leads to the main menu through the fade.
#include "platform/controls/Control.h"

namespace qm {

class AnimationPlayer;
class Button;

class ContentEnd : public Control {
public:
    static constexpr const char* SCENE_ID = "game/ContentEnd";
    static constexpr double MAIN_SECONDS = 2.4;
    static constexpr double END1_SECONDS = 1.8;

    ContentEnd();

    AnimationPlayer* MAINANIM = nullptr;
    AnimationPlayer* END1ANIM = nullptr;
    Button* ENDSCENE = nullptr;

    void _on_MainAnim_animation_finished(const std::string& name);
    void _on_EndScene_pressed();

protected:
    void _ready() override;
    void _unhandled_input(InputEvent& event) override;
};

}  // namespace qm
