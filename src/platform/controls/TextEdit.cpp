/*
 * Splits a string at its line breaks into rows of laid-out text, draws the rows that overlap the
 * view, and scrolls them by wheel or thumb. Setters only mark the layout stale; relayout()
 * rebuilds rows_, content_height_ and cache_ when max_scroll() or _draw() next needs them, which
 * is why those fields are mutable. scroll_ and the row positions are in the control's own unscaled
 * units, while thumb_rect() and the pointer are in canvas coordinates, so input handling converts
 * between the two.
 */
#include "platform/controls/TextEdit.h"

#include <algorithm>
#include <cmath>

#include "platform/draw/Renderer.h"

namespace qm {

namespace {
// Separates the text from the scrollbar, and also sets how far left of the thumb a press still
// counts as on the bar.
constexpr double GUTTER_GAP = 6;
constexpr double MIN_THUMB = 24;
}  // namespace

TextEdit::TextEdit(std::string name) : Control(std::move(name)) {}

void TextEdit::set_text(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    dirty_ = true;
    update();
}

void TextEdit::append_text(const std::string& text) {
    if (text.empty()) return;
    text_ += text;
    dirty_ = true;
    update();
}

int TextEdit::get_line_count() const { return static_cast<int>(std::count(text_.begin(), text_.end(), '\n')) + 1; }

void TextEdit::set_wrap_enabled(bool on) {
    if (wrap_ == on) return;
    wrap_ = on;
    // Layouts are cached by line text alone, so whatever else shapes them (wrap, font, colour) has
    // to empty the cache when it changes.
    cache_.clear();
    dirty_ = true;
    update();
}

void TextEdit::set_look(const TextBoxLook& look) {
    if (look_ == look) return;
    look_ = look;
    cache_.clear();
    dirty_ = true;
    update();
}

void TextEdit::set_font_size(int size) {
    if (look_.font_size == size) return;
    look_.font_size = size;
    cache_.clear();
    dirty_ = true;
    update();
}

double TextEdit::text_width() const {
    // The scrollbar's room is taken off even when no bar is drawn, so the wrap width never depends
    // on how tall the content turns out.
    return std::max(0.0, size().x - 2 * look_.padding.x - look_.scrollbar_width - GUTTER_GAP);
}

double TextEdit::view_height() const { return std::max(0.0, size().y - 2 * look_.padding.y); }

void TextEdit::relayout() const {
    // Rounding down means a resize by a fraction of a unit need not lay everything out again.
    // Without wrapping the width is a constant 0, so resizing leaves the layout alone.
    double width = wrap_ ? std::floor(text_width()) : 0;
    if (!dirty_ && width == laid_width_) return;
    if (width != laid_width_) cache_.clear();
    TextStyle style{look_.font_size, look_.font, look_.font_color};
    // Collects the layouts of the lines present now and then replaces cache_, so layouts of
    // removed lines are let go. Looking here first also lets repeated lines share one layout.
    std::unordered_map<std::string, std::shared_ptr<const TextLayout>> kept;
    rows_.clear();
    double y = 0;
    std::size_t start = 0;
    while (true) {
        std::size_t nl = text_.find('\n', start);
        std::string line = text_.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        std::shared_ptr<const TextLayout> layout;
        if (auto it = kept.find(line); it != kept.end()) layout = it->second;
        else if (auto old = cache_.find(line); old != cache_.end()) layout = old->second;
        else layout = std::make_shared<const TextLayout>(TextLayout::plain(line, style), width, style);
        kept[line] = layout;
        rows_.push_back({layout, y});
        y += layout->size().y;
        // The piece after the last break is a row too: "a\n" gives "a" and an empty row, and empty
        // text gives one row, matching get_line_count().
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    cache_ = std::move(kept);
    content_height_ = y;
    laid_width_ = width;
    dirty_ = false;
}

double TextEdit::max_scroll() const {
    relayout();
    return std::max(0.0, content_height_ - view_height());
}

void TextEdit::set_scroll(double y) {
    // An explicit scroll cancels a pending jump to the bottom, even when the offset itself does
    // not change.
    to_bottom_ = false;
    double v = std::clamp(y, 0.0, max_scroll());
    if (v == scroll_) return;
    scroll_ = v;
    update();
}

void TextEdit::scroll_to_last_line() {
    set_scroll(max_scroll());
    // Must come after set_scroll(), which clears the flag. _draw() then repeats the jump against
    // the text as it stands by that time.
    to_bottom_ = true;
    update();
}

Vec2 TextEdit::_minimum_size() const {
    return {2 * look_.padding.x + 40, 2 * look_.padding.y + FontCache::line_height(look_.font_size, look_.font)};
}

Rect2 TextEdit::thumb_rect() const {
    Rect2 r = global_rect();
    Vec2 s = global_scale();
    double bar = look_.scrollbar_width * s.x;
    double track_y = r.position.y + look_.padding.y * s.y, track_h = view_height() * s.y;
    double thumb_h = track_h;
    // The thumb takes the share of the track that the view takes of the content: at scale 1, a
    // view of 200 over content of 1000 gives 40, while over 5000 the computed 8 is raised to
    // MIN_THUMB.
    if (content_height_ > 0) thumb_h = std::clamp(track_h * view_height() / content_height_, MIN_THUMB * s.y, track_h);
    double max = max_scroll();
    double t = max > 0 ? scroll_ / max : 0;
    return {r.end().x - bar - 4 * s.x, track_y + (track_h - thumb_h) * t, bar, thumb_h};
}

void TextEdit::_gui_input(InputEvent& e) {
    if (e.kind == InputEvent::Kind::Wheel) {
        // With nothing to scroll, the wheel event is left unhandled.
        if (max_scroll() <= 0) return;
        double step = FontCache::line_height(look_.font_size, look_.font) * 3;
        // A positive wheel_y moves towards the top, three line heights per unit.
        set_scroll(scroll_ - e.wheel_y * step);
        e.handled = true;
        return;
    }
    if (e.kind == InputEvent::Kind::MouseButton && e.button == SDL_BUTTON_LEFT) {
        if (!e.pressed) {
            dragging_ = false;
            return;
        }
        Rect2 thumb = thumb_rect();
        if (max_scroll() <= 0 || e.position.x < thumb.position.x - GUTTER_GAP) return;
        dragging_ = true;
        // A press level with the thumb keeps the grabbed spot under the pointer; one elsewhere on
        // the track centres the thumb on the pointer. The press then falls through to the drag
        // code below, so the view moves at once.
        drag_offset_ = thumb.has_point({thumb.position.x, e.position.y}) ? e.position.y - thumb.position.y
                                                                          : thumb.size.y / 2;
    }
    if ((e.kind == InputEvent::Kind::MouseMotion || e.kind == InputEvent::Kind::MouseButton) && dragging_) {
        Rect2 thumb = thumb_rect();
        double track_y = global_rect().position.y + look_.padding.y * global_scale().y;
        double room = view_height() * global_scale().y - thumb.size.y;
        // Inverts the placement in thumb_rect(). With a track of 200 and a thumb of 40, room is
        // 160; a pointer 80 below the track's top with an offset of 20 gives t = 0.375, which is a
        // scroll of 300 when the maximum is 800.
        double t = room > 0 ? (e.position.y - drag_offset_ - track_y) / room : 0;
        set_scroll(std::clamp(t, 0.0, 1.0) * max_scroll());
        e.handled = true;
    }
}

void TextEdit::_draw(Renderer& renderer) {
    Control::_draw(renderer);
    relayout();
    if (to_bottom_) {
        scroll_ = max_scroll();
        to_bottom_ = false;
    }
    // The text may have shrunk or the box grown since the offset was set, so it is brought back
    // into range before use.
    scroll_ = std::clamp(scroll_, 0.0, max_scroll());
    Rect2 r = global_rect();
    Vec2 s = global_scale();
    Color m = final_modulate();
    draw_box(renderer, r, look_.panel, m);
    Rect2 inner{r.position + look_.padding * s, Vec2{size().x - 2 * look_.padding.x, view_height()} * s};
    renderer.push_clip(inner);
    double view = view_height();
    // Finds the first row starting below the scroll offset, then steps back to the one that covers
    // it: with rows at 0, 20 and 40 and an offset of 30, the search lands on 40 and drawing starts
    // at 20.
    auto first = std::upper_bound(rows_.begin(), rows_.end(), scroll_,
                                  [](double y, const Row& row) { return y < row.y; });
    if (first != rows_.begin()) --first;
    TextDrawOptions o;
    o.modulate = m;
    o.scale = s;
    for (auto it = first; it != rows_.end() && it->y < scroll_ + view; ++it)
        it->layout->draw(renderer, inner.position + Vec2{0, it->y - scroll_} * s, text_width(), o);
    renderer.pop_clip();
    // Content up to half a unit taller than the view gets no scrollbar.
    if (content_height_ > view + 0.5) {
        Rect2 thumb = thumb_rect();
        Rect2 track{thumb.position.x, r.position.y + look_.padding.y * s.y, thumb.size.x, view * s.y};
        draw_box(renderer, track, {look_.scrollbar_track, {0, 0, 0, 0}, 0, thumb.size.x / 2}, m);
        draw_box(renderer, thumb, {look_.scrollbar, {0, 0, 0, 0}, 0, thumb.size.x / 2}, m);
    }
}

}  // namespace qm
