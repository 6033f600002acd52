/*
 * Checks the passers-by that a spawner sends across the screen, the pulsing glow and the
 * see-through demo screen, all in scene trees stepped by hand. The street fixture replaces the
 * spawner's random numbers with a queue, so a test can choose what a timer tick decides and count
 * how often it drew. Walkers are counted by their group and not by their nodes, because one that
 * is past its end gives up its place before its node is freed.
 */
#include <gtest/gtest.h>

#include <deque>
#include <numbers>
#include <string>
#include <vector>

#include "ArtSupport.h"
#include "app/AmbienceScreens.h"
#include "demos/DemoScreenshot.h"
#include "game/ShadowWalker.h"
#include "game/Shadows.h"
#include "platform/scene/Timer.h"
#include "ui/ItemShadow.h"

namespace qm {
namespace {

// A spawner on a screen of its own whose draws come from a list.
class Street : public ::testing::Test {
protected:
    void SetUp() override {
        register_ambience_scenes();
        tree = testing::registry_tree();
        auto screen = std::make_unique<CanvasItem>("Office");
        auto spawner = Shadows::make({100, 300}, {700, 300}, 1000);
        shadows = spawner.get();
        screen->add_child(std::move(spawner));
        tree->change_scene_to(std::move(screen));
        tree->flush();
        shadows->set_draw([this]() -> std::uint32_t {
            ++draws_made;
            if (draws.empty()) return 0;
            auto v = draws.front();
            draws.pop_front();
            return v;
        });
    }
    std::size_t walkers() const { return tree->get_nodes_in_group("shadows").size(); }
    // One tick with these four draws: male, left to right, dark, spawn.
    ShadowWalker* tick(std::vector<std::uint32_t> four) {
        draws.assign(four.begin(), four.end());
        std::size_t before = shadows->PARENT->child_count();
        shadows->_on_Timer_timeout();
        return shadows->PARENT->child_count() == before ? nullptr : shadows->last_walker();
    }

    std::unique_ptr<SceneTree> tree;
    Shadows* shadows = nullptr;
    std::deque<std::uint32_t> draws;
    int draws_made = 0;
};

TEST_F(Street, TheSpawnTimerRunsOnItsOwn) {
    // The timer must be running without a call from the test, and must repeat, or the street would
    // see one tick at most.
    EXPECT_FALSE(shadows->TIMER->is_stopped());
    EXPECT_FALSE(shadows->TIMER->one_shot());
}

TEST_F(Street, AtTheLimitATickDrawsNothingAndSpawnsNothing) {
    // Four walkers are the limit a new spawner comes with, as the ticks below show.
    for (int i = 0; i < 4; ++i) shadows->spawn_shadow();
    ASSERT_EQ(walkers(), 4u);
    // The count starts again here so that numbers drawn by the direct spawns are left out.
    draws_made = 0;
    for (int i = 0; i < 10; ++i) shadows->_on_Timer_timeout();
    EXPECT_EQ(draws_made, 0);
    EXPECT_EQ(walkers(), 4u);
    // Below the limit a tick draws its four numbers.
    shadows->max_instance = 5;
    shadows->_on_Timer_timeout();
    EXPECT_EQ(draws_made, 4);
}

TEST_F(Street, WalkersStartAtOneMarkerAndAreMirroredWalkingLeft) {
    struct Case {
        bool left_to_right;
        double start_x, end_x;
        bool mirrored;
    };
    // The markers swap roles with the direction: walking left starts at 700 and ends at 100, and
    // only then is the picture mirrored.
    for (const Case& c : {Case{true, 100, 700, false}, Case{false, 700, 100, true}}) {
        shadows->spawn_shadow(true, c.left_to_right, false);
        ShadowWalker* w = shadows->last_walker();
        EXPECT_EQ(w->parent(), shadows->PARENT);
        EXPECT_DOUBLE_EQ(w->global_position().x, c.start_x);
        ASSERT_TRUE(w->x_end_point);
        EXPECT_DOUBLE_EQ(*w->x_end_point, c.end_x);
        EXPECT_EQ(w->flip_h(), c.mirrored) << (c.left_to_right ? "left to right" : "right to left");
        EXPECT_TRUE(w->is_in_group("shadows"));
    }
}

TEST_F(Street, EachFigureWearsItsPicture) {
    struct Case {
        bool male, dark;
        const char* picture;
    };
    for (const Case& c : {Case{true, false, ShadowWalker::MAN}, Case{true, true, ShadowWalker::DARK_MAN},
                          Case{false, true, ShadowWalker::DARK_WOMAN}, Case{false, false, ShadowWalker::WOMAN}}) {
        shadows->spawn_shadow(c.male, true, c.dark);
        EXPECT_EQ(shadows->last_walker()->picture(), c.picture) << c.male << c.dark;
        EXPECT_TRUE(Resources::exists(c.picture)) << c.picture;
    }
}

TEST_F(Street, DrawsDecideSexDirectionDarknessAndWhetherToSpawn) {
    // Odd draws mean yes for the first two questions and even draws no: 1 gives a man, 0 gives
    // right to left. The third draw, 99, is high enough for a dark figure.
    ShadowWalker* w = tick({1, 0, 99, 0});
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->male);
    EXPECT_FALSE(w->left_to_right);
    EXPECT_TRUE(w->dark);
    // Both limits are tested from the inside: 95 is the highest draw that is not dark, and 50 the
    // highest that still spawns.
    w = tick({2, 3, 95, 50});
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->male);
    EXPECT_TRUE(w->left_to_right);
    EXPECT_FALSE(w->dark);
    EXPECT_EQ(tick({1, 1, 0, 51}), nullptr) << "with rate 50 a draw of 51 spawns nothing";
}

