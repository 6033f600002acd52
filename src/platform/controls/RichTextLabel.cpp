/*
 * Turns bracket markup into styled paragraphs, lays them out and draws them. Two caches build on
 * each other: markup() parses text_ with the current style, and layout() wraps the result at the
 * assigned width. A change of text or style makes both stale through restyle(), while a new width
 * rebuilds only the layout. The visible character count is applied at draw time and touches
 * neither.
 */
#include "platform/controls/RichTextLabel.h"

#include <algorithm>
#include <cmath>

#include "platform/draw/Renderer.h"

namespace qm {

namespace {

// Single-use parser: run() moves out_ away at the end. Open tags live in aligns_, colors_ and the
// bold_ depth, which outlast line breaks, and the last entry of each list is in force.
// out_.paragraphs holds at least one paragraph from the constructor on, so back() is valid
// throughout.
class MarkupParser {
public:
    MarkupParser(const TextStyle& base, HAlign base_align) : base_(base), base_align_(base_align) {
        out_.paragraphs.push_back({base_align, {}});
    }

    RichTextLabel::Markup run(const std::string& src) {
        std::size_t i = 0;
        while (i < src.size()) {
            char c = src[i];
            if (c == '\n') {
                out_.plain += '\n';
                // The new paragraph takes the alignment now in force, so even a line left empty
                // has one.
                out_.paragraphs.push_back({align(), {}});
                has_text_ = false;
                ++i;
                continue;
            }
            // Dropped, so "\r\n" counts as one line break.
            if (c == '\r') {
                ++i;
                continue;
            }
            if (c == '[') {
                std::size_t close = src.find(']', i + 1);
                // apply() returns false for a tag it can't use. The bracket then falls through to
                // the text below, where the search starts one past it, so the loop still moves on:
                // "[x]hi[b]" first appends "[x]hi".
                if (close != std::string::npos && apply(src.substr(i + 1, close - i - 1))) {
                    i = close + 1;
                    continue;
                }
            }
            // Plain text up to the next tag or line break; a '[' that opened
            // no tag is part of it.
            std::size_t j = src.find_first_of("[\n\r", i + 1);
            if (j == std::string::npos) j = src.size();
            append(std::string_view(src).substr(i, j - i));
            i = j;
        }
        return std::move(out_);
    }

private:
    HAlign align() const { return aligns_.empty() ? base_align_ : aligns_.back(); }

    TextStyle style() const {
        TextStyle s = base_;
        if (!colors_.empty()) s.color = colors_.back();
        if (bold_ > 0) s.font = FontStyle::Bold;
        return s;
    }

    void append(std::string_view text) {
        if (text.empty()) return;
        HAlign a = align();
        // Nothing has been written on this line yet, so a tag at its start can still realign the
        // paragraph already opened for it.
        if (!has_text_) {
            out_.paragraphs.back().align = a;
        } else if (out_.paragraphs.back().align != a) {
            // Alignment belongs to whole lines: text in a new alignment starts one.
            out_.paragraphs.push_back({a, {}});
        }
        auto& spans = out_.paragraphs.back().spans;
        TextStyle s = style();
        // Neighbouring text in the same style joins the last span, so a tag that changes nothing
        // doesn't split it.
        if (!spans.empty() && spans.back().style == s) spans.back().text += text;
        else spans.push_back({std::string(text), s});
        has_text_ = true;
        out_.plain += text;
        // Line breaks never come through here, which keeps them out of the count.
        out_.characters += TextLayout::utf8_length(text);
    }

    bool close_align(HAlign a) {
        // Closes the innermost open alignment of this kind, even when another was opened after it:
        // with center and right open, closing center leaves right in force.
        auto it = std::find(aligns_.rbegin(), aligns_.rend(), a);
        if (it == aligns_.rend()) return false;
        // A reverse iterator's base() points one element past it, so next() is needed to erase the
        // match itself.
        aligns_.erase(std::next(it).base());
        return true;
    }

