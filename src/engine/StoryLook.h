#pragma once
// The look of the dialogue HUD: a night-blue, slightly see-through panel with
// a thin gold border for the lines, a gold name plate, and text sizes that
// read well from the sofa on the 1920×1080 canvas. The boxes, the name plates,
// the NEXT and PREV buttons and the choice buttons all take their styles here,
// so the HUD changes its looks in one place.
#include "platform/draw/Theme.h"

namespace qm::story_look {

inline constexpr int TEXT_SIZE = 36;
inline constexpr int NAME_SIZE = 30;
inline constexpr int CHOICE_SIZE = 32;
inline constexpr int BUTTON_SIZE = 26;

inline constexpr Color text{0.96, 0.95, 0.91};
inline constexpr Color text_shadow{0, 0, 0, 0.75};
inline constexpr Color name_text{0.10, 0.09, 0.12};
inline constexpr Color gold = theme::accent;
inline constexpr Color gold_bright = theme::accent_bright;

// Room between a dialogue box's text and its panel's edge.
inline constexpr Vec2 BOX_PADDING{34, 26};

// Text areas of the boxes on the 1920×1080 canvas; each panel reaches
// BOX_PADDING beyond them. In the office both boxes stand on the desk and
// grow upwards, so a long line at the largest text size still leaves the
// client's face above it; the player's box starts right of the mirror, so
// her face in it stays clear too. The full-screen scenes use one wide box
// at the bottom. The story lint measures lines against the same widths.
inline constexpr Rect2 CLIENT_TEXT{900, 814, 860, 150};
inline constexpr Rect2 PLAYER_TEXT{640, 814, 1200, 150};
inline constexpr Rect2 MAIN_TEXT{174, 814, 1572, 150};
// The spacing between the lines of a dialogue box.
inline constexpr double LINE_SPACING = 6;
inline constexpr Vec2 NAME_PADDING{22, 4};

// The "solid boxes" setting: an opaque near-black panel, a bright border
// and pure white text, for players who find the see-through boxes hard.
inline constexpr Color solid_text{1, 1, 1};
inline BoxStyle solid_panel() { return {{0.01, 0.01, 0.02, 1.0}, {1.0, 0.86, 0.50, 1.0}, 3, 16}; }
inline BoxStyle dialogue_panel() { return {{0.055, 0.065, 0.11, 0.88}, {0.89, 0.70, 0.36, 0.85}, 2, 16}; }
// The dialogue boxes' panel, made opaque: a panel over the menu must not let
// the buttons beneath read through it.
inline BoxStyle menu_panel() {
    BoxStyle b = dialogue_panel();
    b.background.a = 0.98;
    return b;
}
inline BoxStyle dialogue_shadow() { return {{0, 0, 0, 0.35}, {0, 0, 0, 0}, 0, 18}; }
// A faint inner line that gives the panel some depth.
inline BoxStyle dialogue_inner() { return {{0, 0, 0, 0}, {1, 1, 1, 0.07}, 1, 12}; }
inline BoxStyle name_plate() { return {gold, {0.56, 0.42, 0.18}, 2, 10}; }

inline ButtonLook choice_button() {
    ButtonLook b = theme::button();
    b.normal = {{0.075, 0.085, 0.14, 0.94}, {0.89, 0.70, 0.36, 0.70}, 2, 14};
    b.hover = {{0.16, 0.15, 0.17, 0.97}, gold_bright, 3, 14};
    b.pressed = {{0.05, 0.055, 0.09, 0.97}, gold_bright, 3, 14};
    b.font_color = text;
    b.font_color_hover = gold_bright;
    b.font_color_pressed = gold;
    b.font_size = CHOICE_SIZE;
    b.padding = {44, 18};
    return b;
}

inline ButtonLook nav_button() {
    ButtonLook b = theme::button();
    b.normal = {{0.055, 0.065, 0.11, 0.86}, {0.89, 0.70, 0.36, 0.55}, 2, 10};
    b.hover = {{0.14, 0.13, 0.16, 0.94}, gold_bright, 2, 10};
    b.pressed = {{0.04, 0.045, 0.08, 0.94}, gold_bright, 2, 10};
    b.font_color = text;
    b.font_color_hover = gold_bright;
    b.font_color_pressed = gold;
    b.font = FontStyle::Bold;
    b.font_size = BUTTON_SIZE;
    b.padding = {24, 10};
    return b;
}

}  // namespace qm::story_look