TEST_F(Street, DarkChanceZeroOrOneIsNeverDark) {
    // No frame is stepped, so the 400 walkers of the loops all stay and would soon reach the
    // ordinary limit.
    shadows->max_instance = 1000;
    for (int chance : {0, 1}) {
        shadows->dark_chance = chance;
        // The draws run past 99 to cover values that wrap around as well.
        for (std::uint32_t d = 0; d < 200; ++d) {
            ShadowWalker* w = tick({1, 1, d, 0});
            ASSERT_NE(w, nullptr);
            EXPECT_FALSE(w->dark) << "dark_chance " << chance << ", draw " << d;
        }
    }
    // The default 5 makes draws 96 to 99 dark: four in a hundred.
    shadows->dark_chance = 5;
    int dark = 0;
    for (std::uint32_t d = 0; d < 100; ++d) dark += tick({1, 1, d, 0})->dark ? 1 : 0;
    EXPECT_EQ(dark, 4);
}

TEST_F(Street, RateSetsHowManyDrawsSpawn) {
    shadows->max_instance = 100000;
    struct Case {
        int rate;
        int spawning_draws;  // of 0 to 99
    };
    // A higher rate means fewer walkers. A draw spawns when it is at most 100 less the rate: rate
    // 50 lets 0 to 50 through, which is 51 draws, and rate 100 only the 0.
    for (const Case& c : {Case{0, 100}, Case{100, 1}, Case{50, 51}}) {
        shadows->rate = c.rate;
        int spawned = 0;
        for (std::uint32_t d = 0; d < 100; ++d) spawned += tick({1, 1, 0, d}) ? 1 : 0;
        EXPECT_EQ(spawned, c.spawning_draws) << "rate " << c.rate;
    }
    shadows->rate = 100;
    EXPECT_NE(tick({1, 1, 0, 0}), nullptr);
    EXPECT_NE(tick({1, 1, 0, 200}), nullptr) << "draws are taken modulo 100";
    EXPECT_EQ(tick({1, 1, 0, 1}), nullptr);
}

TEST_F(Street, AWalkerMovesAFixedStepAFrameAndLeavesPastItsEnd) {
    shadows->spawn_shadow(true, true, false);
    ShadowWalker* w = shadows->last_walker();
    w->speed = 7;
    tree->step(1.0 / 60);
    EXPECT_DOUBLE_EQ(w->global_position().x, 107);
    tree->step(1.0 / 10);
    EXPECT_DOUBLE_EQ(w->global_position().x, 114) << "the step does not follow the frame's length";
    // From 114 the walker needs 84 more steps of 7 to pass 700, ending at 702. The bound of 200
    // only keeps a walker that never leaves from hanging the test.
    for (int i = 0; i < 200 && walkers() > 0; ++i) tree->step(1.0 / 60);
    EXPECT_EQ(walkers(), 0u);
    EXPECT_EQ(shadows->PARENT->child_count(), 0u);
}

