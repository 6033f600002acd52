#pragma once
// Text with inline markup, wrapped to the label's width: [center]…[/center],
// [right]…[/right] and [left]…[/left] align whole lines, [color=#rrggbb] or
// [color=#rrggbbaa]…[/color] tints, [b]…[/b] sets bold, and [lb] and [rb]
// write a literal bracket. Tags nest, an unclosed tag lasts to the end, and a
// tag it does not know (or a closing tag with nothing open) is shown as
// written. The typewriter reveals the text with visible_characters, which
// counts the characters of the text without its markup, line breaks not
// included; get_total_character_count() gives the same count for the whole.
// By default the label lets pointer events pass on to what lies below it, so
// a click on a dialogue box still reaches the game.
#include <string>

#include "platform/controls/TextControl.h"
#include "platform/draw/TextLayout.h"

namespace qm {

class RichTextLabel : public TextControl {
public:
    // The text split into styled paragraphs, and the same text without markup.
    struct Markup {
        std::vector<TextParagraph> paragraphs;
        std::string plain;
        int characters = 0;
    };
    static Markup parse(const std::string& bbcode, const TextStyle& base, HAlign base_align = HAlign::Left);

    explicit RichTextLabel(std::string name = "RichTextLabel");

    // The text with its markup.
    const std::string& text() const { return text_; }
    void set_text(std::string bbcode);
    void append_text(const std::string& bbcode);
    void clear();
    const std::string& parsed_text() const { return markup().plain; }

    // -1 shows everything.
    int visible_characters() const { return visible_characters_; }
    void set_visible_characters(int n);
    int get_total_character_count() const { return markup().characters; }
    int get_line_count() const { return layout().line_count(); }
    double get_content_height() const { return layout().size().y; }

    // The minimum height follows the text (otherwise the label keeps its size).
    bool fit_content_height() const { return fit_content_height_; }
    void set_fit_content_height(bool on);

    void _draw(Renderer& renderer) override;

protected:
    Vec2 _minimum_size() const override;

private:
    const Markup& markup() const;
    const TextLayout& layout() const;
    void restyle();
    void text_style_changed() override { restyle(); }

    std::string text_;
    int visible_characters_ = -1;
    bool fit_content_height_ = false;

    mutable Markup markup_;
    mutable bool markup_dirty_ = true;
    mutable TextLayout layout_;
    mutable bool layout_dirty_ = true;
    mutable double layout_width_ = -1;
};

}  // namespace qm
