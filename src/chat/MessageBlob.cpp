/*
 * Draws one chat message and works out how much room it needs. The text's opening mark sets the
 * side and colours, the preset width sets where lines wrap, and the wrapped text sets the height
 * that the container asks for. The bubble is measured anew at each draw, so it can be narrower
 * than the blob it stands in.
 */
#include "chat/MessageBlob.h"

#include <algorithm>
#include <cmath>

#include "platform/controls/RichTextLabel.h"
#include "platform/draw/TextLayout.h"
#include "ui/OfficeLook.h"

namespace qm {

namespace {
constexpr BoxStyle SENT_BUBBLE{{0.94, 0.54, 0.14, 0.96}, {1.0, 0.85, 0.54, 0.9}, 1, 18};
constexpr BoxStyle RECEIVED_BUBBLE{{0.17, 0.25, 0.40, 0.96}, {0.44, 0.56, 0.72, 0.9}, 1, 18};
constexpr int FONT_SIZE = 24;
}  // namespace

MessageBlob::MessageBlob() : Control("MessageBlob") {
    set_mouse_filter(MouseFilter::Ignore);
    set_size_flags_horizontal(SIZE_FILL);
    TEXT = add<RichTextLabel>("Text");
    TEXT->set_font_size(FONT_SIZE);
    TEXT->set_font_color(story_look::text);
    TEXT->set_fit_content_height(true);
    TEXT->set_mouse_filter(MouseFilter::Ignore);
}

void MessageBlob::set_text(const std::string& bbcode) {
    // Searching backwards from position 0 can match only at the very start, so a mark further into
    // the text does not count.
    sent_ = bbcode.rfind("[right]", 0) == 0;
    TEXT->set_font_color(sent_ ? office_look::ink : story_look::text);
    TEXT->set_text(bbcode);
    update();
}

const std::string& MessageBlob::text() const { return TEXT->text(); }

// The height follows from the width field, not from the current size, so width has to be set
// before the layout. One line counts as at least 30 high, which with 10 of padding above and below
// makes 50.
Vec2 MessageBlob::_minimum_size() const {
    // As tall as the text wrapped at the blob's width; an empty text still
    // makes a bubble one line high.
    const double inner = std::max(1.0, width - 2 * PADDING.x);
    TextStyle style{FONT_SIZE, FontStyle::Regular, Color::white()};
    RichTextLabel::Markup markup = RichTextLabel::parse(TEXT->text(), style);
    TextLayout wrapped(markup.paragraphs, inner, style);
    const double height = std::max(wrapped.size().y, FONT_SIZE * 1.25);
    return {width, std::ceil(height + 2 * PADDING.y)};
}

void MessageBlob::_layout_children() {
    TEXT->set_position(PADDING);
    // The floor of 1 keeps the wrapping width positive while the blob is still narrower than its
    // padding.
    TEXT->set_size({std::max(1.0, size().x - 2 * PADDING.x), size().y - 2 * PADDING.y});
}

Rect2 MessageBlob::bubble() const {
    // How wide the longest line is, so a short message gets a short bubble.
    double longest = 0;
    const std::string plain = TEXT->parsed_text();
    if (!plain.empty()) {
        TextStyle style{FONT_SIZE, FontStyle::Regular, Color::white()};
        TextLayout probe(TextLayout::plain(plain, style), std::max(1.0, size().x - 2 * PADDING.x), style);
        longest = probe.size().x;
    }
    // A longest line of 100 gives 100 + 36 + 4 = 140, capped at the blob's own width.
    const double width = std::min(size().x, longest + 2 * PADDING.x + 4);
    // An empty text would give only 40 and is raised to 60, enough for the rounded ends.
    const double w = std::max(width, 2 * PADDING.x + 24);
    // A sent bubble is pushed against the right edge: 140 wide in a blob of 400, it starts at 260.
    return {{sent_ ? size().x - w : 0, 0}, {w, size().y}};
}

void MessageBlob::_draw(Renderer& renderer) {
    Rect2 b = bubble();
    Vec2 s = global_scale();
    Rect2 r{global_position() + b.position * s, b.size * s};
    // The modulate is passed on to the box, so a blob made transparent by ChatBox shows no bubble
    // either.
    draw_box(renderer, r, sent_ ? SENT_BUBBLE : RECEIVED_BUBBLE, final_modulate());
}

}  // namespace qm
