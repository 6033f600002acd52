/*
 * Keeps plain text in a cached TextLayout and draws it. Setters that affect the shape of the text
 * go through changed(), which marks the cache stale, and the next layout() call rebuilds it,
 * whether it comes from measuring, drawing or a count. Vertical alignment and the visible
 * character count matter only while drawing, so their setters just call update().
 */
#include "platform/controls/Label.h"

#include <cmath>

#include "platform/draw/Renderer.h"

namespace qm {

Label::Label(std::string name, std::string text) : TextControl(std::move(name), 0), text_(std::move(text)) {
    set_mouse_filter(MouseFilter::Ignore);
}

void Label::changed() {
    dirty_ = true;
    update();
}

void Label::set_text(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    changed();
}

void Label::set_align(HAlign a) {
    if (align_ == a) return;
    align_ = a;
    changed();
}

void Label::set_valign(VAlign a) {
    if (valign_ == a) return;
    valign_ = a;
    update();
}

void Label::set_autowrap(bool on) {
    if (autowrap_ == on) return;
    autowrap_ = on;
    changed();
}

void Label::set_visible_characters(int n) {
    // Any negative count is stored as -1, so -5 after -1 is no change.
    n = n < 0 ? -1 : n;
    if (n == visible_characters_) return;
    visible_characters_ = n;
    update();
}

const TextLayout& Label::layout() const {
    // Without wrapping the width stays 0, so a resize doesn't rebuild the layout.
    double width = autowrap_ ? std::floor(assigned_size().x) : 0;
    if (dirty_ || width != layout_width_) {
        layout_ = TextLayout(TextLayout::plain(text_, style_, align_), width, style_, line_spacing_);
        layout_width_ = width;
        dirty_ = false;
    }
    return layout_;
}

Vec2 Label::_minimum_size() const {
    Vec2 s = layout().size();
    // A wrapping label takes whatever width it is given.
    return {autowrap_ ? 0.0 : std::ceil(s.x), std::ceil(s.y)};
}

void Label::_draw(Renderer& renderer) {
    Control::_draw(renderer);
    const TextLayout& l = layout();
    Rect2 box = global_rect();
    Vec2 scale = global_scale();
    double free_y = size().y - l.size().y;
    // With 15 units free, Center moves the text down 7 and Bottom 15. Text taller than the label
    // makes free_y negative, so Bottom lets it stick out at the top.
    double dy = valign_ == VAlign::Center ? std::floor(free_y / 2) : valign_ == VAlign::Bottom ? free_y : 0;
    TextDrawOptions o;
    o.modulate = final_modulate();
    o.visible_characters = visible_characters_;
    o.shadow = shadow_;
    o.scale = scale;
    if (clip_text_) renderer.push_clip(box);
    l.draw(renderer, box.position + Vec2{0, dy} * scale, size().x, o);
    if (clip_text_) renderer.pop_clip();
}

}  // namespace qm
