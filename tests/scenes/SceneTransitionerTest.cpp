/*
 * Drives a screen fader frame by frame and checks the order of its signals against its darkness
 * and its busy state. An accepted request sends state:1 and darkens the screen, trans_play fires
 * once it is black, and state:0 follows when the new scene has cleared. The fixture enters the
 * tree already black with the intro running, so tests that need a clear screen first run past
 * INTRO_SECONDS.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/SceneTransitioner.h"
#include "platform/scene/AnimationPlayer.h"
#include "platform/scene/SceneTree.h"

namespace qm {
namespace {

// A fader on a bare tree; every signal is written down in order as
// "state:1", "state:0" or "play:KEY".
class Transitioner : public ::testing::Test {
protected:
    void SetUp() override {
        fader = tree.root()->add<SceneTransitioner>();
        fader->trans_state.connect([this](bool s) { events.push_back(s ? "state:1" : "state:0"); });
        fader->trans_play.connect([this](const std::string& k) { events.push_back("play:" + k); });
        tree.step(0);
    }
    void run(double seconds) {
        // The small margin absorbs rounding in the summed t, which could otherwise add a frame. A
        // run of 0.1 s is meant to be six steps of 1/60 s, and a run of 0 makes no step at all,
        // which the "at once" case below relies on.
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) tree.step(1.0 / 60);
    }
    bool idle() const { return !fader->transitioning && !fader->transitionscene; }

    SceneTree tree;
    SceneTransitioner* fader = nullptr;
    std::vector<std::string> events;
};

TEST_F(Transitioner, EntersTheTreeClearingFromBlackAndItsIntroEndsNothing) {
    EXPECT_EQ(fader->ANIM->current_animation(), "intro");
    EXPECT_DOUBLE_EQ(fader->darkness(), 1.0);
    run(SceneTransitioner::INTRO_SECONDS + 0.1);
    EXPECT_DOUBLE_EQ(fader->darkness(), 0.0);
    EXPECT_TRUE(idle());
    EXPECT_TRUE(events.empty());
}

TEST_F(Transitioner, AFadeGoesIdleToFadingOutToFadingInToIdle) {
    run(SceneTransitioner::INTRO_SECONDS + 0.1);
    fader->transition_start("week1_intro1");
    // fading out: busy, the key waits
    EXPECT_TRUE(fader->transitioning);
    EXPECT_EQ(fader->transitionscene, "week1_intro1");
    EXPECT_EQ(events, (std::vector<std::string>{"state:1"}));

    run(SceneTransitioner::FADE_OUT_SECONDS + 1.0 / 60);
    // fading in: free again, nothing waits
    EXPECT_EQ(events, (std::vector<std::string>{"state:1", "play:week1_intro1"}));
    // The fader is free again once the new scene plays, although state:0 is not sent until the
    // fade-in ends. A request made between the two is accepted, as the "during the fade-in" case
    // shows.
    EXPECT_TRUE(idle());
    EXPECT_EQ(fader->ANIM->current_animation(), "fade-in");
    EXPECT_GT(fader->darkness(), 0.5);

    run(SceneTransitioner::FADE_IN_SECONDS + 1.0 / 60);
    EXPECT_EQ(events, (std::vector<std::string>{"state:1", "play:week1_intro1", "state:0"}));
    EXPECT_DOUBLE_EQ(fader->darkness(), 0.0);
}

TEST_F(Transitioner, ARequestWhileStillBlackFromTheIntroChangesTheSceneAtOnce) {
    // No time has passed since the fader entered, so the screen is still fully black. There is
    // nothing to darken, and a single frame is enough for the key to play.
    fader->transition_start("week1_intro1");
    tree.step(1.0 / 60);
    EXPECT_EQ(events, (std::vector<std::string>{"state:1", "play:week1_intro1"}));
}

TEST_F(Transitioner, TheScreenIsCoveredWhenTheSceneMayChange) {
    // Both start at values the checks reject, so the test also fails if trans_play never fires.
    double darkness_at_play = -1;
    bool busy_at_play = false;
    fader->trans_play.connect([&](const std::string&) {
        darkness_at_play = fader->darkness();
        busy_at_play = fader->transitioning;
    });
    fader->transition_start("a");
    run(SceneTransitioner::FADE_OUT_SECONDS + 1.0 / 60);
    EXPECT_DOUBLE_EQ(darkness_at_play, 1.0);
    EXPECT_TRUE(busy_at_play);
}

// When a second request comes, and which key plays.
struct SecondRequest {
    const char* when;
    double after_first;  // seconds after the first request; < 0: from inside trans_play
    std::vector<std::string> plays;
};

// Printed by what it is, so the test's name stays the same build after build.
void PrintTo(const SecondRequest& c, std::ostream* out) { *out << c.when; }

class TransitionerRequests : public Transitioner, public ::testing::WithParamInterface<SecondRequest> {};

TEST_P(TransitionerRequests, ARequestWhileFadingOutIsDroppedAndOneWhileFadingInStartsAgain) {
    const SecondRequest& c = GetParam();
    std::vector<std::string> plays;
    fader->trans_play.connect([&](const std::string& k) {
        plays.push_back(k);
        // The test on the key keeps the handler from asking again when "second" itself plays. This
        // request is expected to be dropped, because transitioning is still true while trans_play
        // is being sent.
        if (c.after_first < 0 && k == "first") fader->transition_start("second");
    });
    run(SceneTransitioner::INTRO_SECONDS + 0.1);
    fader->transition_start("first");
    if (c.after_first >= 0) {
        run(c.after_first);
        fader->transition_start("second");
    }
    run(3.0);
    EXPECT_EQ(plays, c.plays) << c.when;
    EXPECT_TRUE(idle()) << c.when;
    EXPECT_DOUBLE_EQ(fader->darkness(), 0.0) << c.when;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TransitionerRequests,
    ::testing::Values(
        SecondRequest{"at once", 0, {"first"}},
        SecondRequest{"half-way through the fade-out", SceneTransitioner::FADE_OUT_SECONDS / 2, {"first"}},
        SecondRequest{"inside trans_play", -1, {"first"}},
        SecondRequest{"during the fade-in", SceneTransitioner::FADE_OUT_SECONDS + 0.1, {"first", "second"}},
        SecondRequest{"after the fade-in", SceneTransitioner::FADE_OUT_SECONDS + SceneTransitioner::FADE_IN_SECONDS + 0.2,
                      {"first", "second"}}));

TEST_F(Transitioner, AFadeOutStartedDuringTheFadeInDarkensFromWhereTheSheetIs) {
    run(SceneTransitioner::INTRO_SECONDS + 0.1);
    fader->transition_start("first");
    run(SceneTransitioner::FADE_OUT_SECONDS + SceneTransitioner::FADE_IN_SECONDS / 2);
    double before = fader->darkness();
    // These bounds give the last check its meaning: from a nearly black or nearly clear sheet, a
    // jump to the start of a fade could pass for a smooth change.
    ASSERT_GT(before, 0.1);
    ASSERT_LT(before, 0.9);
    fader->transition_start("second");
    tree.step(0);
    EXPECT_NEAR(fader->darkness(), before, 0.05);
}

}  // namespace
}  // namespace qm
