#pragma once
// A node that draws on the 1920×1080 canvas. Position and scale are relative
// to the nearest canvas-item ancestor; modulate tints this item and all it
// holds, self_modulate only its own drawing. Hidden items hide their subtree.
#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/Node.h"

namespace qm {

class Renderer;

class CanvasItem : public Node {
public:
    explicit CanvasItem(std::string name = "CanvasItem") : Node(std::move(name)) {}

    Vec2 position() const { return position_; }
    void set_position(Vec2 p) {
        if (position_ == p) return;
        position_ = p;
        update();
    }
    Vec2 scale() const { return scale_; }
    void set_scale(Vec2 s) {
        if (scale_ == s) return;
        scale_ = s;
        update();
    }

    bool visible() const { return visible_; }
    void set_visible(bool v);
    void show() { set_visible(true); }
    void hide() { set_visible(false); }
    bool is_visible_in_tree() const;

    Color modulate() const { return modulate_; }
    void set_modulate(Color c) {
        if (modulate_ == c) return;
        modulate_ = c;
        update();
    }
    Color self_modulate() const { return self_modulate_; }
    void set_self_modulate(Color c) {
        if (self_modulate_ == c) return;
        self_modulate_ = c;
        update();
    }

    // Drawn later within its layer than siblings with a lower z.
    int z_index() const { return z_index_; }
    void set_z_index(int z) {
        if (z_index_ == z) return;
        z_index_ = z;
        update();
    }

    // Which lights of a scene reach this item, one bit a light layer. The
    // office lights figures by hand, so a client's body opts out with 0.
    int light_mask() const { return light_mask_; }
    void set_light_mask(int mask) { light_mask_ = mask; }

    // Where this item's origin lands on the canvas, and its total scale.
    Vec2 global_position() const;
    void set_global_position(Vec2 p);
    Vec2 global_scale() const;
    // The tint the item is drawn with: ancestors' modulate × own × self.
    Color final_modulate() const;

    // Asks the tree to redraw the next frame. Setters call it only when the
    // value changed: a screen at rest must draw nothing.
    void update();

    // Draws this item only (children are drawn by the renderer's walk), in
    // canvas coordinates: global_position() and global_scale() place it.
    virtual void _draw(Renderer& /*renderer*/) {}

    // Items that clip what their children draw (scrolling areas) say so here.
    virtual bool clips_children() const { return false; }
    virtual Rect2 clip_rect() const { return {}; }

    Signal<> visibility_changed;

    // The children of a node in the order they are drawn: tree order,
    // stable-sorted by z index. Hit-testing walks the same order backwards,
    // so "topmost" always means "drawn last".
    static std::vector<Node*> children_in_draw_order(Node* node);

private:
    const CanvasItem* canvas_parent() const;

    Vec2 position_;
    Vec2 scale_{1, 1};
    bool visible_ = true;
    Color modulate_;
    Color self_modulate_;
    int z_index_ = 0;
    int light_mask_ = 1;
};

// Draws its subtree above (or below) the ordinary screen: overlays,
// notifications and fades sit on layers with a higher number.
class CanvasLayer : public Node {
public:
    explicit CanvasLayer(std::string name = "CanvasLayer", int layer = 1) : Node(std::move(name)), layer_(layer) {}
    int layer() const { return layer_; }
    void set_layer(int layer);
    bool visible() const { return visible_; }
    void set_visible(bool v);

private:
    int layer_;
    bool visible_ = true;
};

}  // namespace qm
