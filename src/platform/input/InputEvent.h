#pragma once
// One input event as the game sees it: keys, pointer buttons, pointer motion,
// the wheel, typed text and game controller buttons, with pointer positions
// already in canvas coordinates (1920×1080, letterbox removed). Typed text
// (what the keyboard layout makes of the keys, in UTF-8) goes to the control
// with the focus.
#include <SDL.h>

#include <string>

#include "platform/base/Math.h"

namespace qm {

struct InputEvent {
    enum class Kind { Key, MouseButton, MouseMotion, Wheel, Text, PadButton };
    Kind kind = Kind::Key;
    bool pressed = false;
    bool echo = false;          // a key held down and repeating
    SDL_Keycode key = SDLK_UNKNOWN;
    Uint16 mods = 0;            // SDL_Keymod bits
    int button = 0;             // SDL_BUTTON_LEFT, ...; SDL_CONTROLLER_BUTTON_A, ... for a pad
    Vec2 position;              // canvas coordinates of the pointer
    double wheel_y = 0;         // positive when turned up (away from the user)
    std::string text;           // Text: what was typed, UTF-8
    bool handled = false;

    bool is_left_click() const { return kind == Kind::MouseButton && button == SDL_BUTTON_LEFT; }

    static InputEvent key_event(SDL_Keycode k, bool down, Uint16 mods = 0) {
        InputEvent e;
        e.kind = Kind::Key;
        e.key = k;
        e.pressed = down;
        e.mods = mods;
        return e;
    }
    static InputEvent mouse_button(int button, bool down, Vec2 at) {
        InputEvent e;
        e.kind = Kind::MouseButton;
        e.button = button;
        e.pressed = down;
        e.position = at;
        return e;
    }
    // A game controller button; the left stick arrives as the D-pad.
    static InputEvent pad_button(int pad_button, bool down) {
        InputEvent e;
        e.kind = Kind::PadButton;
        e.button = pad_button;
        e.pressed = down;
        return e;
    }
    static InputEvent mouse_motion(Vec2 at) {
        InputEvent e;
        e.kind = Kind::MouseMotion;
        e.position = at;
        return e;
    }
    static InputEvent text_input(std::string typed) {
        InputEvent e;
        e.kind = Kind::Text;
        e.pressed = true;
        e.text = std::move(typed);
        return e;
    }
    static InputEvent wheel(double dy, Vec2 at) {
        InputEvent e;
        e.kind = Kind::Wheel;
        e.wheel_y = dy;
        e.position = at;
        e.pressed = true;
        return e;
    }
};

}  // namespace qm
