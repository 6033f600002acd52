// Timers, tweens and animations: game time that pauses with the tree and
// follows the time scale, events in the right order, no drift.
#include <gtest/gtest.h>

#include "platform/scene/AnimationPlayer.h"
#include "platform/scene/SceneTree.h"
#include "platform/scene/Timer.h"
#include "platform/scene/Tween.h"

using namespace qm;

namespace {
// Advances in whole steps until at least the given seconds have passed: 1.1 s at 0.07 takes 16
// steps, which is 1.12 s. The 1e-9 margin keeps rounding in t from adding one step too many.
void run(SceneTree& tree, double seconds, double step = 0.01) {
    for (double t = 0; t < seconds - 1e-9; t += step) tree.step(step);
}
}  // namespace

TEST(Timer, PausingStopsItUnlessTheNodeKeepsRunning) {
    SceneTree tree;
    auto* stopped = tree.root()->add<Timer>("Stopped", 0.5, true);
    auto* kept = tree.root()->add<Timer>("Kept", 0.5, true);
    kept->set_pause_mode(Node::PauseMode::Process);
    int stopped_fired = 0, kept_fired = 0;
    stopped->timeout.connect([&] { ++stopped_fired; });
    kept->timeout.connect([&] { ++kept_fired; });
    stopped->start();
    kept->start();
    tree.set_paused(true);
    // The pause lasts twice the wait time. Kept fires in it, while Stopped gains nothing and still
    // needs its whole 0.5 s afterwards.
    run(tree, 1.0);
    EXPECT_EQ(stopped_fired, 0);
    EXPECT_EQ(kept_fired, 1);
    tree.set_paused(false);
    run(tree, 0.6);
    EXPECT_EQ(stopped_fired, 1);
}

// The expected count is the number of whole 0.25 s periods in the scaled time: 1.1 s at scale 2 is
// 2.2 s and holds 8, and the 3.3 s of late frames hold 13. Overshoot has to carry into the next
// period, and one step has to be able to fire several times. With one firing per step at most, the
// late frames would give 11 and the single long frame 1.
TEST(Timer, TheTimeScaleSpeedsItUpAndARepeatingTimerDoesNotDrift) {
    struct Case {
        double scale, step, seconds;
        int expected;
    };
    // Each run ends between two periods, so rounding never decides a count.
    for (Case c : {Case{1.0, 0.01, 1.1, 4}, Case{2.0, 0.01, 1.1, 8}, Case{0.5, 0.01, 1.1, 2},
                   Case{1.0, 0.3, 3.1, 13},  // late frames (3.3 s in all): each period still counts
                   Case{1.1, 1.0, 1.0, 4}}) {  // one long frame spanning four periods
        SceneTree tree;
        tree.set_time_scale(c.scale);
        auto* t = tree.root()->add<Timer>("T", 0.25, false);
        int fired = 0;
        t->timeout.connect([&] { ++fired; });
        t->start();
        run(tree, c.seconds, c.step);
        EXPECT_EQ(fired, c.expected) << "scale " << c.scale << " step " << c.step;
    }
}

TEST(Timer, AStoppedTimerNeverFiresAndAskingForAWakeReportsIt) {
    SceneTree tree;
    auto* t = tree.root()->add<Timer>("T", 2.0, true);
    int fired = 0;
    t->timeout.connect([&] { ++fired; });
    t->start();
    tree.step(0.5);
    // The wake time is what remains of the wait, 2.0 less the 0.5 already passed. Once the timer
    // is stopped nothing is due, and the value turns negative.
    EXPECT_NEAR(tree.next_wake(), 1.5, 1e-9);
    t->stop();
    tree.step(5);
    EXPECT_EQ(fired, 0);
    EXPECT_LT(tree.next_wake(), 0);
}

TEST(Tween, ReachesItsEndValueAndReportsEachThenAll) {
    SceneTree tree;
    auto* tw = tree.root()->add<Tween>();
    double a = 0, b = 0;
    std::vector<std::string> events;
    tw->tween_completed.connect([&](const std::string& k) { events.push_back(k); });
    tw->tween_all_completed.connect([&] { events.push_back("all"); });
    tw->interpolate("a", [&](double v) { a = v; }, 0, 10, 0.5);
    // With its delay b runs from 0.25 s to 1.25 s, well past the end of a at 0.5 s, which fixes
    // the order of the events.
    tw->interpolate("b", [&](double v) { b = v; }, 1, 0, 1.0, 0.25);
    tw->start();
    run(tree, 0.2);
    EXPECT_NEAR(a, 4, 1e-6);
    EXPECT_DOUBLE_EQ(b, 0.0) << "b waits for its delay; its setter has not run";
    // Steps of 0.07 s overshoot both ends, so the exact 10 and 0 below need the last value set to
    // be the end value itself.
    run(tree, 1.1, 0.07);
    EXPECT_DOUBLE_EQ(a, 10);
    EXPECT_DOUBLE_EQ(b, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"a", "b", "all"}));
}

