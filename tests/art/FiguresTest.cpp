/*
 * Checks that the figures can be built as scenes, that their animations really move, and how a
 * figure's body is set up inside a tree. The first two tests walk the same list of figure ids, one
 * through the scene nodes and the other through the rasterised frame files, so an id added to that
 * list is tested without a change here. The other two put a figure into a scene tree and look at
 * its body there.
 */
#include <gtest/gtest.h>

#include <string>

#include "ArtSupport.h"
#include "characters/CharacterScenes.h"
#include "characters/Monster.h"
#include "platform/draw/AnimatedSprite.h"

namespace qm {
namespace {

class Figures : public ::testing::Test {
protected:
    void SetUp() override { register_character_scenes(); }
};

TEST_F(Figures, EveryClientAndTheMirrorFaceIsAMonsterWithBothAnimations) {
    for (const auto& id : figure_ids()) {
        std::string error;
        auto node = SceneRegistry::instance().instantiate("characters/" + id, &error);
        ASSERT_TRUE(node) << error;
        auto* figure = dynamic_cast<Monster*>(node.get());
        ASSERT_NE(figure, nullptr) << id << " is not a Monster";
        AnimatedSprite* body = figure->get_body();
        ASSERT_NE(body, nullptr) << id << " has no Body/Sprite";
        EXPECT_EQ(body, figure->get_node("Body/Sprite"));
        for (const char* animation : {"normal_idle", "normal_talking"}) {
            ASSERT_TRUE(body->has_animation(animation)) << id << " " << animation;
            body->set_animation(animation);
            // An animation with a single frame would pass the check above and still stand still on
            // screen.
            ASSERT_GT(body->frame_count(), 1) << id << " " << animation << " does not move";
            for (int f = 0; f < body->frame_count(); ++f) {
                body->set_frame(f);
                EXPECT_TRUE(Resources::exists(body->picture())) << body->picture();
            }
        }
    }
}

// The frames are made from one drawing by switching its groups; a drawing
// whose groups the build could not switch would give frames that all look
// alike, and a face that never blinks or speaks.
TEST_F(Figures, BlinkingAndTalkingChangeThePicture) {
    for (const auto& id : figure_ids()) {
        auto rest = testing::rasterise(figure_frame(id, "idle_0"), 320, 430);
        ASSERT_GT(rest.w, 0) << id;
        struct Case {
            const char* frame;
            const char* what;
        };
        for (const Case& c : {Case{"idle_blink", "blinking"}, Case{"idle_2", "breathing in"},
                              Case{"talk_1", "the open mouth"}}) {
            auto other = testing::rasterise(figure_frame(id, c.frame), 320, 430);
            // More than 20 pixels must differ, so a few stray edge pixels do not pass for a
            // movement.
            EXPECT_GT(testing::differing_pixels(rest, other), 20) << id << ": " << c.what << " changes nothing";
        }
        // Blinking changes the eyes only: a small part of the picture.
        auto blink = testing::rasterise(figure_frame(id, "idle_blink"), 320, 430);
        // The bound is a fiftieth of the picture: 2752 pixels when it fills the full 320 by 430.
        EXPECT_LT(testing::differing_pixels(rest, blink), rest.w * rest.h / 50) << id;
    }
}

TEST_F(Figures, TheBodyIgnoresTheOfficeLights) {
    auto tree = testing::registry_tree();
    auto figure = make_figure("monster2");
    // The plain pointer is taken before the figure moves into the tree, so the same body can be
    // read before and after it enters.
    Monster* m = figure.get();
    EXPECT_NE(m->get_body()->light_mask(), 0) << "a sprite is lit until the figure says otherwise";
    tree->change_scene_to(std::move(figure));
    tree->flush();
    EXPECT_EQ(m->get_body()->light_mask(), 0);
}

TEST_F(Figures, AFigureWithoutABodyHasNone) {
    auto tree = testing::registry_tree();
    auto bare = std::make_unique<Monster>("bare");
    // There is a Body here but no Sprite under it, so the lookup has to cope with a path that ends
    // halfway.
    bare->add<CanvasItem>("Body");
    Monster* m = bare.get();
    tree->change_scene_to(std::move(bare));
    tree->flush();
    EXPECT_EQ(m->get_body(), nullptr);
}

}  // namespace
}  // namespace qm
