/*
 * Edits a single line of text at its end and draws it with a blinking caret. Text and key events
 * change text_ through set_text(), which marks the cached layout stale, and then emit the signals.
 * Gaining or losing focus switches _process() on or off, and that method drives the blink. Drawing
 * reads the layout, the caret state and the focus.
 */
#include "platform/controls/LineEdit.h"

#include <cmath>

#include "platform/draw/Renderer.h"
#include "platform/scene/SceneTree.h"

namespace qm {

LineEdit::LineEdit(std::string name) : Control(std::move(name)) {
    set_focus_mode(FocusMode::All);
    set_process(false);
}

void LineEdit::set_text(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    dirty_ = true;
    update();
}

void LineEdit::set_placeholder(std::string text) {
    if (text == placeholder_) return;
    placeholder_ = std::move(text);
    dirty_ = true;
    update();
}

void LineEdit::set_look(const TextBoxLook& look) {
    look_ = look;
    dirty_ = true;
    update();
}

const TextLayout& LineEdit::layout() const {
    if (dirty_) {
        // Laid out in white because the real colour, dimmed for the placeholder, comes in through
        // the modulate in _draw().
        TextStyle style{look_.font_size, look_.font, Color::white()};
        const std::string& shown = text_.empty() ? placeholder_ : text_;
        layout_ = TextLayout(TextLayout::plain(shown, style), 0, style);
        dirty_ = false;
    }
    return layout_;
}

Vec2 LineEdit::_minimum_size() const {
    TextStyle style{look_.font_size, look_.font, Color::white()};
    // Measures a fixed sample instead of the content, so the field keeps its height whatever is
    // typed.
    TextLayout probe(TextLayout::plain("Ag", style), 0, style);
    return {2 * look_.padding.x + 40, std::ceil(probe.size().y + 2 * look_.padding.y)};
}

void LineEdit::_gui_input(InputEvent& e) {
    if (e.kind == InputEvent::Kind::Text && has_focus()) {
        e.handled = true;
        std::string added = e.text;
        // Cuts the input to the characters that still fit, stepping by whole characters so that
        // none is split. With a limit of 5 and "abc" in the field, typing "xyz" leaves room for 2
        // and adds "xy".
        if (max_length_ > 0) {
            int room = max_length_ - TextLayout::utf8_length(text_);
            std::size_t cut = 0;
            for (int i = 0; i < room && cut < added.size(); ++i) cut = TextLayout::utf8_next(added, cut);
            added.resize(room > 0 ? cut : 0);
        }
        // A full field still consumes the event, but emits no text_changed.
        if (added.empty()) return;
        set_text(text_ + added);
        caret_on_ = true;
        caret_time_ = 0;
        text_changed.emit(text_);
        return;
    }
    if (e.kind != InputEvent::Kind::Key || !e.pressed || !has_focus()) return;
    if (e.key == SDLK_BACKSPACE) {
        e.handled = true;
        if (text_.empty()) return;
        // Back to the start of the last character, past its continuation bytes.
        std::size_t end = text_.size() - 1;
        while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) --end;
        // For "a" followed by a two-byte character, end starts at 2, steps back to the lead byte
        // at 1, and "a" remains.
        set_text(text_.substr(0, end));
        text_changed.emit(text_);
    } else if (e.key == SDLK_RETURN || e.key == SDLK_KP_ENTER) {
        e.handled = true;
        text_entered.emit(text_);
    }
}

void LineEdit::_state_changed() {
    // The caret blinks only while the field has the focus, so a field
    // nobody types into asks for no frames.
    set_process(has_focus());
    // Restarts the blink with the caret showing, so it is visible as soon as focus arrives.
    caret_on_ = true;
    caret_time_ = 0;
    update();
}

void LineEdit::_process(double delta) {
    if (!has_focus()) {
        set_process(false);
        return;
    }
    caret_time_ += delta;
    if (caret_time_ >= CARET_PERIOD / 2) {
        // Subtracting keeps the overshoot: a flip at 0.6 s carries 0.1 s over, and the next wake
        // is asked for in 0.4 s.
        caret_time_ -= CARET_PERIOD / 2;
        caret_on_ = !caret_on_;
        update();
    }
    if (SceneTree* t = tree()) t->wake_in(CARET_PERIOD / 2 - caret_time_);
}

void LineEdit::_draw(Renderer& renderer) {
    Rect2 r = global_rect();
    Vec2 s = global_scale();
    Color m = final_modulate();
    // A copy, so the focus border never gets into look_.
    BoxStyle panel = look_.panel;
    if (has_focus()) panel.border = theme::accent;
    draw_box(renderer, r, panel, m);
    Rect2 inner{r.position + look_.padding * s, (size() - look_.padding * 2.0) * s};
    const TextLayout& l = layout();
    double width = l.size().x * s.x;
    // Keep the end of a long text in view.
    double shift = text_.empty() ? 0 : std::max(0.0, width - inner.size.x + 6 * s.x);
    // The 6 spare units leave room for the caret. With an inner width of 100 and a text of 120 at
    // scale 1, the shift is 26: the text ends at 94 and the caret covers 96 to 98.
    Vec2 at{inner.position.x - shift, inner.position.y + (inner.size.y - l.size().y * s.y) / 2};
    renderer.push_clip(inner);
    TextDrawOptions o;
    o.modulate = m * (text_.empty() ? theme::text_dim : look_.font_color);
    o.scale = s;
    if (!text_.empty() || !placeholder_.empty()) l.draw(renderer, at, l.size().x, o);
    if (has_focus() && caret_on_) {
        double x = text_.empty() ? inner.position.x : at.x + width + 2 * s.x;
        renderer.fill_rect(Rect2(x, inner.position.y + 2 * s.y, 2 * s.x, inner.size.y - 4 * s.y), m * theme::accent);
    }
    renderer.pop_clip();
}

}  // namespace qm
