#include "platform/controls/TextControl.h"

namespace qm {

void TextControl::set_font_size(int size) {
    style_.font_size = size;
    text_style_changed();
}

void TextControl::set_font_color(Color c) {
    style_.color = c;
    text_style_changed();
}

void TextControl::set_font(FontStyle f) {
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