    bool apply(const std::string& tag) {
        if (tag == "center") return aligns_.push_back(HAlign::Center), true;
        if (tag == "right") return aligns_.push_back(HAlign::Right), true;
        if (tag == "left") return aligns_.push_back(HAlign::Left), true;
        if (tag == "/center") return close_align(HAlign::Center);
        if (tag == "/right") return close_align(HAlign::Right);
        if (tag == "/left") return close_align(HAlign::Left);
        // A depth rather than a flag: in "[b][b]x[/b]y" the y is still bold.
        if (tag == "b") return ++bold_, true;
        if (tag == "/b") return bold_ > 0 ? (--bold_, true) : false;
        // Goes straight to append(), so the bracket takes the current style and isn't read as the
        // start of a tag.
        if (tag == "lb") return append("["), true;
        if (tag == "rb") return append("]"), true;
        if (tag == "/color") {
            if (colors_.empty()) return false;
            colors_.pop_back();
            return true;
        }
        if (tag.rfind("color=", 0) == 0) {
            std::string value = tag.substr(6);
            // Quotes are stripped only as a matching pair, so "#ff0000" may stand bare, in single
            // quotes or in double quotes.
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
                value = value.substr(1, value.size() - 2);
            bool ok = false;
            Color c = Color::from_hex(value, &ok);
            // A colour that can't be read leaves the stack alone, and the tag is shown as text.
            if (!ok) return false;
            colors_.push_back(c);
            return true;
        }
        return false;
    }

    TextStyle base_;
    HAlign base_align_;
    RichTextLabel::Markup out_;
    std::vector<HAlign> aligns_;
    std::vector<Color> colors_;
    int bold_ = 0;
    bool has_text_ = false;
};

}  // namespace

RichTextLabel::Markup RichTextLabel::parse(const std::string& bbcode, const TextStyle& base, HAlign base_align) {
    return MarkupParser(base, base_align).run(bbcode);
}

RichTextLabel::RichTextLabel(std::string name) : TextControl(std::move(name), 2) { set_mouse_filter(MouseFilter::Pass); }

void RichTextLabel::restyle() {
    markup_dirty_ = true;
    layout_dirty_ = true;
    update();
}

void RichTextLabel::set_text(std::string bbcode) {
    if (bbcode == text_) return;
    text_ = std::move(bbcode);
    restyle();
}

void RichTextLabel::append_text(const std::string& bbcode) {
    if (bbcode.empty()) return;
    // The whole text is parsed again, so a piece may continue or close a tag begun in an earlier
    // one.
    text_ += bbcode;
    restyle();
}

void RichTextLabel::clear() { set_text({}); }

void RichTextLabel::set_visible_characters(int n) {
    n = n < 0 ? -1 : n;
    if (n == visible_characters_) return;
    visible_characters_ = n;
    update();
}

void RichTextLabel::set_fit_content_height(bool on) {
    if (fit_content_height_ == on) return;
    fit_content_height_ = on;
    update();
}

const RichTextLabel::Markup& RichTextLabel::markup() const {
    if (markup_dirty_) {
        markup_ = parse(text_, style_);
        markup_dirty_ = false;
        // The layout was built from the old paragraphs, so it has to follow.
        layout_dirty_ = true;
    }
    return markup_;
}

const TextLayout& RichTextLabel::layout() const {
    // Must come before the test below, because markup() may set layout_dirty_.
    const Markup& m = markup();
    double width = std::floor(assigned_size().x);
    if (layout_dirty_ || width != layout_width_) {
        layout_ = TextLayout(m.paragraphs, width, style_, line_spacing_);
        layout_width_ = width;
        layout_dirty_ = false;
    }
    return layout_;
}

Vec2 RichTextLabel::_minimum_size() const {
    // Asks for no room at all unless fitting is on. With it on, only the height is asked for,
    // since the text wraps to whatever width it gets.
    if (!fit_content_height_) return {};
    return {0, std::ceil(layout().size().y)};
}

void RichTextLabel::_draw(Renderer& renderer) {
    Control::_draw(renderer);
    const TextLayout& l = layout();
    Rect2 box = global_rect();
    TextDrawOptions o;
    o.modulate = final_modulate();
    o.visible_characters = visible_characters_;
    o.shadow = shadow_;
    o.scale = global_scale();
    if (clip_text_) renderer.push_clip(box);
    l.draw(renderer, box.position, size().x, o);
    if (clip_text_) renderer.pop_clip();
}

}  // namespace qm
