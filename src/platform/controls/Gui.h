#pragma once
// Routes pointer and key events to the controls of one scene tree, between
// the tree's _input and _unhandled_input passes. A pointer event goes to the
// topmost visible control under the pointer (topmost = drawn last: higher
// canvas layer first, then later in tree order and higher z) whose filter is
// not Ignore; a Pass control lets it go on to the controls below, a Stop
// control keeps it. Wheel events that a control does not use go up to its
// parents, so a list scrolls under its buttons. The control that took a button
// press gets the pointer until every button is up (capture), so a press that
// is dragged off still ends where it began. The topmost control is the
// hovered one and hears mouse_entered and mouse_exited. Tab and Shift+Tab move
// keyboard focus through the focusable controls in tree order; a click
// focuses what it lands on. Controls that cannot run while the tree is paused
// still block the pointer but hear nothing.
//
// Enter and Space act on a focused button only when the focus is visible,
// that is it came from Tab or grab_focus(): a button focused by a click lets
// those keys pass on to the game's own "next" action.
#include <memory>
#include <vector>

#include "platform/input/InputEvent.h"
#include "platform/base/Math.h"
#include "platform/base/Signal.h"

namespace qm {

class Control;
class SceneTree;

class Gui {
public:
    // Installs itself as the tree's router; the destructor removes it. The
    // tree may be destroyed first.
    explicit Gui(SceneTree& tree);
    ~Gui();
    Gui(const Gui&) = delete;
    Gui& operator=(const Gui&) = delete;

    void route(InputEvent& event);
    // Re-checks which control is under a pointer that has not moved. It runs
    // by itself when the screen changes; call it once a frame after the tree
    // stepped so hover also follows panels that slide in under the pointer.
    void refresh_hover();

    Control* focus_owner() const;
    bool focus_visible() const { return focus_visible_ && focus_owner(); }
    Control* hovered() const;
    Control* captured() const;
    Vec2 pointer_position() const { return pointer_; }

    void set_focus(Control* control, bool visible);
    // Drops the focus if `control` holds it (null: whoever holds it).
    void release_focus(Control* control = nullptr);
    bool focus_next();
    bool focus_previous();

    // The Gui installed on a tree, or null.
    static Gui* of(const SceneTree* tree);
    // The topmost control under a canvas point that takes the pointer.
    static Control* control_at(SceneTree& tree, Vec2 at);
    // Every control under the point that takes the pointer, topmost first.
    static std::vector<Control*> controls_at(SceneTree& tree, Vec2 at);
    // The controls that Tab visits, in order.
    static std::vector<Control*> focus_chain(SceneTree& tree);
    static Vec2 center_of(const Control* control);

private:
    // A control held across events; it lapses when the control is freed or
    // leaves the tree.
    class Held {
    public:
        Control* get(const SceneTree& tree) const;
        void set(Control* c);
        void clear() { ptr_ = nullptr; alive_.reset(); }

    private:
        Control* ptr_ = nullptr;
        std::weak_ptr<void> alive_;
    };

    static void deliver(Control* control, InputEvent& event);
    void route_pointer(InputEvent& event);
    void route_key(InputEvent& event);
    void set_hover(Control* control);
    void track_buttons(const InputEvent& event);
    bool move_focus(int direction);

    SceneTree& tree_;
    // Cleared when the tree goes first, so the Gui never touches it afterwards.
    std::shared_ptr<bool> tree_alive_ = std::make_shared<bool>(true);
    ConnectionId exit_connection_ = 0, scene_connection_ = 0;
    Held focus_, hover_, capture_;
    bool focus_visible_ = false;
    unsigned buttons_down_ = 0;
    Vec2 pointer_;
    bool pointer_known_ = false;
};

}  // namespace qm
