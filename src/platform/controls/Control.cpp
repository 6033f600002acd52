/*
 * Gives scene items a rectangle, a minimum size, keyboard focus and box drawing. A container reads
 * its children's minimum sizes and hands each a cell through fit_child, which sets position and
 * size. layout_tree runs this from the top down, and _draw runs it again for the control being
 * drawn. Focus is held by the tree's Gui, so a control outside a tree has none.
 */
#include "platform/controls/Control.h"

#include <algorithm>
#include <cmath>

#include "platform/draw/BoxCache.h"
#include "platform/controls/Gui.h"
#include "platform/draw/Renderer.h"
#include "platform/scene/SceneTree.h"

namespace qm {

Control::Control(std::string name) : CanvasItem(std::move(name)) {}

Control::~Control() = default;

Vec2 Control::size() const {
    // size_ keeps what was asked for even when it is below the minimum, so the control shrinks
    // back once its content does.
    Vec2 m = minimum_size();
    return {std::max(size_.x, m.x), std::max(size_.y, m.y)};
}

void Control::set_size(Vec2 s) {
    s = {std::max(0.0, s.x), std::max(0.0, s.y)};
    // Compares the stored request, not size(), so resized stays silent when only the minimum
    // grows.
    if (s == size_) return;
    size_ = s;
    update();
    resized.emit();
}

void Control::set_rect(Rect2 r) {
    // Position first, so a listener to resized finds the control already moved.
    if (r.position != position()) set_position(r.position);
    set_size(r.size);
}

Rect2 Control::global_rect() const { return {global_position(), size() * global_scale()}; }

Vec2 Control::minimum_size() const {
    Vec2 content = _minimum_size();
    return {std::max(content.x, custom_minimum_size_.x), std::max(content.y, custom_minimum_size_.y)};
}

void Control::set_custom_minimum_size(Vec2 s) {
    if (custom_minimum_size_ == s) return;
    custom_minimum_size_ = s;
    update();
}

bool Control::has_point(Vec2 p) const { return global_rect().has_point(p); }

void Control::set_size_flags_horizontal(int flags) {
    if (size_flags_h_ == flags) return;
    size_flags_h_ = flags;
    update();
}

void Control::set_size_flags_vertical(int flags) {
    if (size_flags_v_ == flags) return;
    size_flags_v_ = flags;
    update();
}

void Control::set_stretch_ratio(double r) {
    r = std::max(0.0, r);
    if (stretch_ratio_ == r) return;
    stretch_ratio_ = r;
    update();
}

void Control::update_layout() { _layout_children(); }

void Control::layout_tree(Node* from) {
    if (!from) return;
    if (auto* item = dynamic_cast<CanvasItem*>(from); item && !item->visible()) return;
    if (auto* layer = dynamic_cast<CanvasLayer*>(from); layer && !layer->visible()) return;
    // Parents before children: a child's own layout depends on the size its parent gives it.
    if (auto* c = dynamic_cast<Control*>(from)) c->update_layout();
    for (std::size_t i = 0; i < from->child_count(); ++i) layout_tree(from->child(i));
}

void Control::_draw(Renderer& /*renderer*/) { update_layout(); }

void Control::set_focus_mode(FocusMode m) {
    focus_mode_ = m;
    if (m == FocusMode::None) release_focus();
}

void Control::grab_focus() {
    if (focus_mode_ == FocusMode::None || !tree()) return;
    if (Gui* gui = Gui::of(tree())) gui->set_focus(this, true);
}

void Control::release_focus() {
    if (!tree()) return;
    if (Gui* gui = Gui::of(tree())) gui->release_focus(this);
}

bool Control::has_focus() const {
    Gui* gui = tree() ? Gui::of(tree()) : nullptr;
    return gui && gui->focus_owner() == this;
}

bool Control::has_visible_focus() const {
    Gui* gui = tree() ? Gui::of(tree()) : nullptr;
    return gui && gui->focus_owner() == this && gui->focus_visible();
}

bool Control::can_take_focus() const {
    return focus_mode_ != FocusMode::None && !is_disabled() && is_visible_in_tree();
}

void Control::fit_child(Control* child, Rect2 cell) {
    fit_child(child, cell, child->size_flags_h_, child->size_flags_v_);
}

void Control::fit_child(Control* child, Rect2 cell, int flags_h, int flags_v) {
    Vec2 min = child->minimum_size();
    // Fill is tested first and wins over the shrink flags. Otherwise the child takes its minimum,
    // at most the cell: needing 41 of 100, it starts at 29 when centred, at 59 at the end and at 0
    // with neither shrink flag.
    auto axis = [](int flags, double start, double length, double need, double* pos, double* len) {
        if (flags & SIZE_FILL) {
            *pos = start;
            *len = length;
        } else {
            *len = std::min(need, length);
            *pos = start;
            if (flags & SIZE_SHRINK_CENTER) *pos = start + std::floor((length - *len) / 2);
            else if (flags & SIZE_SHRINK_END) *pos = start + length - *len;
        }
    };
    Rect2 r;
    axis(flags_h, cell.position.x, cell.size.x, min.x, &r.position.x, &r.size.x);
    axis(flags_v, cell.position.y, cell.size.y, min.y, &r.position.y, &r.size.y);
    // In a cell below the minimum the cut length is stored, yet size() still reports the minimum,
    // so the child reaches past the cell.
    child->set_rect(r);
}

namespace {

}  // namespace

namespace {

}  // namespace

void Control::draw_box(Renderer& renderer, Rect2 r, const BoxStyle& style, Color modulate, bool screens) {
    // Rounds the edges, not the width, so boxes that share an edge neither gap nor overlap: x 10.4
    // and width 20.4 give 10 to 31.
    double x0 = std::round(r.position.x), y0 = std::round(r.position.y);
    double x1 = std::round(r.position.x + r.size.x), y1 = std::round(r.position.y + r.size.y);
    double w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return;
    Color bg = style.background * modulate;
    Color bc = style.border * modulate;
    Color tint{modulate.r, modulate.g, modulate.b, 1};
    bool plain = style.corner_radius <= 0 && (bc.a <= 0 || style.border_width <= 0) &&
                 (style.shadow.a <= 0 || style.shadow_offset <= 0);
    // A plain rectangle, or a huge one, is cheaper filled directly.
    if (plain || w * h > 1920.0 * 540.0) {
        if (style.shadow.a > 0 && style.shadow_offset > 0)
            renderer.fill_rect({x0, y1, w, std::round(style.shadow_offset)}, style.shadow * modulate);
        box_shape::box_spans(w, h, style, bg, bc, [&](double x, double y, double fw, double fh, Color c) {
            renderer.fill_rect({x0 + x, y0 + y, fw, fh}, c);
        });
        return;
    }
    // The cached picture holds the look at full opacity, made at the
    // output's scale; the tint and the alpha of the moment are applied when
    // it is drawn, so a fade makes no new pictures.
    double s = renderer.scale();
    SDL_Rect px = renderer.to_output_rounded({x0, y0, w, h});
    if (px.w <= 0 || px.h <= 0) return;
    // px is in output pixels, so the style's lengths must be too: at scale 1.5 a radius of 8
    // becomes 12.
    BoxStyle scaled = style;
    scaled.border_width *= s;
    scaled.corner_radius *= s;
    scaled.shadow_offset *= s;
    int drawn_h = 0;
    SDL_Texture* t = renderer.boxes().get(scaled, px.w, px.h, style.background, style.border, &drawn_h);
    if (!t) return;
    // Inside its rounded corners an opaque box hides what lies under it.
    bool solid = bg.a8() == 255 && (bc.a <= 0 || style.border_width <= 0 || bc.a8() == 255);
    // A scaled radius of 7.5 gives 9, so a box of 200 by 60 covers 182 by 42. One too small for
    // that keeps the empty cover.
    int inset = static_cast<int>(std::ceil(scaled.corner_radius)) + 1;
    SDL_Rect cover{0, 0, 0, 0};
    if (solid && px.w > 2 * inset && px.h > 2 * inset) cover = {inset, inset, px.w - 2 * inset, px.h - 2 * inset};
    // Rain need not show through a panel it would barely show through.
    constexpr double SCREENING = 0.85;
    SDL_Rect screen{0, 0, 0, 0};
    // With screens set the area is the whole drawn picture, whatever the alpha.
    if (screens) screen = {0, 0, px.w, drawn_h};
    else if (bg.a >= SCREENING) screen = {0, 0, px.w, px.h};
    renderer.draw_texture_at_scale(t, SDL_Rect{0, 0, px.w, drawn_h}, {x0, y0}, tint * Color{1, 1, 1, modulate.a},
                                   {1, 1}, cover, screen);
}

void Control::draw_ring(Renderer& renderer, Rect2 r, Color c, double width, double radius, double gap) {
    // Width 2 and gap 3 grow the rectangle by 5 on each side. The radius grows by the same 5,
    // which keeps the ring's corners concentric with the box's.
    double grow = gap + width;
    Rect2 outer{r.position - Vec2{grow, grow}, r.size + Vec2{2 * grow, 2 * grow}};
    // White leaves c as it is, so callers must already have put any fade into its alpha.
    draw_box(renderer, outer, {{0, 0, 0, 0}, c, width, radius + grow}, Color::white());
}

void Control::draw_focus_ring_if_needed(Renderer& renderer, double radius) {
    if (!has_visible_focus()) return;
    Color c = theme::accent;
    // Takes over only the alpha, so the ring fades with the control but keeps the accent colour
    // under a tint.
    c.a *= final_modulate().a;
    draw_ring(renderer, global_rect(), c, 2, radius, 3);
}

Signal<Control*>& Control::focus_announced() {
    // One signal shared by all controls, created at the first call; the pointer it carries tells
    // which control is meant.
    static Signal<Control*> signal;
    return signal;
}

Signal<Control*>& Control::value_announced() {
    static Signal<Control*> signal;
    return signal;
}

}  // namespace qm
