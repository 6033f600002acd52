/*
 * Setters for the shared text style, each ignoring a value it already holds. Size, colour, face
 * and line spacing go through text_style_changed() so that the subclass can rebuild its layout,
 * while shadow and clipping apply during drawing and only call update().
 */
#include "platform/controls/TextControl.h"

namespace qm {

void TextControl::set_font_size(int size) {
    if (style_.font_size == size) return;
    style_.font_size = size;
    text_style_changed();
}

void TextControl::set_font_color(Color c) {
    if (style_.color == c) return;
    style_.color = c;
    text_style_changed();
}

void TextControl::set_font(FontStyle f) {
    if (style_.font == f) return;
    style_.font = f;
    text_style_changed();
}

void TextControl::set_shadow_color(Color c) {
    if (shadow_ == c) return;
    shadow_ = c;
    update();
}

void TextControl::set_line_spacing(double px) {
    if (line_spacing_ == px) return;
    line_spacing_ = px;
    text_style_changed();
}

void TextControl::set_clip_text(bool on) {
    if (clip_text_ == on) return;
    clip_text_ = on;
    update();
}

}  // namespace qm