TEST(Tween, PausesWithTheTreeFollowsTheTimeScaleAndDropsAFreedOwner) {
    SceneTree tree;
    auto* tw = tree.root()->add<Tween>();
    auto* target = tree.root()->add<Node>("Target");
    double v = 0, w = 0;
    int all = 0;
    tw->tween_all_completed.connect([&] { ++all; });
    tw->interpolate("v", [&](double x) { v = x; }, 0, 1, 1.0);
    tw->interpolate("w", [&](double x) { w = x; }, 0, 1, 1.0, 0, target);
    tw->start();
    tree.set_paused(true);
    run(tree, 1.0);
    EXPECT_EQ(v, 0);
    tree.set_paused(false);
    tree.set_time_scale(2.0);
    // One 0.25 s step at scale 2 covers half of the 1 s run. Time spent paused must not count, or
    // v would already be at its end.
    tree.step(0.25);
    EXPECT_NEAR(v, 0.5, 1e-9);
    target->queue_free();
    tree.flush();
    double w_at_free = w;
    run(tree, 0.5);
    EXPECT_DOUBLE_EQ(v, 1);
    EXPECT_DOUBLE_EQ(w, w_at_free) << "a tween of a freed owner stops silently";
    // The dropped tween does not hold back the report: it comes once, when v ends, although w did
    // not reach its end.
    EXPECT_EQ(all, 1);
}

TEST(AnimationPlayer, PlaysForwardWithValuesAndCallsInOrder) {
    SceneTree tree;
    auto* player = tree.root()->add<AnimationPlayer>();
    // Starts at a value the track does not hold, so the 0 read right after play shows that play
    // itself applies the first key, before any step.
    double alpha = -1;
    std::vector<std::string> events;
    player->add_animation("intro", 1.0)
        .track([&](double v) { alpha = v; }, {{0.0, 0.0}, {1.0, 1.0}})
        .call(0.0, [&] { events.push_back("call 0"); })
        .call(0.5, [&] { events.push_back("call 0.5"); })
        .call(1.0, [&] { events.push_back("call 1"); });
    player->animation_started.connect([&](const std::string& n) { events.push_back("started " + n); });
    player->animation_finished.connect([&](const std::string& n) { events.push_back("finished " + n); });
    player->play("intro");
    EXPECT_DOUBLE_EQ(alpha, 0);
    run(tree, 0.3, 0.1);
    EXPECT_NEAR(alpha, 0.3, 1e-9);
    run(tree, 1.0, 0.1);
    EXPECT_DOUBLE_EQ(alpha, 1);
    EXPECT_FALSE(player->is_playing());
    // Calls placed exactly at time 0 and at the full length run once each, and the finish is
    // reported after the last of them.
    EXPECT_EQ(events, (std::vector<std::string>{"started intro", "call 0", "call 0.5", "call 1", "finished intro"}));
}

TEST(AnimationPlayer, PlaysBackwardsWithReversedCallsAndFinishesAtTheStart) {
    SceneTree tree;
    auto* player = tree.root()->add<AnimationPlayer>();
    double x = -1;
    std::vector<std::string> events;
    player->add_animation("intro", 1.0)
        .track([&](double v) { x = v; }, {{0.0, 0.0}, {1.0, 100.0}})
        .call(0.2, [&] { events.push_back("a"); })
        .call(0.8, [&] { events.push_back("b"); });
    player->animation_finished.connect([&](const std::string& n) { events.push_back("finished " + n); });
    player->play("intro");
    // Brings the position to the end, from where the backward run starts. The events of this
    // forward run are cleared before that.
    player->advance_to_end();
    EXPECT_DOUBLE_EQ(x, 100);
    events.clear();
    player->play_backwards("intro");
    EXPECT_TRUE(player->playing_backwards());
    run(tree, 0.5, 0.1);
    EXPECT_NEAR(x, 50, 1e-6);
    run(tree, 1.0, 0.1);
    EXPECT_DOUBLE_EQ(x, 0);
    // Running from 1 down to 0 passes 0.8 before 0.2, so b comes first, and the finish is reported
    // at time 0.
    EXPECT_EQ(events, (std::vector<std::string>{"b", "a", "finished intro"}));
}

