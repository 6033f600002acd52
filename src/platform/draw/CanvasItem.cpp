/*
 * Works out an item's place, scale, tint and visibility by climbing the tree on each query; no
 * result is stored, so moving a parent needs no notice to its children. A CanvasLayer ends the
 * climb for place, scale and tint, but its own visibility still counts. Changes that affect the
 * picture ask the SceneTree for a redraw, and outside a tree they are merely stored.
 */
#include "platform/draw/CanvasItem.h"

#include <algorithm>

#include "platform/scene/SceneTree.h"

namespace qm {

const CanvasItem* CanvasItem::canvas_parent() const {
    // Nodes that are neither items nor layers are skipped, so an item below a plain node still
    // follows the item above it.
    for (Node* p = parent(); p; p = p->parent()) {
        if (dynamic_cast<CanvasLayer*>(p)) return nullptr;
        if (auto* c = dynamic_cast<CanvasItem*>(p)) return c;
    }
    return nullptr;
}

void CanvasItem::set_visible(bool v) {
    if (visible_ == v) return;
    visible_ = v;
    update();
    // Reports this item's own flag only; items below it emit nothing when an ancestor is hidden.
    visibility_changed.emit();
}

bool CanvasItem::is_visible_in_tree() const {
    // Climbs all ancestors instead of using canvas_parent(), which would stop at a layer and miss
    // hidden nodes above it.
    for (const Node* n = this; n; n = n->parent()) {
        if (auto* c = dynamic_cast<const CanvasItem*>(n); c && !c->visible_) return false;
        if (auto* l = dynamic_cast<const CanvasLayer*>(n); l && !l->visible()) return false;
    }
    return is_inside_tree();
}

Vec2 CanvasItem::global_position() const {
    const CanvasItem* p = canvas_parent();
    if (!p) return position_;
    // The parent's scale stretches the offset: a parent at (100, 50) with scale 2 puts a child at
    // (10, 5) on (120, 60).
    return p->global_position() + position_ * p->global_scale();
}

void CanvasItem::set_global_position(Vec2 g) {
    const CanvasItem* p = canvas_parent();
    if (!p) {
        set_position(g);
        return;
    }
    Vec2 ps = p->global_scale();
    Vec2 local = g - p->global_position();
    // An axis with zero scale cannot be inverted, so its local position becomes 0.
    set_position({ps.x != 0 ? local.x / ps.x : 0, ps.y != 0 ? local.y / ps.y : 0});
}

Vec2 CanvasItem::global_scale() const {
    const CanvasItem* p = canvas_parent();
    return p ? p->global_scale() * scale_ : scale_;
}

Color CanvasItem::final_modulate() const {
    Color c = modulate_ * self_modulate_;
    // Ancestors pass on modulate_ alone; their self_modulate_ stays with their own drawing.
    for (const CanvasItem* p = canvas_parent(); p; p = p->canvas_parent()) c = c * p->modulate_;
    return c;
}

std::vector<Node*> CanvasItem::children_in_draw_order(Node* n) {
    std::vector<Node*> kids;
    kids.reserve(n->child_count());
    for (std::size_t i = 0; i < n->child_count(); ++i) kids.push_back(n->child(i));
    // The sort must be stable so that equal z keeps tree order. Nodes that are not canvas items
    // count as z 0.
    std::stable_sort(kids.begin(), kids.end(), [](Node* a, Node* b) {
        auto* ca = dynamic_cast<CanvasItem*>(a);
        auto* cb = dynamic_cast<CanvasItem*>(b);
        return (ca ? ca->z_index() : 0) < (cb ? cb->z_index() : 0);
    });
    return kids;
}

void CanvasLayer::set_layer(int layer) {
    if (layer_ == layer) return;
    layer_ = layer;
    if (SceneTree* t = tree()) t->request_redraw();
}

void CanvasLayer::set_visible(bool v) {
    // What the layer holds appears or goes: the picture changes.
    if (visible_ == v) return;
    visible_ = v;
    if (SceneTree* t = tree()) t->request_redraw();
}

void CanvasItem::update() {
    if (SceneTree* t = tree()) t->request_redraw();
}

}  // namespace qm
