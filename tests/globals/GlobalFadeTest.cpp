/*
 * Checks that a change of screen runs as a fade: the sheet darkens, the screen is switched once in
 * black, and the sheet lifts again. The fixture makes the tree build plain nodes as screens and
 * records the fade's state from inside the scene-changed signal. Each test asks for a change
 * through the globals, runs the tree for some part of the two fade durations, and then looks at
 * the record, the current screen and the sheet.
 */
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "services/GlobalFade.h"
#include "platform/scene/AnimationPlayer.h"
#include "platform/controls/ColorRect.h"

namespace qm {
namespace {

// Screens are plain nodes named after their id; every build is recorded
// with the fade's state at that moment.
class ScreenFade : public testing::ServicesTest {
protected:
    // Filled in while the signal is being delivered, so it shows the fade at the very moment of
    // the switch and not at the end of that frame.
    struct Switch {
        std::string id;
        std::string animation;
        double position;
        double darkness;
    };

    void SetUp() override {
        // The order matters: the base setup and start() create the services, and the globals and
        // their fade are used by everything after them.
        ServicesTest::SetUp();
        start();
        // Ids under "missing/" fail with a message and null. Others are named by what follows the
        // first slash, so "game/Game" builds a node called "Game"; an id without a slash is used
        // whole.
        tree().set_scene_resolver([this](const std::string& id, std::string* error) -> std::unique_ptr<Node> {
            if (id.starts_with("missing/")) {
                *error = "no screen " + id;
                return nullptr;
            }
            return std::make_unique<Node>(id.substr(id.find('/') + 1));
        });
        tree().scene_changed.connect([this](const std::string& id) {
            switches.push_back({id, anim().current_animation(), anim().current_position(), fade().darkness()});
        });
        // Puts the first screen in place without a fade. The zero-length step lets the change go
        // through, and the record is then cleared so that tests count only their own switches.
        tree().change_scene("game/Menu");
        tree().step(0);
        switches.clear();
    }

    AnimationPlayer& anim() { return *globals().ANIM; }
    // The same object as anim(), seen as the fade; the cast has to succeed because its result is
    // dereferenced unchecked.
    GlobalFade& fade() { return *dynamic_cast<GlobalFade*>(globals().ANIM); }
    void run(double seconds) {
        // Steps in whole frames of 1/60 second, so the time is rounded up. The tests therefore
        // leave a margin around the moment they look at.
        for (double t = 0; t < seconds; t += 1.0 / 60) tree().step(1.0 / 60);
    }

