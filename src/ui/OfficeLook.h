#pragma once
// The look the office's own panels share with the dialogue boxes: the
// night-blue panel with its gold border, the gold plate for titles, keys
// and confirm buttons, and the money colours. The loan pad, the rate
// slider, the notice, the calendar and the keypad all take their styles
// here, so the office changes its looks in one place.
#include <string>

#include "engine/StoryLook.h"
#include "platform/controls/ColorRect.h"
#include "platform/draw/Theme.h"

namespace qm::office_look {

// Money that comes in reads green, money that goes out a warm red.
inline constexpr Color money{0.42, 0.93, 0.55};
inline constexpr Color money_out{1.0, 0.45, 0.40};
inline constexpr Color ink{0.043, 0.063, 0.125};
inline constexpr Color amber_core{1.0, 0.85, 0.54};
inline constexpr Color display_back{0.03, 0.04, 0.07, 0.96};

inline constexpr int TITLE_SIZE = 30;
inline constexpr int AMOUNT_SIZE = 56;
inline constexpr int KEY_SIZE = 40;

inline BoxStyle panel() { return story_look::dialogue_panel(); }
inline BoxStyle panel_shadow() { return story_look::dialogue_shadow(); }
// The backing every office panel stands on: its soft shadow `drop` pixels
// below, then the panel itself, both `size` large. A panel that floats over
// the room (the notice, the calendar) keeps the pointer from what lies
// beneath with Stop; one inside a control that takes the clicks itself
// passes them with Ignore. Returns the panel, named `panel_name`.
inline ColorRect* add_backing(Node& parent, Vec2 size, double drop, const std::string& panel_name = "Panel",
                              Control::MouseFilter filter = Control::MouseFilter::Ignore) {
    auto* shadow = parent.add<ColorRect>("Shadow");
    shadow->set_style(panel_shadow());
    shadow->set_rect(Rect2(0, drop, size.x, size.y));
    shadow->set_mouse_filter(filter);
    auto* box = parent.add<ColorRect>(panel_name);
    box->set_style(panel());
    box->set_rect(Rect2(0, 0, size.x, size.y));
    box->set_mouse_filter(filter);
    return box;
}

// The sunk window in which an amount or a code is shown.
inline BoxStyle display() { return {display_back, {0.89, 0.70, 0.36, 0.45}, 2, 10}; }

// A numpad key: a dark key cap with a thin gold rim that lights on hover.
inline ButtonLook key() {
    ButtonLook b = story_look::choice_button();
    b.normal = {{0.10, 0.115, 0.18, 0.97}, {0.89, 0.70, 0.36, 0.55}, 2, 12, {0, 0, 0, 0.45}, 4};
    b.hover = {{0.16, 0.17, 0.24, 0.98}, story_look::gold_bright, 2, 12, {0, 0, 0, 0.45}, 4};
    b.pressed = {{0.06, 0.065, 0.10, 0.98}, story_look::gold_bright, 3, 12};
    b.font = FontStyle::Bold;
    b.font_size = KEY_SIZE;
    b.padding = {10, 6};
    return b;
}

// The button that settles a decision: the gold of the name plates.
inline ButtonLook confirm() {
    ButtonLook b = story_look::choice_button();
    b.normal = {story_look::gold, {0.56, 0.42, 0.18}, 2, 12, {0, 0, 0, 0.45}, 4};
    b.hover = {story_look::gold_bright, {0.98, 0.92, 0.70}, 2, 12, {0, 0, 0, 0.45}, 4};
    b.pressed = {{0.72, 0.55, 0.27}, {0.56, 0.42, 0.18}, 2, 12};
    b.font_color = story_look::name_text;
    b.font_color_hover = story_look::name_text;
    b.font_color_pressed = story_look::name_text;
    b.font = FontStyle::Bold;
    b.font_size = 30;
    b.padding = {28, 12};
    return b;
}

}  // namespace qm::office_look
