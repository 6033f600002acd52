#pragma once
// The base of every interface element: a rectangle on the canvas (its
// position plus its size) that the pointer and the keyboard can reach. The
// Gui router decides which control an event is for; a control says how it
// takes pointer events (mouse_filter), whether it can hold keyboard focus
// (focus_mode), and reacts in _gui_input. Containers place their children in
// _layout_children, which runs before the control is drawn and before a hit
// test, so a layout is never a frame late. Controls are never smaller than
// their minimum size (what their content needs, or a custom minimum).
#include <string>

#include "platform/draw/CanvasItem.h"
#include "platform/input/InputEvent.h"
#include "platform/draw/Theme.h"

namespace qm {

class Renderer;
class Gui;

class Control : public CanvasItem {
public:
    // Stop: takes pointer events and stops them. Pass: takes them and lets
    // them go on to the controls below. Ignore: invisible to the pointer.
    enum class MouseFilter { Stop, Pass, Ignore };
    // Click: focus by clicking only. All: by clicking and by Tab.
    enum class FocusMode { None, Click, All };
    // How a container sizes a child along one axis.
    enum SizeFlags : int { SIZE_FILL = 1, SIZE_EXPAND = 2, SIZE_SHRINK_CENTER = 4, SIZE_SHRINK_END = 8 };

    explicit Control(std::string name = "Control");
    ~Control() override;

    // --- geometry ---
    // The size, never below minimum_size().
    Vec2 size() const;
    void set_size(Vec2 size);
    void set_rect(Rect2 rect);
    Rect2 rect() const { return {position(), size()}; }
    // The rectangle on the canvas, with scaling applied.
    Rect2 global_rect() const;
    Vec2 minimum_size() const;
    Vec2 custom_minimum_size() const { return custom_minimum_size_; }
    void set_custom_minimum_size(Vec2 size);
    // Whether a canvas point hits this control (pictures may refine this).
    virtual bool has_point(Vec2 canvas_point) const;
    Signal<> resized;

    int size_flags_horizontal() const { return size_flags_h_; }
    int size_flags_vertical() const { return size_flags_v_; }
    void set_size_flags_horizontal(int flags);
    void set_size_flags_vertical(int flags);
    double stretch_ratio() const { return stretch_ratio_; }
    void set_stretch_ratio(double r);

    // Lays out the children now (containers); drawing and hit tests call it.
    void update_layout();
    // Lays out every shown control under `from`, parents before children,
    // as a draw would: anything that reads a position between frames (a
    // scripted click) then sees where the control is drawn.
    static void layout_tree(Node* from);

    // --- pointer ---
    MouseFilter mouse_filter() const { return mouse_filter_; }
    void set_mouse_filter(MouseFilter f) { mouse_filter_ = f; }
    // The pointer is over this control (it is the topmost one there).
    bool is_hovered() const { return hovered_; }
    Signal<> mouse_entered;
    Signal<> mouse_exited;
    // Every pointer or key event this control takes, before _gui_input runs.
    // Positions are canvas coordinates. Mark the event handled to keep it.
    Signal<InputEvent&> gui_input;

    // --- keyboard focus ---
    FocusMode focus_mode() const { return focus_mode_; }
    void set_focus_mode(FocusMode m);
    // Takes the keyboard focus, shown with a focus ring. Needs a Gui on the tree.
    void grab_focus();
    void release_focus();
    bool has_focus() const;
    // Focus that came from the keyboard or from grab_focus(), not from a click:
    // only then do Enter and Space act on the control and the ring show.
    bool has_visible_focus() const;
    virtual bool is_disabled() const { return false; }
    // Visible, enabled and willing to take focus.
    bool can_take_focus() const;
    Signal<> focus_entered;
    Signal<> focus_exited;

    // --- what a voice reads for the control (self-voicing) ---
    // A name for controls whose own text does not say what they are (a
    // slider, a picture button); buttons and check boxes read their text.
    const std::string& accessible_name() const { return accessible_name_; }
    void set_accessible_name(std::string name) { accessible_name_ = std::move(name); }
    // The name with the control's state: "Music, 80%", "Full screen, not checked".
    virtual std::string accessible_text() const { return accessible_name_; }
    // Raised for every control that takes the focus from the keyboard (Tab,
    // a controller, grab_focus), and for a focused control whose value the
    // player changes, so one listener can read them aloud.
    static Signal<Control*>& focus_announced();
    static Signal<Control*>& value_announced();

    void _draw(Renderer& renderer) override;

    // Draws a panel with rounded corners and a border, in canvas coordinates.
    // `screens`: the box hides the rain under it even where it is see-through
    // (a shadow right under a panel); a box all but opaque always does.
    static void draw_box(Renderer& renderer, Rect2 r, const BoxStyle& style, Color modulate, bool screens = false);
    // An outline ring around `r`, `gap` pixels outside it.
    static void draw_ring(Renderer& renderer, Rect2 r, Color c, double width, double radius, double gap);

protected:
    // What the content needs; the minimum size is the larger of this and the
    // custom minimum.
    virtual Vec2 _minimum_size() const { return {}; }
    virtual void _gui_input(InputEvent& /*event*/) {}
    virtual void _layout_children() {}
    // Called after hover or focus changed, so looks can follow.
    virtual void _state_changed() { update(); }
    // Places a child in a cell of a container, following its size flags.
    static void fit_child(Control* child, Rect2 cell);
    static void fit_child(Control* child, Rect2 cell, int flags_h, int flags_v);
    // The size as last set, before the minimum size is applied.
    Vec2 assigned_size() const { return size_; }
    void draw_focus_ring_if_needed(Renderer& renderer, double radius);

private:
    friend class Gui;

    Vec2 size_;
    Vec2 custom_minimum_size_;
    MouseFilter mouse_filter_ = MouseFilter::Stop;
    FocusMode focus_mode_ = FocusMode::None;
    int size_flags_h_ = SIZE_FILL;
    int size_flags_v_ = SIZE_FILL;
    double stretch_ratio_ = 1;
    bool hovered_ = false;
    std::string accessible_name_;
};

}  // namespace qm
