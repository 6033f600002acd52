/*
 * Drives buttons, a check box and sliders with made-up mouse and key events and checks which
 * signals come out, in which order. Events enter through the scene tree and reach the controls by
 * way of the Gui attached to it. Button signals are written to one shared list of words, so a test
 * can compare a whole sequence at once. Two slider tests and the range test need no pointer and
 * set values directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls/Button.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/Gui.h"
#include "platform/controls/HSlider.h"
#include "platform/scene/SceneTree.h"

namespace qm {
namespace {

class Pointer : public ::testing::Test {
protected:
    SceneTree tree;
    // Declared after the tree because it is built on it; members are destroyed in reverse order,
    // so it also goes first.
    Gui gui{tree};
    std::vector<std::string> events;

    // The tree's root owns the control and the test gets a plain pointer, which is good until the
    // control is removed or freed. Controls placed later lie on top of earlier ones.
    template <class T>
    T* place(Rect2 r) {
        auto* c = static_cast<T*>(tree.root()->add_child(std::make_unique<T>()));
        c->set_rect(r);
        return c;
    }
    void record(BaseButton* b) {
        b->button_down.connect([this] { events.push_back("down"); });
        b->pressed.connect([this] { events.push_back("pressed"); });
        b->button_up.connect([this] { events.push_back("up"); });
        b->toggled.connect([this](bool on) { events.push_back(on ? "toggled on" : "toggled off"); });
    }
    // The event is returned after dispatch so that the caller can see whether something marked it
    // as handled.
    InputEvent send(InputEvent e) {
        tree.dispatch_input(e);
        return e;
    }
    // The pointer moves there first, as a real mouse does, so the control is already under it when
    // the button goes down.
    void press(Vec2 at) {
        send(InputEvent::mouse_motion(at));
        send(InputEvent::mouse_button(SDL_BUTTON_LEFT, true, at));
    }
    void release(Vec2 at) {
        send(InputEvent::mouse_motion(at));
        send(InputEvent::mouse_button(SDL_BUTTON_LEFT, false, at));
    }
};

TEST_F(Pointer, AClickReleasedOverTheButtonPressesItInOrder) {
    auto* b = place<Button>({0, 0, 200, 60});
    record(b);
    press({20, 20});
    EXPECT_EQ(b->draw_mode(), BaseButton::DrawMode::Pressed);
    release({30, 30});
    // The press is reported before the release, so a handler of the press still runs ahead of the
    // one for letting go.
    EXPECT_EQ(events, (std::vector<std::string>{"down", "pressed", "up"}));
    EXPECT_EQ(b->draw_mode(), BaseButton::DrawMode::Hover);
}

TEST_F(Pointer, APressDraggedOffAndReleasedOutsideDoesNotPress) {
    auto* b = place<Button>({0, 0, 200, 60});
    record(b);
    press({20, 20});
    send(InputEvent::mouse_motion({500, 500}));
    EXPECT_EQ(b->draw_mode(), BaseButton::DrawMode::Normal);
    release({500, 500});
    // Letting go is reported even when the click does not count, so whatever began on the way down
    // can end.
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up"}));
}

TEST_F(Pointer, APressDraggedOffAndBackStillCounts) {
    auto* b = place<Button>({0, 0, 200, 60});
    record(b);
    press({20, 20});
    send(InputEvent::mouse_motion({500, 500}));
    release({25, 25});
    EXPECT_EQ(events, (std::vector<std::string>{"down", "pressed", "up"}));
}

TEST_F(Pointer, ADisabledButtonEmitsNothingButStillCoversWhatIsBelow) {
    auto* below = place<Button>({0, 0, 200, 60});
    auto* b = place<Button>({0, 0, 200, 60});
    record(b);
    // Both buttons write to the same list, so an empty list also proves that the click did not
    // fall through to the lower one.
    record(below);
    b->set_disabled(true);
    press({20, 20});
    release({20, 20});
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(b->draw_mode(), BaseButton::DrawMode::Disabled);
    InputEvent key = InputEvent::key_event(SDLK_RETURN, true);
    // Focus is given by hand to show that the keyboard cannot get round the disabled state either.
    b->grab_focus();
    send(key);
    EXPECT_TRUE(events.empty());
}

TEST_F(Pointer, DisablingAButtonWhileHeldCancelsThePress) {
    auto* b = place<Button>({0, 0, 200, 60});
    record(b);
    press({20, 20});
    b->set_disabled(true);
    // Enabling the button again before the release must not bring the old press back: neither a
    // press nor an up follows.
    b->set_disabled(false);
    release({20, 20});
    EXPECT_EQ(events, (std::vector<std::string>{"down"}));
}

TEST_F(Pointer, OtherMouseButtonsDoNotPress) {
    auto* b = place<Button>({0, 0, 200, 60});
    record(b);
    InputEvent down = send(InputEvent::mouse_button(SDL_BUTTON_RIGHT, true, {20, 20}));
    send(InputEvent::mouse_button(SDL_BUTTON_RIGHT, false, {20, 20}));
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(down.handled);  // still over a button: nothing below hears it
}

TEST_F(Pointer, AToggleButtonReportsItsNewStateBeforePressed) {
    auto* box = place<CheckBox>({0, 0, 200, 40});
    record(box);
    press({10, 10});
    release({10, 10});
    EXPECT_TRUE(box->is_pressed());
    press({10, 10});
    release({10, 10});
    EXPECT_FALSE(box->is_pressed());
    EXPECT_EQ(events, (std::vector<std::string>{"down", "toggled on", "pressed", "up", "down", "toggled off", "pressed",
                                                "up"}));
    events.clear();
    // Setting the state from code reports a change of state but no press. The second call changes
    // nothing and stays silent, as does the variant without a signal.
    box->set_pressed(true);
    box->set_pressed(true);
    box->set_pressed_no_signal(false);
    EXPECT_EQ(events, (std::vector<std::string>{"toggled on"}));
    EXPECT_FALSE(box->is_pressed());
}

TEST_F(Pointer, EnterPressesAButtonFocusedByKeyboardButNotOneFocusedByAClick) {
    auto* b = place<Button>({0, 0, 200, 60});
    record(b);
    press({20, 20});
    release({20, 20});
    events.clear();
    ASSERT_TRUE(b->has_focus());
    // Clicked focus: Space goes on to the game's "next" action instead.
    InputEvent space = send(InputEvent::key_event(SDLK_SPACE, true));
    EXPECT_FALSE(space.handled);
    EXPECT_TRUE(events.empty());

    // Tab is what makes the focus visible; with one button in the tree it ends on the same button
    // that the click had focused.
    send(InputEvent::key_event(SDLK_TAB, true));
    ASSERT_TRUE(b->has_visible_focus());
    InputEvent enter = send(InputEvent::key_event(SDLK_RETURN, true));
    EXPECT_TRUE(enter.handled);
    // The one key press gives all three signals; no key release is sent.
    EXPECT_EQ(events, (std::vector<std::string>{"down", "pressed", "up"}));
    InputEvent repeat = InputEvent::key_event(SDLK_RETURN, true);
    // A key held down repeats with this mark set, and such repeats must not press the button
    // again.
    repeat.echo = true;
    send(repeat);
    EXPECT_EQ(events.size(), 3u);
}

TEST_F(Pointer, AButtonFreedByItsOwnPressIsNotTouchedAfterwards) {
    auto* b = place<Button>({0, 0, 200, 60});
    // The button is destroyed at once, in the middle of its own signal. Whatever the release would
    // do next, such as reporting the up, must first find out that the button is gone.
    b->pressed.connect([this, b] { tree.root()->remove_child(b).reset(); });
    press({20, 20});
    release({20, 20});
    EXPECT_EQ(tree.root()->child_count(), 0u);
}

TEST_F(Pointer, AButtonQueuedForFreeingTakesNoSecondClickInTheSameFrame) {
    auto* b = place<Button>({0, 0, 200, 60});
    int presses = 0;
    b->pressed.connect([&] {
        ++presses;
        // Here the node lives on until the flush, so it still lies under the pointer for the
        // second click and has to refuse it itself.
        b->queue_free();
    });
    press({20, 20});
    release({20, 20});
    press({20, 20});
    release({20, 20});
    EXPECT_EQ(presses, 1);
    tree.flush();
    EXPECT_EQ(tree.root()->child_count(), 0u);
}

// --- the slider ---

TEST(Slider, ClampsAndSnapsToTheStepAndEmitsOnlyRealChanges) {
    HSlider s;
    s.set_range(0, 100, 5);
    std::vector<double> seen;
    s.value_changed.connect([&](double v) { seen.push_back(v); });
    // With steps of 5, 57.3 is nearer to 55 than to 60. Later, 1000 is held at 100, so setting 100
    // again reports nothing, and -20 is held at 0.
    s.set_value(57.3);
    s.set_value(55.4);  // snaps to the same 55
    s.set_value(1000);
    s.set_value(100);
    s.set_value(-20);
    EXPECT_EQ(seen, (std::vector<double>{55, 100, 0}));
    EXPECT_EQ(s.value(), 0);
}

TEST(Slider, DecimalStepsLandOnExactValues) {
    HSlider s;
    s.set_range(0, 1, 0.1);
    s.set_value(0.3);
    // The comparison is exact on purpose. Three times 0.1 in doubles is 0.30000000000000004, so
    // snapping by plain multiplication would fail here.
    EXPECT_EQ(s.value(), 0.3);
    s.set_value(0.7000001);
    EXPECT_EQ(s.value(), 0.7);
    // A step of 0 turns snapping off.
    s.set_step(0);
    s.set_value(0.123);
    EXPECT_DOUBLE_EQ(s.value(), 0.123);
}

TEST(Slider, APositionPastTheEndIsHeldAtTheLastPosition) {
    HSlider speed;
    speed.set_range(1, 5, 1);
    EXPECT_EQ(speed.value(), 1);  // the new range pulled the value in
    speed.set_value(6);
    EXPECT_EQ(speed.value(), 5);
}

TEST_F(Pointer, ASliderJumpsToAClickFollowsADragAndStepsWithArrowKeys) {
    // The grabber's middle travels from 113 to 313, so each of the ten steps is 20 units wide and
    // 213 gives 5.
    auto* s = place<HSlider>({100, 0, 226, 40});  // 200 units of travel for a 26-unit grabber
    s->set_range(0, 10, 1);
    std::vector<double> seen;
    s->value_changed.connect([&](double v) { seen.push_back(v); });
    press({113 + 200, 20});  // the far end
    EXPECT_EQ(s->value(), 10);
    send(InputEvent::mouse_motion({113 + 100, 20}));
    EXPECT_EQ(s->value(), 5);
    send(InputEvent::mouse_motion({0, 20}));  // dragged past the start
    EXPECT_EQ(s->value(), 0);
    release({0, 20});
    // This position would give 7 or 8 if the drag were still on.
    send(InputEvent::mouse_motion({113 + 150, 20}));  // no longer dragging
    EXPECT_EQ(s->value(), 0);
    EXPECT_EQ(seen, (std::vector<double>{10, 5, 0}));

    ASSERT_TRUE(s->has_focus());
    // From 0, two steps right and one left come to 1; the click earlier gave the slider its focus.
    send(InputEvent::key_event(SDLK_RIGHT, true));
    send(InputEvent::key_event(SDLK_RIGHT, true));
    send(InputEvent::key_event(SDLK_LEFT, true));
    EXPECT_EQ(s->value(), 1);
    s->set_editable(false);
    // The far end would set 10, but a slider that is not editable keeps its value.
    press({113 + 200, 20});
    EXPECT_EQ(s->value(), 1);
}

}  // namespace
}  // namespace qm
