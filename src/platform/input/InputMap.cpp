/*
 * Ties input events to named actions, each with a list of bindings. actions_for does the matching,
 * and the is_action family asks it whether a given name is among the results. events_for goes the
 * other way and makes the events that would trigger an action. Actions stay in the order they were
 * first added, and so do the bindings within each, which decides both the listings and the binding
 * events_for picks.
 */
#include "platform/input/InputMap.h"

#include <algorithm>
#include <array>

namespace qm {

namespace {
// Each mask covers the left and the right key, so tests ask for any common bit, not for equality.
// Caps Lock and Num Lock are in no group and do not disturb matching.
constexpr std::array<Uint16, 4> MOD_GROUPS{KMOD_CTRL, KMOD_SHIFT, KMOD_ALT, KMOD_GUI};
}

namespace {
// The names scripts and the bindings list use for controller buttons.
struct PadName {
    int button;
    const char* script;  // as scripts write it: "pad lb"
    const char* shown;   // as the bindings list shows it: "Pad LB"
};
// The array size must equal the number of rows: a spare row would be zero-filled, with null names
// that the lookups would go on to read.
constexpr std::array<PadName, 15> PAD_NAMES{{
    {SDL_CONTROLLER_BUTTON_A, "a", "A"},
    {SDL_CONTROLLER_BUTTON_B, "b", "B"},
    {SDL_CONTROLLER_BUTTON_X, "x", "X"},
    {SDL_CONTROLLER_BUTTON_Y, "y", "Y"},
    {SDL_CONTROLLER_BUTTON_BACK, "back", "Back"},
    {SDL_CONTROLLER_BUTTON_GUIDE, "guide", "Guide"},
    {SDL_CONTROLLER_BUTTON_START, "start", "Start"},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, "leftstick", "Left Stick"},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, "rightstick", "Right Stick"},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "lb", "LB"},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "rb", "RB"},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, "up", "Up"},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "down", "Down"},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "left", "Left"},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "right", "Right"},
}};
}  // namespace

// A button outside the table comes back as its number in digits.
std::string pad_button_name(int pad_button) {
    for (const PadName& p : PAD_NAMES)
        if (p.button == pad_button) return p.script;
    return std::to_string(pad_button);
}

// The match is exact: "lb" is found, "LB" is not. Digits are not parsed, so a number from
// pad_button_name's fallback gives SDL_CONTROLLER_BUTTON_INVALID.
int pad_button_from_name(std::string_view name) {
    for (const PadName& p : PAD_NAMES)
        if (name == p.script) return p.button;
    return SDL_CONTROLLER_BUTTON_INVALID;
}

namespace {
std::string pad_button_shown(int pad_button) {
    for (const PadName& p : PAD_NAMES)
        if (p.button == pad_button) return p.shown;
    return std::to_string(pad_button);
}
}  // namespace

// Wheel, mouse and pad bindings return inside the switch, without modifiers. Only keys reach the
// code below it, where the modifiers come in a fixed order: Return with KMOD_ALT reads
// "Alt+Return".
std::string InputMap::Binding::describe() const {
    switch (kind) {
        case Kind::WheelUp: return "Mouse Wheel Up";
        case Kind::WheelDown: return "Mouse Wheel Down";
        case Kind::MouseButton:
            switch (button) {
                case SDL_BUTTON_LEFT: return "Left Mouse Button";
                case SDL_BUTTON_MIDDLE: return "Middle Mouse Button";
                case SDL_BUTTON_RIGHT: return "Right Mouse Button";
                default: return "Mouse Button " + std::to_string(button);
            }
        case Kind::PadButton: return "Pad " + pad_button_shown(button);
        case Kind::Key: break;
    }
    std::string text;
    if (mods & KMOD_CTRL) text += "Ctrl+";
    if (mods & KMOD_SHIFT) text += "Shift+";
    if (mods & KMOD_ALT) text += "Alt+";
    if (mods & KMOD_GUI) text += "Super+";
    const char* name = SDL_GetKeyName(key);
    // SDL gives an empty name for a key it cannot name; the key's number stands in.
    text += (name && *name) ? name : "Key " + std::to_string(key);
    return text;
}

InputMap::InputMap() { reset_to_defaults(); }

// The shared map is built with the defaults on the first call.
InputMap& InputMap::instance() {
    static InputMap map;
    return map;
}

