/*
 * Compares motion with and without the reduce_motion setting. A picture is built, its intro played
 * and its layers and rain sampled as the tree is stepped, first with motion on and then with it
 * reduced. A second test does the same for a panel's position and checks the arithmetic of
 * Globals::fade_speed.
 */
#include <gtest/gtest.h>

#include "services/Globals.h"
#include "globals/ServicesFixture.h"
#include "platform/controls/Control.h"
#include "platform/draw/CanvasItem.h"
#include "platform/draw/FlatGroup.h"
#include "platform/scene/AnimationPlayer.h"
#include "scenes/SceneComposer.h"
#include "scenes/ScenePictures.h"
#include "ui/PanelIntro.h"

namespace qm {
namespace {

class ReduceMotion : public testing::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        start();
    }
    // Where the picture's layers and rain stand over its first seconds.
    std::vector<Vec2> watch(const SceneComposition& picture, bool* anim_runs) {
        Node* holder = tree().root()->add<Node>("Picture");
        build_composition(picture, *holder);
        auto* layers = dynamic_cast<FlatGroup*>(holder->get_node("Layers"));
        auto* rain = dynamic_cast<CanvasItem*>(holder->get_node("Rain"));
        auto* anim = dynamic_cast<AnimationPlayer*>(holder->get_node("Anim"));
        // ASSERT macros return void and cannot be used in a function with a result, so the check
        // is an EXPECT followed by a plain return.
        EXPECT_TRUE(layers && rain && anim);
        std::vector<Vec2> seen;
        if (!layers || !rain || !anim) return seen;
        anim->play("intro");
        for (int i = 0; i < 8; ++i) {
            tree().step(0.25);
            // Pan and zoom are folded into one value: a zoom change of 0.001 shifts both
            // coordinates by 1, so either kind of camera movement shows up in a comparison. Layer
            // samples land on even indexes and rain samples on odd ones.
            seen.push_back(layers->pan() + Vec2{layers->zoom(), layers->zoom()} * 1000.0);
            seen.push_back(rain->position());
        }
        *anim_runs = anim->is_playing();
        holder->queue_free();
        // queue_free puts the removal off, and a step of no length lets the tree carry it out
        // without moving time on, before another picture is built under the same name.
        tree().step(0);
        return seen;
    }
};

// A drifting, raining picture holds still with reduced motion, while its
// animation still runs its length for whatever waits on it.
TEST_F(ReduceMotion, ThePicturesHoldStillAndTheirAnimationStillRuns) {
    const CompositionBook& book = scene_compositions();
    auto it = book.pictures.find("week1_intro2");
    ASSERT_NE(it, book.pictures.end());
    // The test needs a picture that moves by itself; if its motion were changed in the book, the
    // comparison below would lose its meaning.
    ASSERT_EQ(it->second.motion, "drift-right");

    bool runs = false;
    std::vector<Vec2> moving = watch(it->second, &runs);
    EXPECT_TRUE(runs);
    // Eight steps give 16 samples, so size - 2 is index 14, the last layer sample. Index 15 would
    // compare the camera with the rain.
    EXPECT_NE(moving.front(), moving[moving.size() - 2]) << "the camera should drift with motion on";

    globals().access.reduce_motion = true;
    std::vector<Vec2> still = watch(it->second, &runs);
    EXPECT_TRUE(runs) << "the animation ends as early as ever, not at once";
    // i % 2 picks the first sample of the same kind: sample 5 is rain and is compared with sample
    // 1, sample 6 is layers and is compared with sample 0.
    for (std::size_t i = 2; i < still.size(); ++i) EXPECT_EQ(still[i], still[i % 2]) << i;
}

TEST_F(ReduceMotion, PanelsAppearInPlaceAndFadesTakeAFractionOfASecond) {
    auto* panel = tree().root()->add<Control>("Panel");
    auto* anim = tree().root()->add<AnimationPlayer>("Anim");
    const Vec2 rest{400, 300};
    panel->set_position(rest);
    add_panel_intro(*anim, *panel, rest, {0, 40}, 0.35);
    globals().access.reduce_motion = true;
    play_panel_intro(*anim, *panel, true);
    // The position is checked after each step, because a panel that slid and then settled would
    // pass a single check at the end.
    for (int i = 0; i < 6; ++i) {
        tree().step(0.05);
        EXPECT_EQ(panel->position(), rest) << i;
    }
    // Fades of any length take REDUCED_FADE_SECONDS; shorter ones keep theirs.
    EXPECT_DOUBLE_EQ(0.4 / Globals::fade_speed(0.4), Globals::REDUCED_FADE_SECONDS);
    EXPECT_DOUBLE_EQ(Globals::fade_speed(0.1), 1.0);
    globals().access.reduce_motion = false;
    EXPECT_DOUBLE_EQ(Globals::fade_speed(0.4), 1.0);
}

}  // namespace
}  // namespace qm
