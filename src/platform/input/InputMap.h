#pragma once
// Names the player's inputs: "next", "prev", "refresh", "debug2",
// "screenshot", "fullscreen", the reading aids "history", "auto", "skip" and
// "hide", and "cancel" and "menu", each bound to keys, mouse buttons, the
// wheel or game controller buttons. Screens ask whether an event is an action instead of testing keys
// themselves, so a binding changes in one place. A key binding fires only
// with the modifiers it names (Ctrl+S is not "screenshot"), Shift excepted
// for the bindings that say so; when several bindings of one key match,
// only those needing the most modifiers count.
#include <SDL.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputEvent.h"

namespace qm {

// "a", "lb", "up" … for a controller button, and back; an unknown name gives
// SDL_CONTROLLER_BUTTON_INVALID.
std::string pad_button_name(int pad_button);
int pad_button_from_name(std::string_view name);

class InputMap {
public:
    struct Binding {
        enum class Kind { Key, MouseButton, WheelUp, WheelDown, PadButton };
        Kind kind = Kind::Key;
        SDL_Keycode key = SDLK_UNKNOWN;
        int button = 0;
        // Modifier groups that must be held: any of KMOD_CTRL, KMOD_SHIFT,
        // KMOD_ALT, KMOD_GUI (left or right side alike).
        Uint16 mods = 0;
        // A key binding fires only with exactly the modifiers it names; one
        // marked so also fires with Shift held besides (a player reading on
        // with Shift still down).
        bool shift_optional = false;

        static Binding of_key(SDL_Keycode key, Uint16 mods = 0, bool shift_optional = false) {
            return {Kind::Key, key, 0, mods, shift_optional};
        }
        static Binding of_mouse(int button) { return {Kind::MouseButton, SDLK_UNKNOWN, button, 0}; }
        static Binding of_pad(int pad_button) { return {Kind::PadButton, SDLK_UNKNOWN, pad_button, 0}; }
        static Binding wheel_up() { return {Kind::WheelUp, SDLK_UNKNOWN, 0, 0}; }
        static Binding wheel_down() { return {Kind::WheelDown, SDLK_UNKNOWN, 0, 0}; }
        // "Alt+Return", "Left Mouse Button", "Mouse Wheel Up", "Pad A".
        std::string describe() const;
    };

    // Starts with the default bindings.
    InputMap();
    // The map the game uses.
    static InputMap& instance();

    void reset_to_defaults();
    void add_binding(const std::string& action, Binding binding);
    // Removes the action's bindings (every action's when `action` is empty).
    void clear_bindings(std::string_view action = {});
    bool has_action(std::string_view action) const;
    std::vector<std::string> action_names() const;
    std::vector<Binding> bindings_for(std::string_view action) const;

    // The event, pressed or released, is one of the action's inputs.
    bool is_action(const InputEvent& event, std::string_view action) const;
    // The event presses the action now: a press that is not a key repeat.
    bool is_action_pressed(const InputEvent& event, std::string_view action) const;
    bool is_action_released(const InputEvent& event, std::string_view action) const;
    // Every action the event belongs to, in the order the actions were made.
    std::vector<std::string> actions_for(const InputEvent& event) const;

    // The events a player would cause to perform the action with its first
    // binding: press and release of a key or button (a button at the canvas
    // centre), or one turn of the wheel. Empty for an unknown or unbound
    // action. Scripts press actions this way.
    std::vector<InputEvent> events_for(std::string_view action) const;

    // One line per action: `action: binding, binding, ...`.
    std::string describe_bindings() const;

private:
    struct Action {
        std::string name;
        std::vector<Binding> bindings;
    };

    static bool input_matches(const Binding& b, const InputEvent& event);
    static int mod_groups(Uint16 mods);
    static bool holds(Uint16 event_mods, const Binding& binding);
    Action* find(std::string_view action);
    const Action* find(std::string_view action) const;

    std::vector<Action> actions_;
};

}  // namespace qm
