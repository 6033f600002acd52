#pragma once
// What the two text controls share: the text style (size, colour, face), a
// shadow, the line spacing and clipping. A change to the style tells the
// control to lay its text out again through text_style_changed().
#include "platform/controls/Control.h"
#include "platform/draw/TextLayout.h"

namespace qm {

class TextControl : public Control {
public:
    TextControl(std::string name, double line_spacing) : Control(std::move(name)), line_spacing_(line_spacing) {}

    int font_size() const { return style_.font_size; }
    void set_font_size(int size);
    Color font_color() const { return style_.color; }
    void set_font_color(Color c);
    FontStyle font() const { return style_.font; }
    void set_font(FontStyle f);
    Color shadow_color() const { return shadow_; }
    void set_shadow_color(Color c);
    double line_spacing() const { return line_spacing_; }
    void set_line_spacing(double px);
    bool clip_text() const { return clip_text_; }
    void set_clip_text(bool on);
    // The fonts changed under the control (the player's reading face): it
    // measures and lays out its text again.
    void fonts_changed() { text_style_changed(); }

protected:
    virtual void text_style_changed() = 0;

    TextStyle style_;
    Color shadow_{0, 0, 0, 0};
    double line_spacing_;
    bool clip_text_ = false;
};

}  // namespace qm