// Clearing first also drops actions that were added since. The order below matters: events_for
// uses the first binding, so "next" is played as the Return key, and the pad bindings for "next"
// and "prev" come last.
void InputMap::reset_to_defaults() {
    actions_.clear();
    add_binding("next", Binding::of_key(SDLK_RETURN, 0, true));
    add_binding("next", Binding::of_key(SDLK_SPACE, 0, true));
    add_binding("next", Binding::of_key(SDLK_KP_ENTER, 0, true));
    add_binding("next", Binding::of_mouse(SDL_BUTTON_LEFT));
    add_binding("prev", Binding::of_key(SDLK_PAGEUP, 0, true));
    add_binding("prev", Binding::wheel_up());
    add_binding("refresh", Binding::of_key(SDLK_F5));
    add_binding("debug2", Binding::of_key(SDLK_F3));
    add_binding("screenshot", Binding::of_key(SDLK_s));
    add_binding("fullscreen", Binding::of_key(SDLK_f));
    add_binding("fullscreen", Binding::of_key(SDLK_F11));
    // Alt+Return does not trigger "next" as well: the Return binding there does not ask for Alt,
    // so holds rejects it.
    add_binding("fullscreen", Binding::of_key(SDLK_RETURN, KMOD_ALT));
    add_binding("fullscreen", Binding::of_key(SDLK_KP_ENTER, KMOD_ALT));
    add_binding("history", Binding::of_key(SDLK_l));
    // Self-voicing on or off, and the office's totals read aloud.
    add_binding("voice", Binding::of_key(SDLK_v));
    add_binding("budget", Binding::of_key(SDLK_b));
    add_binding("history", Binding::of_pad(SDL_CONTROLLER_BUTTON_Y));
    add_binding("auto", Binding::of_key(SDLK_a));
    add_binding("auto", Binding::of_pad(SDL_CONTROLLER_BUTTON_X));
    // Holding Ctrl skips as well; the toggle is for the pad and the button.
    add_binding("skip", Binding::of_pad(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER));
    add_binding("hide", Binding::of_key(SDLK_h));
    add_binding("hide", Binding::of_mouse(SDL_BUTTON_MIDDLE));
    add_binding("cancel", Binding::of_key(SDLK_ESCAPE));
    add_binding("cancel", Binding::of_pad(SDL_CONTROLLER_BUTTON_B));
    add_binding("menu", Binding::of_pad(SDL_CONTROLLER_BUTTON_START));
    add_binding("next", Binding::of_pad(SDL_CONTROLLER_BUTTON_A));
    add_binding("prev", Binding::of_pad(SDL_CONTROLLER_BUTTON_LEFTSHOULDER));
}

// The result points into actions_, so look it up again after the list has been changed. Null means
// there is no such action.
InputMap::Action* InputMap::find(std::string_view action) {
    for (auto& a : actions_)
        if (a.name == action) return &a;
    return nullptr;
}

const InputMap::Action* InputMap::find(std::string_view action) const {
    for (const auto& a : actions_)
        if (a.name == action) return &a;
    return nullptr;
}

// The first binding creates the action. Repeats are not filtered out, though actions_for still
// names the action once.
void InputMap::add_binding(const std::string& action, Binding binding) {
    Action* a = find(action);
    if (!a) {
        actions_.push_back({action, {}});
        a = &actions_.back();
    }
    a->bindings.push_back(binding);
}

// An empty name clears the bindings of every action, and an unknown name does nothing. The actions
// themselves stay, so has_action still finds them.
void InputMap::clear_bindings(std::string_view action) {
    if (action.empty()) {
        for (auto& a : actions_) a.bindings.clear();
        return;
    }
    if (Action* a = find(action)) a->bindings.clear();
}

bool InputMap::has_action(std::string_view action) const { return find(action) != nullptr; }

std::vector<std::string> InputMap::action_names() const {
    std::vector<std::string> names;
    for (const auto& a : actions_) names.push_back(a.name);
    return names;
}

// An unknown action and one without bindings both give an empty list; has_action tells them apart.
std::vector<InputMap::Binding> InputMap::bindings_for(std::string_view action) const {
    const Action* a = find(action);
    return a ? a->bindings : std::vector<Binding>{};
}

// Ctrl+Shift counts 2, while both Ctrl keys held together count 1. actions_for uses the count to
// rank bindings.
int InputMap::mod_groups(Uint16 mods) {
    return static_cast<int>(std::count_if(MOD_GROUPS.begin(), MOD_GROUPS.end(), [&](Uint16 g) { return (mods & g) != 0; }));
}

bool InputMap::holds(Uint16 event_mods, const Binding& binding) {
    // Pointer events carry no modifiers of their own worth testing.
    if (binding.kind != Binding::Kind::Key) return true;
    // Groups must agree both ways: a binding for plain F3 fails while Ctrl is held, and one with
    // Ctrl fails without it. shift_optional forgives an extra Shift but not a missing one.
    return std::all_of(MOD_GROUPS.begin(), MOD_GROUPS.end(), [&](Uint16 g) {
        bool wanted = (binding.mods & g) != 0, held = (event_mods & g) != 0;
        if (g == KMOD_SHIFT && binding.shift_optional && held) return true;
        return wanted == held;
    });
}

