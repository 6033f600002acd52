#pragma once
// A piece of plain text: one or more lines (line breaks in the text start new
// ones), aligned left, centred or right, optionally wrapped at the label's
// width. Its minimum size is what the text needs, so a label in a container
// gets the room it asks for. Labels let the pointer through by default.
#include <string>

#include "platform/controls/TextControl.h"
#include "platform/draw/TextLayout.h"

namespace qm {

class Label : public TextControl {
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
    void text_style_changed() override { changed(); }

    std::string text_;
    HAlign align_ = HAlign::Left;
    VAlign valign_ = VAlign::Top;
    bool autowrap_ = false;
    int visible_characters_ = -1;

    mutable TextLayout layout_;
    mutable bool dirty_ = true;
    mutable double layout_width_ = -1;
};

}  // namespace qm
