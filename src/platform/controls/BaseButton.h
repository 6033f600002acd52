#pragma once
// What every button shares: it is pressed by a left click that is released
// over it (a press dragged off and released elsewhere does nothing), or by
// Enter or Space while it holds visible keyboard focus. A press emits, in
// order, button_down when the pointer goes down, then toggled(state) in
// toggle mode, pressed, and button_up as the pointer comes up. A disabled
// button emits nothing and shows its disabled look, but still blocks the
// pointer from what lies beneath it.
#include "platform/controls/Control.h"

namespace qm {

class BaseButton : public Control {
public:
    enum class DrawMode { Normal, Hover, Pressed, HoverPressed, Disabled };

    explicit BaseButton(std::string name = "BaseButton");

    bool is_disabled() const override { return disabled_; }
    void set_disabled(bool disabled);

    bool toggle_mode() const { return toggle_mode_; }
    void set_toggle_mode(bool on);
    // Toggle mode: whether it is switched on. Otherwise: held down with the
    // pointer over it.
    bool is_pressed() const;
    // Switches a toggle button, emitting toggled when the state changes.
    void set_pressed(bool on);
    void set_pressed_no_signal(bool on);
    // A press is under way (the pointer went down on it and is not up yet).
    bool is_held() const { return held_; }

    DrawMode draw_mode() const;

    Signal<> pressed;
    Signal<> button_down;
    Signal<> button_up;
    Signal<bool> toggled;

protected:
    void _gui_input(InputEvent& event) override;

private:
    // Returns false when a listener freed the button.
    bool activate();

    bool disabled_ = false;
    bool toggle_mode_ = false;
    bool on_ = false;
    bool held_ = false;
    bool held_inside_ = false;
};

}  // namespace qm
