#pragma once
// The default look of every control: a dark night-office palette with a warm
// gold accent, panels with rounded corners and thin borders, and text sizes
// that read well on the 1920×1080 canvas. Each control copies the look it
// needs into its own style fields, so a screen can restyle one control (a
// bigger font, another colour) without touching the others.
#include "platform/draw/FontCache.h"
#include "platform/base/Math.h"

namespace qm {

// A filled panel with an optional border, rounded corners and a soft drop
// shadow below it.
struct BoxStyle {
    Color background{0, 0, 0, 0};
    Color border{0, 0, 0, 0};
    double border_width = 0;
    double corner_radius = 0;
    Color shadow{0, 0, 0, 0};
    double shadow_offset = 0;
    bool operator==(const BoxStyle&) const = default;
};

// Everything a push button needs for its four looks.
struct ButtonLook {
    BoxStyle normal, hover, pressed, disabled;
    Color font_color, font_color_hover, font_color_pressed, font_color_disabled;
    Color focus_ring;
    int font_size = 24;
    FontStyle font = FontStyle::Regular;
    Vec2 padding{20, 10};
    bool operator==(const ButtonLook&) const = default;
};

struct SliderLook {
    Color track{0.17, 0.19, 0.27};
    Color fill{0.89, 0.70, 0.36};
    Color fill_disabled{0.38, 0.36, 0.33};
    Color grabber{0.96, 0.94, 0.89};
    Color grabber_hover{1, 1, 1};
    Color grabber_border{0.56, 0.42, 0.18};
    Color focus_ring{0.89, 0.70, 0.36};
    double track_height = 8;
    double grabber_size = 26;
    bool operator==(const SliderLook&) const = default;
};

struct TextBoxLook {
    BoxStyle panel;
    Color font_color;
    int font_size = 20;
    FontStyle font = FontStyle::Regular;
    Vec2 padding{12, 10};
    Color scrollbar{1, 1, 1, 0.35};
    Color scrollbar_track{1, 1, 1, 0.08};
    double scrollbar_width = 6;
    bool operator==(const TextBoxLook&) const = default;
};

namespace theme {

inline constexpr Color text{0.95, 0.94, 0.89};
inline constexpr Color text_dim{0.62, 0.63, 0.68};
inline constexpr Color text_disabled{0.48, 0.50, 0.55};
inline constexpr Color accent{0.89, 0.70, 0.36};
inline constexpr Color accent_bright{0.98, 0.82, 0.50};
inline constexpr Color panel{0.11, 0.125, 0.19, 0.96};
inline constexpr Color panel_border{0.23, 0.26, 0.38};
inline constexpr Color highlight{1.0, 0.86, 0.42};

inline constexpr int font_size = 24;
inline constexpr double corner_radius = 8;
inline constexpr double border_width = 2;

inline ButtonLook button() {
    ButtonLook b;
    b.normal = {{0.165, 0.19, 0.27}, {0.30, 0.34, 0.47}, border_width, corner_radius, {0, 0, 0, 0.35}, 3};
    b.hover = {{0.22, 0.25, 0.36}, accent, border_width, corner_radius, {0, 0, 0, 0.35}, 3};
    b.pressed = {{0.12, 0.135, 0.20}, accent_bright, border_width, corner_radius};
    b.disabled = {{0.14, 0.15, 0.18, 0.85}, {0.22, 0.23, 0.27}, border_width, corner_radius};
    b.font_color = text;
    b.font_color_hover = {1.0, 0.97, 0.90};
    b.font_color_pressed = accent_bright;
    b.font_color_disabled = text_disabled;
    b.focus_ring = accent;
    b.font_size = font_size;
    return b;
}

inline TextBoxLook text_box() {
    TextBoxLook t;
    t.panel = {{0.07, 0.08, 0.12, 0.92}, panel_border, 1, 6};
    t.font_color = {0.86, 0.88, 0.92};
    return t;
}

inline SliderLook slider() { return {}; }

}  // namespace theme
}  // namespace qm