    std::vector<Switch> switches;
};

TEST_F(ScreenFade, TwoChangesDuringOneOutroSwitchOnceToTheLast) {
    globals().change_scene("game/Game");
    // Stops halfway through the outro, so the second request arrives before the first has switched
    // anything.
    run(GlobalFade::OUTRO_SECONDS / 2);
    EXPECT_EQ(tree().current_scene_id(), "game/Menu");
    globals().change_scene("ui/gallery");
    run(GlobalFade::OUTRO_SECONDS + GlobalFade::INTRO_SECONDS + 0.2);

    ASSERT_EQ(switches.size(), 1u);
    EXPECT_EQ(switches[0].id, "ui/gallery");
    EXPECT_EQ(tree().current_scene_id(), "ui/gallery");
    EXPECT_EQ(globals().next_scene, Value("ui/gallery"));
}

TEST_F(ScreenFade, TheSwitchComesInBlackAsIntroStarts) {
    globals().change_scene("game/Game");
    EXPECT_EQ(anim().current_animation(), "outro");
    // Ends about three frames before black; the 0.1 seconds below then carry the fade across the
    // switch.
    run(GlobalFade::OUTRO_SECONDS - 0.05);
    EXPECT_EQ(tree().current_scene_id(), "game/Menu");  // the old screen stays until black
    EXPECT_GT(fade().darkness(), 0.5);
    run(0.1);

    ASSERT_EQ(switches.size(), 1u);
    EXPECT_EQ(switches[0].animation, "intro");
    // Position 0 means that the intro has been started but not yet advanced when the new screen
    // arrives, so its first frame is still fully black.
    EXPECT_EQ(switches[0].position, 0);
    EXPECT_DOUBLE_EQ(switches[0].darkness, 1.0);
}

TEST_F(ScreenFade, TheFadeSurvivesTheSwitchAndClearsOverTheNewScreen) {
    AnimationPlayer* before = globals().ANIM;
    globals().change_scene("game/Game");
    run(GlobalFade::OUTRO_SECONDS + 0.05);
    ASSERT_EQ(tree().current_scene_id(), "game/Game");
    // The fade lives under the globals and not inside a screen, so replacing the screen must leave
    // this same object in the tree.
    EXPECT_EQ(tree().root()->get_node("/root/Globals/CL/Anim"), static_cast<Node*>(before));
    EXPECT_TRUE(anim().is_playing());
    EXPECT_EQ(anim().current_animation(), "intro");
    run(GlobalFade::INTRO_SECONDS + 0.05);
    EXPECT_FALSE(anim().is_playing());
    EXPECT_EQ(fade().darkness(), 0);
    EXPECT_FALSE(fade().sheet()->visible());  // a clear sheet takes no clicks
}

TEST_F(ScreenFade, ClicksAreHeldBackWhileTheOldScreenShowsAndReachTheNewOneAsTheSheetLifts) {
    using Filter = Control::MouseFilter;
    globals().change_scene("game/Game");
    run(GlobalFade::OUTRO_SECONDS / 2);
    ASSERT_TRUE(fade().sheet()->visible());
    EXPECT_EQ(fade().sheet()->mouse_filter(), Filter::Stop);
    // Completes the outro and adds a quarter of the intro: the new screen is in place while the
    // sheet is still partly dark.
    run(GlobalFade::OUTRO_SECONDS / 2 + GlobalFade::INTRO_SECONDS / 4);
    ASSERT_EQ(tree().current_scene_id(), "game/Game");
    ASSERT_TRUE(fade().sheet()->visible());
    EXPECT_EQ(fade().sheet()->mouse_filter(), Filter::Ignore);
    // Darkening again from part-way: the screen under it is leaving.
    globals().change_scene("game/Menu");
    // A single frame must be enough for the sheet to stop clicks again.
    run(1.0 / 60);
    EXPECT_EQ(fade().sheet()->mouse_filter(), Filter::Stop);
}

TEST_F(ScreenFade, AChangeWhileTheSheetLiftsDarkensFromWhereItStands) {
    globals().change_scene("game/Game");
    run(GlobalFade::OUTRO_SECONDS + GlobalFade::INTRO_SECONDS / 2);
    double reached = fade().darkness();
    // Makes sure the fade really is part-way; near 0 or 1 the next comparison would prove little.
    ASSERT_GT(reached, 0.1);
    ASSERT_LT(reached, 0.9);
    globals().change_scene("game/Menu");
    // No frame runs between the request and this check, so any difference would be a jump caused
    // by the request itself.
    EXPECT_NEAR(fade().darkness(), reached, 1e-9);
    run(GlobalFade::OUTRO_SECONDS + GlobalFade::INTRO_SECONDS + 0.1);
    ASSERT_EQ(switches.size(), 2u);
    EXPECT_EQ(switches[1].id, "game/Menu");
}

TEST_F(ScreenFade, AnUnknownScreenLeavesTheOldOneAndTheFadeStillClears) {
    // The resolver fails for this id after the outro, so the fade has to lift again without a
    // switch having happened.
    globals().change_scene("missing/Nowhere");
    run(GlobalFade::OUTRO_SECONDS + GlobalFade::INTRO_SECONDS + 0.1);
    EXPECT_TRUE(switches.empty());
    EXPECT_EQ(tree().current_scene_id(), "game/Menu");
    EXPECT_EQ(fade().darkness(), 0);
}

TEST_F(ScreenFade, TheFadeFinishesWhileTheTreeIsPaused) {
    // If the fade stopped with the rest of the tree, a change asked for during a pause would never
    // leave the old screen.
    tree().set_paused(true);
    globals().change_scene("game/Game");
    run(GlobalFade::OUTRO_SECONDS + 0.05);
    EXPECT_EQ(tree().current_scene_id(), "game/Game");
}

}  // namespace
}  // namespace qm