TEST_F(Street, AWalkerPastItsEndFreesItsPlaceForTheNextTickAtOnce) {
    shadows->max_instance = 1;
    shadows->spawn_shadow(true, false, false);
    ShadowWalker* w = shadows->last_walker();
    // One unit before its end at 100, so the next step carries it past.
    w->set_global_position({101, 300});
    // In the same frame the walker passes its end and then the timer ticks:
    // the tick must already find the place free, though the walker's node
    // is only freed when the frame ends.
    draws.assign({1, 1, 0, 0});
    shadows->TIMER->start(0.001);
    tree->step(1.0 / 60);
    ASSERT_EQ(walkers(), 1u) << "the tick in that frame spawned nothing";
    // The place and direction show that this is the new walker, which starts at the left marker,
    // and not the old one on its way left.
    EXPECT_DOUBLE_EQ(shadows->last_walker()->global_position().x, 100);
    EXPECT_TRUE(shadows->last_walker()->left_to_right);
}

TEST(ItemShadow, ItBreathesAroundItsRestingScale) {
    auto tree = testing::registry_tree();
    auto pulse = std::make_unique<ItemShadow>("Glow");
    pulse->set_scale({2, 2});
    pulse->power = 0.25;
    pulse->speed = 1;
    ItemShadow* p = pulse.get();
    tree->change_scene_to(std::move(pulse));
    tree->flush();
    EXPECT_EQ(p->resting_scale().x, 2);
    const double quarter = std::numbers::pi / 2;
    // Cut to 1570 steps of a millisecond, which is a quarter of the wave and so its highest point.
    int frames = static_cast<int>(quarter * 1000);
    for (int i = 0; i < frames; ++i) tree->step(0.001);
    // The power is added to the resting scale, 2 + 0.25; multiplying would give 2.5.
    EXPECT_NEAR(p->scale().x, 2.25, 1e-3);
    EXPECT_NEAR(p->scale().y, 2.25, 1e-3);
    // Half a wave further on, the sine is near -1 and the scale is 2 - 0.25.
    for (int i = 0; i < 2 * frames; ++i) tree->step(0.001);
    EXPECT_NEAR(p->scale().x, 1.75, 1e-3);
    // After a further thousand seconds the time must still lie within one turn, so it is wrapped
    // and does not grow for as long as the game runs.
    for (int i = 0; i < 100000; ++i) tree->step(0.01);
    EXPECT_GE(p->time, -std::numbers::pi);
    EXPECT_LT(p->time, std::numbers::pi);
}

TEST(ItemShadow, WithoutPowerItRestsAndAsksForNoFrames) {
    auto tree = testing::registry_tree();
    auto pulse = std::make_unique<ItemShadow>("Glow");
    ItemShadow* p = pulse.get();
    tree->change_scene_to(std::move(pulse));
    tree->flush();
    tree->step(0.1);
    // The scene change itself may ask for a redraw. Taking that request here leaves only what the
    // resting glow asks for.
    tree->take_redraw();
    for (int i = 0; i < 30; ++i) {
        tree->step(0.1);
        EXPECT_FALSE(tree->take_redraw());
    }
    EXPECT_EQ(p->scale().x, 1);
}

TEST(DemoScreenshot, TheCanvasIsTransparentWhileItIsShown) {
    register_ambience_scenes();
    auto tree = testing::registry_tree();
    EXPECT_FALSE(tree->transparent_background());
    ASSERT_TRUE(tree->change_scene(DemoScreenshot::SCENE_ID));
    tree->flush();
    EXPECT_TRUE(tree->transparent_background());
    // The setting belongs to the tree and outlives the screen, so the demo screen has to take it
    // back when it leaves.
    tree->change_scene_to(std::make_unique<Node>("Next"));
    tree->flush();
    EXPECT_FALSE(tree->transparent_background()) << "the next screen draws its ordinary background";
}

}  // namespace
}  // namespace qm
