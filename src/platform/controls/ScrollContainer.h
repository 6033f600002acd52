#pragma once
// A window onto content taller than itself: its child controls are laid out
// at its width (and at least its height) and shifted up by the scroll
// offset, and nothing they draw or take from the pointer leaks outside it.
// The wheel scrolls it, also over the buttons inside; a thin scrollbar in a
// gutter on the right shows where the view is and can be dragged.
#include "platform/controls/Control.h"

namespace qm {

class ScrollContainer : public Control {
public:
    explicit ScrollContainer(std::string name = "ScrollContainer");

    double scroll_vertical() const { return scroll_; }
    void set_scroll_vertical(double y);
    void scroll_to(double y) { set_scroll_vertical(y); }
    // Goes to the end; content added before the next layout is included.
    void scroll_to_bottom();
    double max_scroll() const;
    // Scrolls just enough to bring a descendant into view.
    void ensure_control_visible(Control* control);
    double scroll_step() const { return scroll_step_; }
    void set_scroll_step(double px) { scroll_step_ = px; }
    const TextBoxLook& look() const { return look_; }
    void set_look(const TextBoxLook& look);

    bool clips_children() const override { return true; }
    Rect2 clip_rect() const override { return global_rect(); }
    void _draw(Renderer& renderer) override;

protected:
    Vec2 _minimum_size() const override;
    void _layout_children() override;
    void _gui_input(InputEvent& event) override;

private:
    double content_height() const;
    bool overflows() const;
    double gutter() const;
    Rect2 thumb_rect() const;

    double scroll_ = 0;
    double scroll_step_ = 80;
    bool to_bottom_ = false;
    bool dragging_ = false;
    double drag_offset_ = 0;
    TextBoxLook look_ = theme::text_box();
};

}  // namespace qm
