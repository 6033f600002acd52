#pragma once
// The rate slider of the office, Response/Interest: the player sets the
// interest in percent on HSlider, reads it on Amount ("5%") and settles it
// with ConfirmInterest, heard by the office through `confirmed`. The office
// shows and hides the panel; it does not hide itself. The slider's range,
// step and start value are set here, once, as the panel is built.
#include <string>

#include "platform/controls/Control.h"

namespace qm {

class AnimationPlayer;
class Button;
class HSlider;
class Label;

class Interest : public Control {
public:
    static constexpr double MIN_RATE = 0;
    static constexpr double MAX_RATE = 20;
    static constexpr double STEP = 1;
    static constexpr double START_RATE = 5;
    static constexpr Vec2 SIZE{560, 400};

    Interest();
    ~Interest() override;

    void show_slider(bool on);
    // The rate as the panel writes it: the number without needless decimals
    // and "%".
    static std::string rate_text(double value);

    Signal<double> confirmed;

    HSlider* slider() const { return SLIDER; }
    Label* amount_label() const { return AMOUNT; }

protected:
    void _enter_tree() override;

private:
    void _on_HSlider_value_changed(double value);
    void _on_ConfirmInterest_pressed();

    HSlider* SLIDER = nullptr;
    Label* AMOUNT = nullptr;
    Button* CONFIRM = nullptr;
    AnimationPlayer* ANIM = nullptr;
};

}  // namespace qm
