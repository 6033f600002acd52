#pragma once
// A piece of plain text: one or more lines (line breaks in the text start new
// ones), aligned left, centred or right, optionally wrapped at the label's
// width. Its minimum size is what the text needs, so a label in a container
// gets the room it asks for. Labels let the pointer through by default.
#include <string>

#include "platform/Control.h"
#include "platform/TextLayout.h"

namespace qm {

class Label : public Control {
public:
    explicit Label(std::string name = "Label", std::string text = "");

    const std::string& text() const { return text_; }
    void set_text(std::string text);

    HAlign align() const { return align_; }
    void set_align(HAlign a);
    VAlign valign() const { return valign_; }
    void set_valign(VAlign a);
    bool autowrap() const { return autowrap_; }
    void set_autowrap(bool on);
    bool clip_text() const { return clip_text_; }
    void set_clip_text(bool on);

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

    // -1 shows all; otherwise only the first n characters (line breaks do
    // not count).
    int visible_characters() const { return visible_characters_; }
    void set_visible_characters(int n);
    int get_total_character_count() const { return layout().character_count(); }
    int get_line_count() const { return layout().line_count(); }

    void _draw(Renderer& renderer) override;

protected:
    Vec2 _minimum_size() const override;

private:
    const TextLayout& layout() const;
    void changed();

    std::string text_;
    TextStyle style_;
    HAlign align_ = HAlign::Left;
    VAlign valign_ = VAlign::Top;
    bool autowrap_ = false;
    bool clip_text_ = false;
    Color shadow_{0, 0, 0, 0};
    double line_spacing_ = 0;
    int visible_characters_ = -1;

    mutable TextLayout layout_;
    mutable bool dirty_ = true;
    mutable double layout_width_ = -1;
};

}  // namespace qm
