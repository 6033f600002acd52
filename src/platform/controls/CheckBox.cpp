/*
 * Draws a square with an optional tick and a text to its right, on top of the toggle handling in
 * BaseButton. The square follows the font size, and both the minimum size and the drawing are
 * worked out from it, so the two must change together. The text layout is cached and rebuilt on
 * use after a setter marks it dirty.
 */
#include "platform/controls/CheckBox.h"

#include <algorithm>
#include <cmath>

#include "platform/draw/Renderer.h"

namespace qm {

namespace {
constexpr double GAP = 12;
}

CheckBox::CheckBox(std::string name, std::string text) : BaseButton(std::move(name)), text_(std::move(text)) {
    // Without toggle mode is_pressed would tell only whether the pointer is holding the box down.
    set_toggle_mode(true);
}

void CheckBox::set_text(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    dirty_ = true;
    update();
}

void CheckBox::set_look(const ButtonLook& look) {
    if (look_ == look) return;
    look_ = look;
    dirty_ = true;
    update();
}

void CheckBox::set_font_size(int size) {
    if (look_.font_size == size) return;
    look_.font_size = size;
    dirty_ = true;
    update();
}

const TextLayout& CheckBox::layout() const {
    if (dirty_) {
        TextStyle style{look_.font_size, look_.font, Color::white()};
        layout_ = TextLayout(TextLayout::plain(text_, style), 0, style);
        dirty_ = false;
    }
    return layout_;
}

Vec2 CheckBox::_minimum_size() const {
    Vec2 t = layout().size();
    // At font size 20 the square is 24, so a text 80 wide needs 24 + 12 + 80, plus the 4 below:
    // 120.
    double w = box_size() + (text_.empty() ? 0 : GAP + t.x);
    // The 4 leaves 2 on either side, which is why _draw starts the square at x 2.
    return {std::ceil(w + 4), std::ceil(std::max(box_size(), t.y) + 4)};
}

void CheckBox::_draw(Renderer& renderer) {
    Control::_draw(renderer);
    Rect2 r = global_rect();
    Vec2 scale = global_scale();
    Color m = final_modulate();
    DrawMode mode = draw_mode();
    bool on = is_pressed();
    double b = box_size();
    Rect2 box{r.position + Vec2{2, std::floor((size().y - b) / 2)} * scale, Vec2{b, b} * scale};

    // A copy, since the changes below must not reach look_.
    BoxStyle style = look_.normal;
    Color text_color = look_.font_color;
    if (mode == DrawMode::Disabled) {
        style = look_.disabled;
        text_color = look_.font_color_disabled;
    } else if (is_hovered() || is_held()) {
        style.border = look_.hover.border;
        text_color = look_.font_color_hover;
    }
    style.corner_radius = 5;
    style.shadow = {0, 0, 0, 0};
    // A disabled box keeps its disabled colours even when ticked, so there only the tick tells its
    // state.
    if (on && mode != DrawMode::Disabled) {
        style.background = theme::accent;
        style.border = theme::accent_bright;
    }
    draw_box(renderer, box, style, m);
    if (has_visible_focus()) draw_ring(renderer, box, theme::accent * Color{1, 1, 1, m.a}, 2, 5, 3);
    if (on) {
        // The tick mark comes from the font, which draws it smoothly.
        TextStyle tick_style{static_cast<int>(std::round(b * 0.8)), FontStyle::Bold,
                             mode == DrawMode::Disabled ? look_.font_color_disabled : Color{0.12, 0.10, 0.06}};
        TextLayout tick(TextLayout::plain("\u2714", tick_style, HAlign::Center), 0, tick_style);
        TextDrawOptions o;
        o.modulate = m;
        o.scale = scale;
        // Half the spare room on each axis: a tick of 14 by 20 in a square of 24 moves by 5 and 2
        // before scaling.
        Vec2 at = box.position + (Vec2{b, b} - tick.size()) * scale / 2.0;
        tick.draw(renderer, at, tick.size().x, o);
    }
    if (!text_.empty()) {
        const TextLayout& l = layout();
        TextDrawOptions o;
        o.modulate = text_color * m;
        o.scale = scale;
        Vec2 at = r.position + Vec2{2 + b + GAP, std::floor((size().y - l.size().y) / 2)} * scale;
        l.draw(renderer, at, l.size().x, o);
    }
}

std::string CheckBox::accessible_text() const {
    return (accessible_name().empty() ? text_ : accessible_name()) + (is_pressed() ? ", checked" : ", not checked");
}

}  // namespace qm
