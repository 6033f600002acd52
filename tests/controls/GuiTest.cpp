/*
 * Tests how the router finds the control under a point, hands it mouse, wheel and key events, and
 * keeps track of hover, capture and focus. The fixture's helpers build input events and pass them
 * to the tree's dispatch_input, as a player's mouse and keyboard would; the tests then read the
 * signals the controls sent, the event's handled flag or the router's own state. No window or
 * canvas is involved. Most controls get their rectangles by hand, so the coordinates in a test can
 * be followed on paper.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls/BoxContainer.h"
#include "platform/controls/Button.h"
#include "platform/controls/Gui.h"
#include "platform/controls/Label.h"
#include "platform/controls/ScrollContainer.h"
#include "platform/scene/SceneTree.h"

namespace qm {
namespace {

// A tree with a router and helpers that send what a player's mouse would.
class GuiFixture : public ::testing::Test {
protected:
    SceneTree tree;
    // Built from the tree and therefore declared after it, which also means it is destroyed first.
    // The last test covers the opposite order.
    Gui gui{tree};

    // T needs a constructor that takes just a name. The rectangle is relative to the parent, and a
    // container as parent replaces it at its next layout, which is why some tests pass an empty
    // one.
    template <class T>
    T* place(Node* parent, const std::string& name, Rect2 r) {
        auto* c = static_cast<T*>(parent->add_child(std::make_unique<T>(name)));
        c->set_rect(r);
        return c;
    }
    void move(Vec2 at) {
        InputEvent e = InputEvent::mouse_motion(at);
        tree.dispatch_input(e);
    }
    // Returns the event as it was after dispatch, so a caller can check whether something handled
    // it.
    InputEvent button(Vec2 at, bool down) {
        InputEvent e = InputEvent::mouse_button(SDL_BUTTON_LEFT, down, at);
        tree.dispatch_input(e);
        return e;
    }
    // Moves first, as a real mouse does, so the hover state is up to date when the press arrives.
    void click(Vec2 at) {
        move(at);
        button(at, true);
        button(at, false);
    }
    // Sends the key press alone, with no release after it.
    InputEvent key(SDL_Keycode k, Uint16 mods = 0) {
        InputEvent e = InputEvent::key_event(k, true, mods);
        tree.dispatch_input(e);
        return e;
    }
};

// Records which controls took an event, in order.
struct Log {
    std::vector<std::string> seen;
    // Notes presses and leaves out releases. The handler does not touch the event, so the mouse
    // filters alone decide who hears it next. It keeps the address of this Log, which must
    // therefore live as long as events reach the watched controls.
    void watch(Control* c) {
        c->gui_input.connect([this, c](InputEvent& e) {
            if (e.kind == InputEvent::Kind::MouseButton && e.pressed) seen.push_back(c->name());
        });
    }
};

TEST_F(GuiFixture, TheLaterOfTwoOverlappingControlsIsOnTop) {
    auto* a = place<Control>(tree.root(), "A", {0, 0, 100, 100});
    auto* b = place<Control>(tree.root(), "B", {50, 50, 100, 100});
    // The point lies in both squares, and the sibling added later wins. Further down, a higher z
    // index turns that order round.
    EXPECT_EQ(Gui::control_at(tree, {75, 75}), b);
    EXPECT_EQ(Gui::control_at(tree, {25, 25}), a);
    EXPECT_EQ(Gui::control_at(tree, {300, 300}), nullptr);
    a->set_z_index(1);
    EXPECT_EQ(Gui::control_at(tree, {75, 75}), a);
}

TEST_F(GuiFixture, AHigherCanvasLayerIsOnTopWhateverTheTreeOrder) {
    // Added before its rival on purpose: by tree order alone the later control would win, so it is
    // the layer number that decides.
    auto* layer = tree.root()->add_child(std::make_unique<CanvasLayer>("Overlay", 3));
    auto* top = place<Control>(layer, "InLayer", {0, 0, 100, 100});
    auto* below = place<Control>(tree.root(), "Later", {0, 0, 100, 100});
    EXPECT_EQ(Gui::control_at(tree, {10, 10}), top);
    // Hiding the layer takes the controls in it out of the search as well, although they were not
    // hidden themselves.
    static_cast<CanvasLayer*>(layer)->set_visible(false);
    EXPECT_EQ(Gui::control_at(tree, {10, 10}), below);
}

TEST_F(GuiFixture, ChildrenSitAboveTheirParentAndHiddenControlsAreSkipped) {
    auto* panel = place<Control>(tree.root(), "Panel", {0, 0, 200, 200});
    auto* inner = place<Control>(panel, "Inner", {10, 10, 50, 50});
    EXPECT_EQ(Gui::control_at(tree, {20, 20}), inner);
    // The centre is in screen coordinates: offset 10 plus half of 50 gives 35 on both axes.
    EXPECT_EQ(Gui::center_of(inner), Vec2(35, 35));
    inner->hide();
    EXPECT_EQ(Gui::control_at(tree, {20, 20}), panel);
    inner->show();
    panel->hide();
    // The inner control is shown again by now, but a hidden parent is enough to keep it from being
    // found.
    EXPECT_EQ(Gui::control_at(tree, {20, 20}), nullptr);
}

TEST_F(GuiFixture, StopKeepsTheClickPassSharesItIgnoreLetsItThrough) {
    Log log;
    auto* bottom = place<Control>(tree.root(), "Bottom", {0, 0, 100, 100});
    auto* middle = place<Control>(tree.root(), "Middle", {0, 0, 100, 100});
    auto* top = place<Control>(tree.root(), "Top", {0, 0, 100, 100});
    for (Control* c : {bottom, middle, top}) log.watch(c);

    // The filters are untouched here, so this shows the default: the topmost control stops the
    // press and marks it handled.
    InputEvent e = button({10, 10}, true);
    EXPECT_EQ(log.seen, (std::vector<std::string>{"Top"}));
    EXPECT_TRUE(e.handled);
    // Ends the capture that the press began, so the next press starts afresh.
    button({10, 10}, false);

    log.seen.clear();
    top->set_mouse_filter(Control::MouseFilter::Pass);
    middle->set_mouse_filter(Control::MouseFilter::Ignore);
    // Top hears the press and passes it on, Middle is skipped, and Bottom still stops it. Passing
    // reaches whatever lies beneath, siblings included, and not just the parent.
    button({10, 10}, true);
    EXPECT_EQ(log.seen, (std::vector<std::string>{"Top", "Bottom"}));
    button({10, 10}, false);

    // Nothing that stops it: the game's own input handlers get the click.
    log.seen.clear();
    bottom->set_mouse_filter(Control::MouseFilter::Pass);
    e = button({10, 10}, true);
    EXPECT_EQ(log.seen, (std::vector<std::string>{"Top", "Bottom"}));
    // Both controls heard the press, but hearing is not handling: with no control stopping it, the
    // flag stays false.
    EXPECT_FALSE(e.handled);
}

TEST_F(GuiFixture, AScrollingAreaHidesWhatLiesOutsideItFromThePointer) {
    auto* scroll = place<ScrollContainer>(tree.root(), "Scroll", {0, 0, 200, 100});
    auto* list = place<VBoxContainer>(scroll, "List", {});
    std::vector<Button*> buttons;
    for (int i = 0; i < 6; ++i) {
        auto* b = static_cast<Button*>(list->add_child(std::make_unique<Button>("B" + std::to_string(i), "x")));
        // Six buttons at least 40 high need 240 units or more, and the area shows 100. Most of the
        // list is therefore out of view, and the scroll has somewhere to go.
        b->set_custom_minimum_size({0, 40});
        buttons.push_back(b);
    }
    // The fifth button lies below the visible area: at y 190 there is nothing.
    EXPECT_EQ(Gui::control_at(tree, {50, 190}), nullptr);
    EXPECT_EQ(Gui::control_at(tree, {50, 10}), buttons[0]);
    scroll->scroll_to_bottom();
    // With the list at its end, the last button reaches the lower edge at y 100, so y 90 falls
    // inside it.
    EXPECT_EQ(Gui::control_at(tree, {50, 90}), buttons[5]);
}

TEST_F(GuiFixture, TheWheelOverAButtonScrollsTheListAroundIt) {
    auto* scroll = place<ScrollContainer>(tree.root(), "Scroll", {0, 0, 200, 100});
    auto* list = place<VBoxContainer>(scroll, "List", {});
    for (int i = 0; i < 6; ++i)
        static_cast<Button*>(list->add_child(std::make_unique<Button>("B" + std::to_string(i), "x")))
            ->set_custom_minimum_size({0, 40});
    Gui::control_at(tree, {0, 0});  // lays the list out
    // A step of -1 scrolls down, so the offset grows. The button under the pointer has no use for
    // the wheel, and the event reaches the scroll area around it. The test checks the direction
    // and the limit but leaves the size of a step open.
    InputEvent wheel = InputEvent::wheel(-1, {50, 50});
    tree.dispatch_input(wheel);
    EXPECT_TRUE(wheel.handled);
    EXPECT_GT(scroll->scroll_vertical(), 0);
    EXPECT_LE(scroll->scroll_vertical(), scroll->max_scroll());
}

TEST_F(GuiFixture, HoverFollowsTheTopmostControlUnderThePointer) {
    auto* a = place<Control>(tree.root(), "A", {0, 0, 100, 100});
    auto* b = place<Control>(tree.root(), "B", {200, 0, 100, 100});
    std::vector<std::string> events;
    a->mouse_entered.connect([&] { events.push_back("A in"); });
    a->mouse_exited.connect([&] { events.push_back("A out"); });
    b->mouse_entered.connect([&] { events.push_back("B in"); });
    b->mouse_exited.connect([&] { events.push_back("B out"); });
    move({10, 10});
    // Still inside A, so no signal follows. The expected list would show a second entry if each
    // movement counted as entering.
    move({20, 20});
    move({210, 10});
    move({500, 500});
    EXPECT_EQ(events, (std::vector<std::string>{"A in", "A out", "B in", "B out"}));
    EXPECT_FALSE(a->is_hovered());

    move({10, 10});
    a->hide();
    // Nothing sends a mouse event when a control vanishes under a resting pointer, so the router
    // is asked to look again. The move before it added a new "A in", so an earlier "A out" cannot
    // satisfy the check below.
    gui.refresh_hover();
    EXPECT_EQ(events.back(), "A out");
}

TEST_F(GuiFixture, TheControlThatTookThePressGetsTheReleaseEvenOutside) {
    auto* a = place<Control>(tree.root(), "A", {0, 0, 100, 100});
    auto* b = place<Control>(tree.root(), "B", {200, 0, 100, 100});
    int a_releases = 0, b_releases = 0;
    // The condition counts as 0 or 1, so the sum grows for mouse button releases and stays put for
    // presses and movements.
    a->gui_input.connect([&](InputEvent& e) { a_releases += e.kind == InputEvent::Kind::MouseButton && !e.pressed; });
    b->gui_input.connect([&](InputEvent& e) { b_releases += e.kind == InputEvent::Kind::MouseButton && !e.pressed; });
    button({10, 10}, true);
    EXPECT_EQ(gui.captured(), a);
    move({250, 50});
    // The pointer is over B, but A holds the capture, and B must not light up during someone
    // else's drag.
    EXPECT_FALSE(b->is_hovered());
    button({250, 50}, false);
    EXPECT_EQ(a_releases, 1);
    EXPECT_EQ(b_releases, 0);
    EXPECT_EQ(gui.captured(), nullptr);
    // Once released, hover goes to what is under the pointer again.
    EXPECT_TRUE(b->is_hovered());
}

TEST_F(GuiFixture, ALostReleaseDoesNotLeaveThePointerCapturedForever) {
    auto* a = place<Control>(tree.root(), "A", {0, 0, 100, 100});
    auto* b = place<Control>(tree.root(), "B", {200, 0, 100, 100});
    int b_presses = 0;
    b->gui_input.connect([&](InputEvent& e) { b_presses += e.kind == InputEvent::Kind::MouseButton && e.pressed; });
    button({10, 10}, true);
    EXPECT_EQ(gui.captured(), a);
    // The release happened outside the window and never arrived.
    button({250, 50}, true);
    // The second press has to end the old capture by itself. If it did not, the press would go to
    // A and this count would stay 0.
    EXPECT_EQ(b_presses, 1);
    EXPECT_EQ(gui.captured(), b);
}

TEST_F(GuiFixture, AFreedControlIsForgottenWithoutACrash) {
    auto* a = place<Button>(tree.root(), "A", {0, 0, 100, 100});
    move({10, 10});
    button({10, 10}, true);
    EXPECT_EQ(gui.captured(), a);
    EXPECT_EQ(gui.focus_owner(), a);
    // remove_child gives back ownership, and reset destroys the button at once, while the router
    // still has it as captured, focused and hovered. From here on the pointer a must not be
    // followed; the two events below would reach the dead button if the router had kept it.
    tree.root()->remove_child(a).reset();
    button({10, 10}, false);
    move({20, 20});
    EXPECT_EQ(gui.captured(), nullptr);
    EXPECT_EQ(gui.focus_owner(), nullptr);
    EXPECT_EQ(gui.hovered(), nullptr);
}

TEST_F(GuiFixture, APausedControlBlocksThePointerButHearsNothing) {
    auto* below = place<Control>(tree.root(), "Below", {0, 0, 100, 100});
    // Below could still run while the tree is paused, so if it hears nothing, that is because
    // Cover blocks the pointer.
    below->set_pause_mode(Node::PauseMode::Process);
    auto* cover = place<Control>(tree.root(), "Cover", {0, 0, 100, 100});
    int cover_events = 0, below_events = 0;
    cover->gui_input.connect([&](InputEvent&) { ++cover_events; });
    below->gui_input.connect([&](InputEvent&) { ++below_events; });
    tree.set_paused(true);
    InputEvent e = button({10, 10}, true);
    // Handled although no one heard it: the press must not fall through a paused control to the
    // game beneath.
    EXPECT_TRUE(e.handled);
    EXPECT_EQ(cover_events, 0);
    EXPECT_EQ(below_events, 0);
}

// --- keyboard focus ---

TEST_F(GuiFixture, TabVisitsEnabledVisibleButtonsInTreeOrderAndWraps) {
    auto* box = place<VBoxContainer>(tree.root(), "Box", {0, 0, 300, 400});
    auto* one = static_cast<Button*>(box->add_child(std::make_unique<Button>("One", "1")));
    auto* off = static_cast<Button*>(box->add_child(std::make_unique<Button>("Off", "x")));
    off->set_disabled(true);
    box->add_child(std::make_unique<Label>("Text", "not focusable"));
    auto* gone = static_cast<Button*>(box->add_child(std::make_unique<Button>("Gone", "x")));
    gone->hide();
    auto* two = static_cast<Button*>(box->add_child(std::make_unique<Button>("Two", "2")));
    auto* three = place<Button>(tree.root(), "Three", {400, 0, 100, 50});

    // Left out are the disabled button, the label and the hidden button. Buttons inside a
    // container and directly under the root share one chain in tree order.
    EXPECT_EQ(Gui::focus_chain(tree), (std::vector<Control*>{one, two, three}));
    std::vector<std::string> order;
    // Four presses for three controls: the first starts from no focus at all, and the fourth shows
    // the wrap back to the beginning.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(key(SDLK_TAB).handled);
        order.push_back(gui.focus_owner()->name());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"One", "Two", "Three", "One"}));
    // Focus is on One, so stepping back wraps to the end of the chain.
    key(SDLK_TAB, KMOD_LSHIFT);
    EXPECT_EQ(gui.focus_owner(), three);
    EXPECT_TRUE(three->has_visible_focus());
}

TEST_F(GuiFixture, FocusSignalsFollowTheFocus) {
    auto* a = place<Button>(tree.root(), "A", {0, 0, 100, 50});
    auto* b = place<Button>(tree.root(), "B", {0, 100, 100, 50});
    std::vector<std::string> events;
    a->focus_entered.connect([&] { events.push_back("A in"); });
    a->focus_exited.connect([&] { events.push_back("A out"); });
    b->focus_entered.connect([&] { events.push_back("B in"); });
    a->grab_focus();
    b->grab_focus();
    // The old owner hears of its loss before the new one hears of its gain.
    EXPECT_EQ(events, (std::vector<std::string>{"A in", "A out", "B in"}));
    EXPECT_TRUE(b->has_focus());
    EXPECT_FALSE(a->has_focus());
}

TEST_F(GuiFixture, AClickFocusesQuietlyAndAClickOnNothingDropsFocus) {
    auto* a = place<Button>(tree.root(), "A", {0, 0, 100, 50});
    click({10, 10});
    EXPECT_TRUE(a->has_focus());
    // Focus won by a click is real but not shown, unlike focus reached with Tab.
    EXPECT_FALSE(a->has_visible_focus());
    click({500, 500});
    EXPECT_FALSE(a->has_focus());
}

// Destroys the tree before its router. The lookup by tree must forget the dead one, or a new tree
// at the same address would be given the old router; and the router's own destructor must then
// cope without its tree.
TEST(GuiLifetime, ARouterMayOutliveItsTree) {
    auto tree = std::make_unique<SceneTree>();
    auto gui = std::make_unique<Gui>(*tree);
    EXPECT_EQ(Gui::of(tree.get()), gui.get());
    tree.reset();
    // A new tree, perhaps at the same address, has no router of its own yet.
    auto next = std::make_unique<SceneTree>();
    EXPECT_EQ(Gui::of(next.get()), nullptr);
    gui.reset();
}

}  // namespace
}  // namespace qm
