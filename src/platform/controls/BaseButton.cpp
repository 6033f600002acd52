/*
 * Turns pointer, key and pad events into presses. _gui_input tracks a left-button press in held_
 * and held_inside_; a release inside and a confirm press both go through activate, which flips on_
 * in toggle mode and emits the signals. A listener may free the button during an emit, so code
 * that goes on using members afterwards checks a lifetime token first. draw_mode turns the same
 * flags into the look.
 */
#include "platform/controls/BaseButton.h"

namespace qm {

BaseButton::BaseButton(std::string name) : Control(std::move(name)) { set_focus_mode(FocusMode::All); }

void BaseButton::set_disabled(bool disabled) {
    if (disabled == disabled_) return;
    disabled_ = disabled;
    // Drops a press in progress, so a release that comes after the button is enabled again
    // activates nothing.
    if (disabled) held_ = held_inside_ = false;
    update();
}

void BaseButton::set_toggle_mode(bool on) {
    if (toggle_mode_ == on) return;
    toggle_mode_ = on;
    // draw_mode reads on_ without checking the mode, so it must not stay set once toggling is off.
    if (!on) on_ = false;
    update();
}

bool BaseButton::is_pressed() const { return toggle_mode_ ? on_ : held_ && held_inside_; }

void BaseButton::set_pressed(bool on) {
    if (!toggle_mode_ || on == on_) return;
    on_ = on;
    update();
    toggled.emit(on);
}

void BaseButton::set_pressed_no_signal(bool on) {
    if (!toggle_mode_ || on_ == on) return;
    on_ = on;
    update();
}

BaseButton::DrawMode BaseButton::draw_mode() const {
    if (disabled_) return DrawMode::Disabled;
    bool down = on_ || (held_ && held_inside_);
    // HoverPressed is thus a toggle that is on and hovered but not held.
    if (down) return is_hovered() && !held_ ? DrawMode::HoverPressed : DrawMode::Pressed;
    return is_hovered() ? DrawMode::Hover : DrawMode::Normal;
}

bool BaseButton::activate() {
    auto alive = lifetime_token();
    if (toggle_mode_) {
        on_ = !on_;
        update();
        toggled.emit(on_);
        if (alive.expired()) return false;
        if (has_visible_focus()) value_announced().emit(this);
        if (alive.expired()) return false;
    }
    pressed.emit();
    return !alive.expired();
}

void BaseButton::_gui_input(InputEvent& e) {
    if (disabled_) return;
    auto alive = lifetime_token();
    if (e.kind == InputEvent::Kind::MouseButton && e.button == SDL_BUTTON_LEFT) {
        e.handled = true;
        if (e.pressed) {
            held_ = held_inside_ = true;
            update();
            button_down.emit();
            return;
        }
        // The press began elsewhere or was dropped by set_disabled.
        if (!held_) return;
        bool inside = has_point(e.position);
        // Cleared before activate, so listeners already find the button no longer held.
        held_ = held_inside_ = false;
        update();
        // button_up pairs with button_down even when the press disabled it.
        if (inside && !activate()) return;
        button_up.emit();
        return;
    }
    if (e.kind == InputEvent::Kind::MouseMotion && held_) {
        bool inside = has_point(e.position);
        if (inside != held_inside_) {
            held_inside_ = inside;
            update();
        }
        return;
    }
    bool confirm_key = e.kind == InputEvent::Kind::Key && (e.key == SDLK_RETURN || e.key == SDLK_KP_ENTER || e.key == SDLK_SPACE);
    bool confirm_pad = e.kind == InputEvent::Kind::PadButton && e.button == SDL_CONTROLLER_BUTTON_A;
    // Key repeats are dropped, so holding Enter presses once.
    if ((confirm_key || confirm_pad) && e.pressed && !e.echo && has_visible_focus()) {
        e.handled = true;
        button_down.emit();
        if (alive.expired() || !activate()) return;
        button_up.emit();
    }
}

}  // namespace qm
