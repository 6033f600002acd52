/*
 * A horizontal slider whose value is set by dragging, by the arrow keys or from code. The setters
 * lead to apply(), which snaps the value to the steps and range, and signals only a real change.
 * value_at() turns a pointer position into a value and _draw() does the reverse through ratio();
 * both leave half a grabber free at each end, and must agree on that for the grabber to stay under
 * the pointer.
 */
#include "platform/controls/HSlider.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/draw/Renderer.h"

namespace qm {

HSlider::HSlider(std::string name) : Control(std::move(name)) { set_focus_mode(FocusMode::All); }

double HSlider::snapped(double v) const {
    if (!std::isfinite(v)) v = min_;
    if (step_ > 0) {
        // Steps count from the minimum, not from zero: with minimum 1 and step 2, 4.5 becomes 1 +
        // 2 * 2 = 5.
        v = min_ + std::round((v - min_) / step_) * step_;
        // Keep steps like 0.1 from drifting into 0.30000000000000004.
        double scale = std::pow(10.0, std::max(0.0, std::ceil(-std::log10(step_)) + 6));
        // For step 0.1 the scale is 10 to the 7th, so the value is rounded to seven decimals.
        v = std::round(v * scale) / scale;
    }
    // Clamped last, so a maximum off the steps can be reached: in 0 to 10 with step 4, 10 snaps to
    // 12 and comes back to 10.
    return std::clamp(v, min_, std::max(min_, max_));
}

void HSlider::apply(double v, bool emit) {
    v = snapped(v);
    // Compared after snapping, so dragging within one step emits nothing.
    if (v == value_) return;
    value_ = v;
    update();
    if (!emit) return;
    // A value_changed listener may free the slider, so the token is checked before it is used
    // again.
    auto alive = lifetime_token();
    value_changed.emit(value_);
    if (!alive.expired() && has_visible_focus()) value_announced().emit(this);
}

void HSlider::set_value(double v) { apply(v, true); }
void HSlider::set_value_no_signal(double v) { apply(v, false); }

void HSlider::set_min(double v) { set_range(v, max_, step_); }
void HSlider::set_max(double v) { set_range(min_, v, step_); }
void HSlider::set_step(double v) { set_range(min_, max_, v); }

void HSlider::set_range(double min, double max, double step) {
    min_ = min;
    max_ = std::max(min, max);
    step_ = std::max(0.0, step);
    // The held value must fit the new range; moving it counts as a change.
    apply(value_, true);
    update();
}

double HSlider::ratio() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0; }

void HSlider::set_editable(bool on) {
    editable_ = on;
    // _gui_input ignores events while not editable and would miss the release, leaving the drag
    // on.
    if (!on) dragging_ = false;
    update();
}

void HSlider::set_look(const SliderLook& look) {
    if (look_ == look) return;
    if (look_ == look) return;
    look_ = look;
    update();
}

Vec2 HSlider::_minimum_size() const { return {look_.grabber_size * 4, look_.grabber_size + 8}; }

double HSlider::value_at(double canvas_x) const {
    Rect2 r = global_rect();
    double g = look_.grabber_size * global_scale().x;
    double usable = r.size.x - g;
    // With a width of 220 and a grabber of 20, a point 60 from the left gives (60 - 10) / 200 =
    // 0.25. A slider no wider than its grabber gives the minimum.
    double t = usable > 0 ? (canvas_x - r.position.x - g / 2) / usable : 0;
    return min_ + std::clamp(t, 0.0, 1.0) * (max_ - min_);
}

void HSlider::_gui_input(InputEvent& e) {
    if (!editable_) return;
    if (e.kind == InputEvent::Kind::MouseButton && e.button == SDL_BUTTON_LEFT) {
        e.handled = true;
        dragging_ = e.pressed;
        if (e.pressed) set_value(value_at(e.position.x));
        update();
        return;
    }
    if (e.kind == InputEvent::Kind::MouseMotion && dragging_) {
        e.handled = true;
        set_value(value_at(e.position.x));
        return;
    }
    if (e.kind == InputEvent::Kind::Key && e.pressed && (e.key == SDLK_LEFT || e.key == SDLK_RIGHT)) {
        // Without steps an arrow key moves a twentieth of the range: 5 in 0 to 100.
        double by = step_ > 0 ? step_ : (max_ - min_) / 20.0;
        e.handled = true;
        set_value(value_ + (e.key == SDLK_RIGHT ? by : -by));
    }
}

void HSlider::_draw(Renderer& renderer) {
    Control::_draw(renderer);
    Rect2 r = global_rect();
    Vec2 s = global_scale();
    Color m = final_modulate();
    double g = look_.grabber_size * s.x;
    double th = look_.track_height * s.y;
    double cy = r.position.y + r.size.y / 2;
    double x0 = r.position.x + g / 2, x1 = r.end().x - g / 2;
    double gx = x0 + (x1 - x0) * ratio();
    // Half the track height is added at each end, so the rounded caps lie beyond the grabber's
    // outermost centres.
    Rect2 track{{x0 - th / 2, cy - th / 2}, {x1 - x0 + th, th}};
    draw_box(renderer, track, {look_.track, {0, 0, 0, 0}, 0, th / 2}, m);
    draw_box(renderer, {track.position, {gx - track.position.x, th}},
             {editable_ ? look_.fill : look_.fill_disabled, {0, 0, 0, 0}, 0, th / 2}, m);
    Rect2 grab{{gx - g / 2, cy - g / 2}, {g, g}};
    Color face = !editable_ ? look_.fill_disabled : (is_hovered() || dragging_) ? look_.grabber_hover : look_.grabber;
    draw_box(renderer, grab, {face, look_.grabber_border, 2, g / 2}, m);
    if (has_visible_focus()) draw_ring(renderer, grab, look_.focus_ring * Color{1, 1, 1, m.a}, 2, g / 2, 2);
}

std::string HSlider::value_text() const {
    if (value_text_) return value_text_(value_);
    char text[32];
    std::snprintf(text, sizeof text, "%g", value_);
    return text;
}

std::string HSlider::accessible_text() const {
    return accessible_name().empty() ? value_text() : accessible_name() + ", " + value_text();
}

}  // namespace qm
