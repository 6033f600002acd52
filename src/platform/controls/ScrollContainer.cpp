/*
 * Scrolls child controls by placing them at a negative vertical offset. scroll_ is the shared
 * state: the wheel, thumb drags and the public calls set it through set_scroll_vertical(), and
 * _layout_children() clamps it again and positions the children with it. The range follows from
 * the children's minimum heights, which may depend on the width they were last given. to_bottom_
 * keeps the view pinned to the end through layouts until the next draw.
 */
#include "platform/controls/ScrollContainer.h"

#include <algorithm>
#include <cmath>

#include "platform/draw/Renderer.h"

namespace qm {

namespace {
constexpr double GUTTER_GAP = 6;
constexpr double MIN_THUMB = 24;
}  // namespace

ScrollContainer::ScrollContainer(std::string name) : Control(std::move(name)) {}

void ScrollContainer::set_look(const TextBoxLook& look) {
    if (look_ == look) return;
    if (look_ == look) return;
    look_ = look;
    update();
}

// Takes the tallest visible child, not the sum, because the children all share one origin.
double ScrollContainer::content_height() const {
    double h = 0;
    for (std::size_t i = 0; i < child_count(); ++i)
        if (auto* c = dynamic_cast<Control*>(child(i)); c && c->visible()) h = std::max(h, c->minimum_size().y);
    return h;
}

// Half a unit of tolerance keeps rounding from bringing up a scrollbar: 200.4 in a view of 200
// doesn't count as overflow.
bool ScrollContainer::overflows() const { return content_height() > size().y + 0.5; }

double ScrollContainer::gutter() const { return overflows() ? look_.scrollbar_width + GUTTER_GAP : 0; }

double ScrollContainer::max_scroll() const { return std::max(0.0, content_height() - size().y); }

void ScrollContainer::set_scroll_vertical(double y) {
    // An explicit position cancels a pending jump to the end.
    to_bottom_ = false;
    double v = std::clamp(y, 0.0, max_scroll());
    if (v == scroll_) return;
    scroll_ = v;
    update();
}

void ScrollContainer::scroll_to_bottom() {
    to_bottom_ = true;
    set_scroll_vertical(max_scroll());
    // Set again because set_scroll_vertical() has just cleared it. Layout needs it to follow
    // content whose height isn't known yet.
    to_bottom_ = true;
    update();
}

void ScrollContainer::ensure_control_visible(Control* control) {
    if (!control || !is_ancestor_of(control)) return;
    // The rectangles read below have to reflect the current content and offset.
    update_layout();
    double scale = std::max(1e-9, global_scale().y);
    Rect2 r = control->global_rect();
    // Screen position back to content units. The child is already shifted up by scroll_, so adding
    // it gives the place in the unscrolled content.
    double top = (r.position.y - global_position().y) / scale + scroll_;
    double bottom = top + r.size.y / scale;
    // With a view of 200 scrolled to 50, a control from 300 to 340 ends below 250, so the scroll
    // becomes 140. One already in view moves nothing.
    if (top < scroll_) set_scroll_vertical(top);
    else if (bottom > scroll_ + size().y) set_scroll_vertical(bottom - size().y);
}

Vec2 ScrollContainer::_minimum_size() const {
    double w = 0;
    for (std::size_t i = 0; i < child_count(); ++i)
        if (auto* c = dynamic_cast<Control*>(child(i)); c && c->visible()) w = std::max(w, c->minimum_size().x);
    // Height 0 lets the container be made shorter than its content.
    return {w, 0};
}

void ScrollContainer::_layout_children() {
    // Twice: content that wraps learns its width in the first pass and its
    // height (and so the scroll range) in the second.
    for (int pass = 0; pass < 2; ++pass) {
        // Worked out anew in each pass, as the range may have changed once the children got their
        // width.
        if (to_bottom_) scroll_ = max_scroll();
        scroll_ = std::clamp(scroll_, 0.0, max_scroll());
        Vec2 sz = size();
        double width = std::max(0.0, sz.x - gutter());
        for (std::size_t i = 0; i < child_count(); ++i) {
            auto* c = dynamic_cast<Control*>(child(i));
            if (!c || !c->visible()) continue;
            double h = std::max(c->minimum_size().y, sz.y);
            fit_child(c, {0, -scroll_, width, h}, c->size_flags_horizontal(), SIZE_FILL);
            // Lays out the child's own content now, so the next pass measures it at this width.
            c->update_layout();
        }
    }
}

Rect2 ScrollContainer::thumb_rect() const {
    Rect2 r = global_rect();
    Vec2 s = global_scale();
    double bar = look_.scrollbar_width * s.x;
    double track_y = r.position.y + 2 * s.y, track_h = r.size.y - 4 * s.y;
    double content = content_height() * s.y;
    double view = r.size.y;
    // The thumb takes the share of the track that the view takes of the content. At scale 1, a
    // view of 200 on 800 of content has a track of 196 and a thumb of 49; scrolled to 300 of 600,
    // it sits 73.5 down the track.
    double thumb_h = std::clamp(content > 0 ? track_h * view / content : track_h, MIN_THUMB * s.y, track_h);
    double max = max_scroll();
    double t = max > 0 ? scroll_ / max : 0;
    return {r.end().x - bar - 2 * s.x, track_y + (track_h - thumb_h) * t, bar, thumb_h};
}

void ScrollContainer::_gui_input(InputEvent& e) {
    if (e.kind == InputEvent::Kind::Wheel) {
        // With nothing to scroll, the event stays unhandled.
        if (max_scroll() <= 0) return;
        set_scroll_vertical(scroll_ - e.wheel_y * scroll_step_);
        e.handled = true;
        return;
    }
    if (e.kind == InputEvent::Kind::MouseButton && e.button == SDL_BUTTON_LEFT) {
        if (!e.pressed) {
            if (dragging_) e.handled = true;
            dragging_ = false;
            return;
        }
        Rect2 r = global_rect();
        if (!overflows() || e.position.x < r.end().x - gutter() * global_scale().x) return;
        Rect2 thumb = thumb_rect();
        dragging_ = true;
        // Only the height is compared, so the whole gutter responds. On the thumb, the grabbed
        // point stays under the pointer; elsewhere, half the thumb's height centres it there.
        drag_offset_ = thumb.has_point({thumb.position.x, e.position.y}) ? e.position.y - thumb.position.y
                                                                          : thumb.size.y / 2;
        e.handled = true;
    }
    // A press that began a drag also comes through here, so clicking the track jumps at once,
    // without waiting for motion.
    if ((e.kind == InputEvent::Kind::MouseMotion || e.kind == InputEvent::Kind::MouseButton) && dragging_) {
        Rect2 r = global_rect();
        Rect2 thumb = thumb_rect();
        double track_y = r.position.y + 2 * global_scale().y;
        // The distance the thumb can travel. When it is 0 the position falls back to the top
        // instead of dividing by zero.
        double room = r.size.y - 4 * global_scale().y - thumb.size.y;
        double t = room > 0 ? (e.position.y - drag_offset_ - track_y) / room : 0;
        set_scroll_vertical(std::clamp(t, 0.0, 1.0) * max_scroll());
        e.handled = true;
    }
}

void ScrollContainer::_draw(Renderer& renderer) {
    Control::_draw(renderer);
    // The pin ends once a frame is drawn, so content added later doesn't pull the view down.
    to_bottom_ = false;
    if (!overflows()) return;
    Rect2 r = global_rect();
    Color m = final_modulate();
    Vec2 s = global_scale();
    double bar = look_.scrollbar_width * s.x;
    Rect2 track{r.end().x - bar - 2 * s.x, r.position.y + 2 * s.y, bar, r.size.y - 4 * s.y};
    draw_box(renderer, track, {look_.scrollbar_track, {0, 0, 0, 0}, 0, bar / 2}, m);
    Color thumb = look_.scrollbar;
    if (dragging_) thumb.a = std::min(1.0, thumb.a * 1.8);
    draw_box(renderer, thumb_rect(), {thumb, {0, 0, 0, 0}, 0, bar / 2}, m);
}

}  // namespace qm