TEST(AnimationPlayer, JumpingToTheEndRunsTheRemainingCallsAndReportsOnce) {
    SceneTree tree;
    auto* player = tree.root()->add<AnimationPlayer>();
    int calls = 0, finished = 0;
    player->add_animation("fade", 2.0).call(1.0, [&] { ++calls; }).call(2.0, [&] { ++calls; });
    player->animation_finished.connect([&](const std::string&) { ++finished; });
    player->play("fade");
    tree.step(0.5);
    // The jump from 0.5 s skips over both calls, which must still run. The step after it finds the
    // animation over, so neither the calls nor the report repeat.
    player->advance_to_end();
    tree.step(0.5);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(finished, 1);
    // Playing it again after it finished starts over.
    player->play("fade");
    EXPECT_DOUBLE_EQ(player->current_position(), 0);
}

TEST(AnimationPlayer, AFinishedHandlerMayFreeThePlayer) {
    SceneTree tree;
    auto* player = tree.root()->add<AnimationPlayer>();
    player->add_animation("out", 0.1);
    // The handler runs while the player is still in its own step, so the player has to outlive it.
    // queue_free puts the deletion off to the end of that frame.
    player->animation_finished.connect([&](const std::string&) { player->queue_free(); });
    player->play("out");
    run(tree, 0.3);
    EXPECT_EQ(tree.root()->get_node("AnimationPlayer"), nullptr);
}

TEST(Tween, ASetterThatAddsOrRemovesTweensLeavesTheRunningOnesIntact) {
    // Adding eight tracks grows the list past its capacity, so a step that
    // held on to the running track would write to freed memory.
    struct Case {
        const char* what;
        bool remove_others;
    };
    for (Case c : {Case{"adds eight tweens at its end", false}, Case{"removes the other tween", true}}) {
        SceneTree tree;
        auto* tw = tree.root()->add<Tween>();
        std::vector<std::string> completed;
        tw->tween_completed.connect([&](const std::string& k) { completed.push_back(k); });
        double other = 0;
        int added_runs = 0;
        tw->interpolate(
            "grow",
            [&, tw](double v) {
                // The setter is also called on the way to 1. Only the end value, reached after
                // 0.05 s, changes the list, from inside the step that is working through it.
                if (v < 1.0) return;
                if (c.remove_others) {
                    tw->remove("other");
                    return;
                }
                for (int i = 0; i < 8; ++i)
                    tw->interpolate("added" + std::to_string(i), [&](double) { ++added_runs; }, 0, 1, 0.1);
            },
            0, 1, 0.05);
        tw->interpolate("other", [&](double v) { other = v; }, 0, 1, 0.2);
        tw->start();
        run(tree, 0.5);
        EXPECT_EQ(completed.front(), "grow") << c.what;
        if (c.remove_others) {
            // The other tween is removed about a quarter of the way through its 0.2 s, so it stops
            // short and reports no completion.
            EXPECT_LT(other, 1.0) << c.what;
            EXPECT_EQ(completed.size(), 1u) << c.what;
        } else {
            EXPECT_DOUBLE_EQ(other, 1.0) << c.what;
            // These are grow, other and the eight added tweens. The added ones run 0.1 s in steps
            // of 0.01 s, so their setters are called well over eight times in total.
            EXPECT_EQ(completed.size(), 10u) << c.what;
            EXPECT_GT(added_runs, 8) << c.what;
        }
    }
}

TEST(Tween, ADelayedTweenIsHalfwayHalfwayThroughItsRun) {
    SceneTree tree;
    auto* tw = tree.root()->add<Tween>();
    double v = -1;
    tw->interpolate("v", [&](double x) { v = x; }, 10, 20, 1.0, 0.5);
    tw->start();
    run(tree, 0.4, 0.1);
    EXPECT_DOUBLE_EQ(v, -1) << "nothing is set during the delay";
    run(tree, 0.6, 0.1);
    // Of the 1.0 s passed, 0.5 s was delay, so half the run is done and v is 15. Counting the
    // delay as part of the run would give about 16.7.
    EXPECT_NEAR(v, 15, 1e-9);
    run(tree, 0.3, 0.1);
    EXPECT_NEAR(v, 18, 1e-9);
}
