// The window loop's pacing, driven by a clock the test moves: frames on a
// fixed schedule whatever the input does, and timers on time however long
// the loop sleeps at rest.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/app/FramePacer.h"
#include "platform/scene/SceneTree.h"
#include "platform/scene/Timer.h"
#include "platform/scene/Tween.h"

using namespace qm;

namespace {

// The window loop's decisions with the waiting replaced by moving `now`:
// at rest it sleeps exactly as long as the pacer says (or until `event_at`).
struct SimulatedLoop {
    SceneTree tree;
    FramePacer pacer{60};
    double now = 0;

    // Runs until `until` seconds of simulated real time; returns the frames
    // that stepped the tree.
    int run(double until, const std::vector<double>& events = {}) {
        int steps = 0;
        std::size_t next_event = 0;
        pacer.take_step(now);
        while (now < until) {
            tree.step(pacer.take_step(now));
            ++steps;
            bool frame = tree.take_frame_request();
            bool moving = tree.take_redraw() || frame;
            if (moving) {
                // Events before the frame is due are handled without moving it.
                double due = pacer.next_frame_after(now);
                while (next_event < events.size() && events[next_event] < due) ++next_event;
                now = due;
                continue;
            }
            double wake = pacer.rest(now, tree.next_wake());
            double event = next_event < events.size() ? events[next_event] : INFINITY;
            double at = wake < 0 ? event : std::min(now + wake, event);
            if (at == event) ++next_event;
            if (!std::isfinite(at)) break;
            now = std::max(now, at);
        }
        return steps;
    }
};

}  // namespace

TEST(FramePacer, ATimerOnAStillScreenFiresWhenItIsDueInRealTime) {
    // A still screen sleeps until the timer is due and then steps by the
    // time it slept: a timer of R seconds must fire after R seconds, not
    // after the R²/0.2 of steps capped at a tenth of a second.
    for (double seconds : {0.5, 4.0, 30.0}) {
        SimulatedLoop loop;
        loop.tree.take_redraw();
        auto* timer = loop.tree.root()->add<Timer>("T", seconds, true);
        double fired_at = -1;
        timer->timeout.connect([&] { fired_at = loop.now; });
        timer->start();
        int steps = loop.run(seconds + 1);
        EXPECT_NEAR(fired_at, seconds, 0.02) << seconds << " s timer";
        EXPECT_LE(steps, 5) << "a still screen sleeps instead of stepping";
    }
}

TEST(FramePacer, ATimerStartedByAnotherAfterItsOwnTurnStillWakesTheLoop) {
    SimulatedLoop loop;
    loop.tree.take_redraw();
    // `later` is walked before `first`; `first` starts it when it fires,
    // after its turn in that frame.
    auto* later = loop.tree.root()->add<Timer>("Later", 2.0, true);
    auto* first = loop.tree.root()->add<Timer>("First", 0.5, true);
    double fired_at = -1;
    first->timeout.connect([&] { later->start(); });
    later->timeout.connect([&] { fired_at = loop.now; });
    first->start();
    loop.run(5);
    EXPECT_NEAR(fired_at, 2.5, 0.02) << "a still window must wake for the second timer";
}

TEST(FramePacer, FramesFollowTheScheduleHoweverManyEventsArrive) {
    // Something moves all the time (as while a line types); pointer events
    // every 2 ms must not bring frames forward.
    SimulatedLoop loop;
    struct Mover : Node {
        Mover() : Node("Mover") {}
        void _process(double) override { tree()->request_frame(); }
    };
    loop.tree.root()->add<Mover>();
    std::vector<double> events;
    for (double t = 0; t < 2.0; t += 0.002) events.push_back(t);
    int steps = loop.run(2.0, events);
    EXPECT_NEAR(steps, 120, 2) << "60 frames a second for two seconds";
}

TEST(FramePacer, AStepAfterASuspendIsBoundedAndRatesOutOfRangeFallBack) {
    FramePacer pacer(60);
    pacer.take_step(0);
    pacer.rest(0, 2.0);
    EXPECT_NEAR(pacer.take_step(2.0), 2.0, 1e-9) << "the sleep the loop planned counts in full";
    pacer.rest(2.0, 1.0);
    EXPECT_NEAR(pacer.take_step(3600), 1.25, 1e-9) << "an hour away counts as the planned second and a bit";
    pacer.next_frame_after(3600);
    EXPECT_NEAR(pacer.take_step(3600 + 1.0 / 60), 1.0 / 60, 1e-9);
    for (double rate : {0.0, -5.0, 10000.0, static_cast<double>(NAN)}) EXPECT_NEAR(FramePacer(rate).frame_period(), 1.0 / 60, 1e-12);
    EXPECT_NEAR(FramePacer(144).frame_period(), 1.0 / 144, 1e-12);
}

TEST(FramePacer, ATypingLineDrawsOncePerCharacterAndStepsOnlyAroundThem) {
    // A line of 20 characters typed in one second: the label changes 20
    // times. Stepping every frame would draw the same picture three times in
    // four; the tween says when the next character is due instead.
    SimulatedLoop loop;
    loop.tree.take_redraw();
    struct Label : Node {
        Label() : Node("Label") {}
        int shown = 0, changes = 0;
        void set(int n) {
            if (n == shown) return;
            shown = n;
            ++changes;
            tree()->request_redraw();
        }
    };
    auto* label = loop.tree.root()->add<Label>();
    auto* tween = loop.tree.root()->add<Tween>();
    tween->interpolate("chars", [label](double v) { label->set(static_cast<int>(v + 1e-6)); }, 0, 20, 1.0, 0, nullptr,
                       1.0);
    tween->start();
    int steps = loop.run(1.5);
    EXPECT_EQ(label->shown, 20);
    EXPECT_EQ(label->changes, 20);
    EXPECT_LE(steps, 45) << "about two steps a character, not sixty a second";
}