// Compares the kind and the key, button or wheel direction and leaves modifiers to holds; a
// binding fits when both agree. A wheel event with wheel_y of 0 matches neither direction.
bool InputMap::input_matches(const Binding& b, const InputEvent& event) {
    switch (b.kind) {
        case Binding::Kind::Key: return event.kind == InputEvent::Kind::Key && event.key == b.key;
        case Binding::Kind::MouseButton:
            return event.kind == InputEvent::Kind::MouseButton && event.button == b.button;
        case Binding::Kind::WheelUp: return event.kind == InputEvent::Kind::Wheel && event.wheel_y > 0;
        case Binding::Kind::WheelDown: return event.kind == InputEvent::Kind::Wheel && event.wheel_y < 0;
        case Binding::Kind::PadButton: return event.kind == InputEvent::Kind::PadButton && event.button == b.button;
    }
    return false;
}

// Two passes: the first finds the highest modifier count among the fitting bindings, the second
// collects the actions that reach it. If Return with optional Shift belongs to one action and
// Shift+Return to another, pressing Shift+Return fits both with counts 0 and 1, and the second
// action alone is returned.
std::vector<std::string> InputMap::actions_for(const InputEvent& event) const {
    // Only the most specific bindings of this input count, so a chord
    // shadows the bare key it is built on.
    int best = -1;
    for (const auto& a : actions_)
        for (const auto& b : a.bindings)
            if (input_matches(b, event) && holds(event.mods, b)) best = std::max(best, mod_groups(b.mods));
    std::vector<std::string> found;
    // -1 means that nothing fitted; 0 is a real match without modifiers.
    if (best < 0) return found;
    for (const auto& a : actions_)
        for (const auto& b : a.bindings)
            if (input_matches(b, event) && holds(event.mods, b) && mod_groups(b.mods) == best) {
                found.push_back(a.name);
                // One fitting binding is enough; going on could name the action twice.
                break;
            }
    return found;
}

// Goes through the full match, so an action shadowed by a more specific binding gives false even
// though one of its own bindings fits. It does not look at pressed.
bool InputMap::is_action(const InputEvent& event, std::string_view action) const {
    auto names = actions_for(event);
    return std::find(names.begin(), names.end(), action) != names.end();
}

// Leaving out echo makes a held key count once.
bool InputMap::is_action_pressed(const InputEvent& event, std::string_view action) const {
    return event.pressed && !event.echo && is_action(event, action);
}

// The modifiers tested are those the release event carries, not those held at the press.
bool InputMap::is_action_released(const InputEvent& event, std::string_view action) const {
    // The wheel has no release: each turn is a press of its own.
    return !event.pressed && event.kind != InputEvent::Kind::Wheel && is_action(event, action);
}

// Uses the first binding alone and gives a press followed by a release, or a single event for the
// wheel, which has no release. Key events carry the binding's own modifiers, without which holds
// would reject them. An unknown or unbound action gives an empty list.
std::vector<InputEvent> InputMap::events_for(std::string_view action) const {
    const Action* a = find(action);
    if (!a || a->bindings.empty()) return {};
    const Binding& b = a->bindings.front();
    // The middle of the 1920×1080 canvas, as pointer events need a position.
    const Vec2 centre{960, 540};
    switch (b.kind) {
        case Binding::Kind::Key:
            return {InputEvent::key_event(b.key, true, b.mods), InputEvent::key_event(b.key, false, b.mods)};
        case Binding::Kind::MouseButton:
            return {InputEvent::mouse_button(b.button, true, centre), InputEvent::mouse_button(b.button, false, centre)};
        case Binding::Kind::WheelUp: return {InputEvent::wheel(1, centre)};
        case Binding::Kind::WheelDown: return {InputEvent::wheel(-1, centre)};
        case Binding::Kind::PadButton:
            return {InputEvent::pad_button(b.button, true), InputEvent::pad_button(b.button, false)};
    }
    return {};
}

// One line per action, such as "fullscreen: F, F11, Alt+Return, Alt+Keypad Enter" with the
// defaults. An action without bindings shows just its name and the colon.
std::string InputMap::describe_bindings() const {
    std::string text;
    for (const auto& a : actions_) {
        text += a.name + ":";
        for (std::size_t i = 0; i < a.bindings.size(); ++i) text += (i ? ", " : " ") + a.bindings[i].describe();
        text += "\n";
    }
    return text;
}

}  // namespace qm
