/*
 * Draws a text, centred vertically, on a styled box, with box and colour picked by draw_mode.
 * Setters that can affect the shape of the text mark the cached layout dirty, and layout rebuilds
 * it at the next use, whether for measuring or for drawing. Padding counts in both, so the minimum
 * size and the text's place agree.
 */
#include "platform/controls/Button.h"

#include <cmath>

#include "platform/draw/Renderer.h"

namespace qm {

Button::Button(std::string name, std::string text) : BaseButton(std::move(name)), text_(std::move(text)) {}

void Button::set_text(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    dirty_ = true;
    update();
}

void Button::set_align(HAlign a) {
    if (align_ == a) return;
    align_ = a;
    dirty_ = true;
    update();
}

void Button::set_look(const ButtonLook& look) {
    if (look_ == look) return;
    look_ = look;
    dirty_ = true;
    update();
}

void Button::set_font_size(int size) {
    if (look_.font_size == size) return;
    look_.font_size = size;
    dirty_ = true;
    update();
}

void Button::set_font_color(Color c) {
    if (look_.font_color == c && look_.font_color_hover == c) return;
    // dirty_ stays as it is: the layout is made in white and coloured when drawn, so a new colour
    // needs no new layout.
    look_.font_color = c;
    look_.font_color_hover = c;
    update();
}

void Button::set_flat(bool on) {
    if (flat_ == on) return;
    flat_ = on;
    update();
}

const TextLayout& Button::layout() const {
    if (dirty_) {
        TextStyle style{look_.font_size, look_.font, Color::white()};
        layout_ = TextLayout(TextLayout::plain(text_, style, align_), 0, style);
        dirty_ = false;
    }
    return layout_;
}

Vec2 Button::_minimum_size() const {
    Vec2 t = layout().size();
    // Rounded up so that no fraction of the text is lost: 80.3 wide with padding 16 gives 113.
    return {std::ceil(t.x + 2 * look_.padding.x), std::ceil(t.y + 2 * look_.padding.y)};
}

void Button::_draw(Renderer& renderer) {
    Control::_draw(renderer);
    Rect2 r = global_rect();
    Vec2 scale = global_scale();
    Color m = final_modulate();
    DrawMode mode = draw_mode();
    const BoxStyle* box = &look_.normal;
    Color text_color = look_.font_color;
    switch (mode) {
        case DrawMode::Hover: box = &look_.hover; text_color = look_.font_color_hover; break;
        case DrawMode::Pressed:
        case DrawMode::HoverPressed: box = &look_.pressed; text_color = look_.font_color_pressed; break;
        case DrawMode::Disabled: box = &look_.disabled; text_color = look_.font_color_disabled; break;
        case DrawMode::Normal: break;
    }
    // A flat button still shows its box when hovered, pressed or disabled.
    if (!flat_ || mode != DrawMode::Normal) draw_box(renderer, r, *box, m);
    draw_focus_ring_if_needed(renderer, look_.normal.corner_radius);

    const TextLayout& l = layout();
    double inner_w = size().x - 2 * look_.padding.x;
    // Worked out before scaling: height 40 and text height 19 give 10, or 11 while pressed.
    double dy = std::floor((size().y - l.size().y) / 2);
    if (mode == DrawMode::Pressed || mode == DrawMode::HoverPressed) dy += 1;
    TextDrawOptions o;
    o.modulate = text_color * m;
    o.scale = scale;
    // Confines the text to the button's rectangle; the push needs the matching pop below.
    renderer.push_clip(r);
    l.draw(renderer, r.position + Vec2{look_.padding.x, dy} * scale, inner_w, o);
    renderer.pop_clip();
}

std::string Button::accessible_text() const {
    std::string said = accessible_name().empty() ? text_ : accessible_name();
    return is_disabled() ? said + ", unavailable" : said;
}

}  // namespace qm
