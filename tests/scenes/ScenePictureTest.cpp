/*
 * Checks how a story key is turned into a picture and how that picture behaves in the tree.
 * picture_key strips the key down, and picture_scene_id looks it up and falls back to the
 * placeholder when there is no picture for it. The behaviour tests build a node by hand, attach
 * its children and then give it to the root, because entering the tree sets the label text and
 * starts the intro. Removal is requested with queue_free and takes effect when a frame is stepped.
 */
#include <gtest/gtest.h>

#include "SceneFlowWorld.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/controls/Label.h"
#include "platform/scene/AnimationPlayer.h"
#include "scenes/Scene5.h"
#include "scenes/scene_script.h"
#include "services/Sound.h"

namespace qm {
namespace {

struct KeyCase {
    const char* scene_key;
    const char* picture_key;
};

// Printed by what it is, so the test's name stays the same build after build.
void PrintTo(const KeyCase& c, std::ostream* out) { *out << "\"" << c.scene_key << "\""; }

class PictureKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(PictureKeys, CutAtTheFirstInnerDuplicateMarkWithEveryCutscenePrefixRemoved) {
    EXPECT_EQ(SceneManager::picture_key(GetParam().scene_key), GetParam().picture_key);
}

// Both rules can meet in one key: for %%_customer2_end_s2_1$$$2 the prefix %%_ goes and the text
// from $$$ onward is cut, leaving customer2_end_s2_1. In %%_%%_x%%_y three prefixes go and the
// letters between them close up to xy.
INSTANTIATE_TEST_SUITE_P(Cases, PictureKeys,
                         ::testing::Values(KeyCase{"week1_end3", "week1_end3"},
                                           KeyCase{"customer3_end_s2_1$$$2", "customer3_end_s2_1"},
                                           KeyCase{"customer3_end_s2_1$$$3", "customer3_end_s2_1"},
                                           KeyCase{"%%_customer3_end_s1_1", "customer3_end_s1_1"},
                                           KeyCase{"%%_customer2_end_s2_1$$$2", "customer2_end_s2_1"},
                                           // only the first mark cuts
                                           KeyCase{"a$$$2$$$3", "a"},
                                           // a mark at the very start cuts nothing
                                           KeyCase{"$$$2", "$$$2"},
                                           // every prefix goes, wherever it stands
                                           KeyCase{"%%_%%_x%%_y", "xy"},
                                           KeyCase{"", ""}));

struct LabelCase {
    const char* picture_name;
    const char* text;
};

void PrintTo(const LabelCase& c, std::ostream* out) { *out << c.picture_name; }

class PictureLabels : public testing::SceneFlowTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(PictureLabels, TheLabelTellsTheEndingByThePicturesOwnName) {
    auto picture = std::make_unique<scene_script>(GetParam().picture_name);
    // The label goes in before the picture enters the tree, because its text is checked right
    // after add_child, with no frame stepped. The raw pointer outlives the move, since the tree
    // then owns the picture and the label with it.
    auto* label = picture->add<Label>("Label");
    tree().root()->add_child(std::move(picture));
    EXPECT_EQ(label->text(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PictureLabels,
    ::testing::Values(LabelCase{"monster1_end_a_1", "good ending\nkasi pinautang mo"},
                      LabelCase{"customer1_end_b_1", "bad ending kasi\ndi mo pinautang mo"},
                      LabelCase{"_placeholder", "_placeholder"}, LabelCase{"week1_end3", "week1_end3"},
                      // the name must end so: a_10 is not a_1
                      LabelCase{"customer2_end_s2_1a_10", "customer2_end_s2_1a_10"}));

using ScenePictures = testing::SceneFlowTest;

TEST_F(ScenePictures, APictureReportsItsLeavingOnceWhateverTakesItAway) {
    int done = 0;
    auto picture = std::make_unique<scene_script>("week1_end3");
    picture->scene_done.connect([&](scene_script*) { ++done; });
    Node* shown = tree().root()->add_child(std::move(picture));
    tree().step(0);
    EXPECT_EQ(done, 0);
    shown->queue_free();
    EXPECT_EQ(done, 0);  // it leaves at the end of the frame
    tree().step(0);
    EXPECT_EQ(done, 1);
}

TEST_F(ScenePictures, ItsIntroPlaysOnEnteringAndItsSoundOnlyWhenAsked) {
    // Anim and its intro must be there before add_child, since the animation is expected to run as
    // soon as that call returns. The sound has its stream by then too, yet stays silent until
    // Sfx() is called.
    auto picture = std::make_unique<scene_script>("week1_end3");
    auto* anim = picture->add<AnimationPlayer>("Anim");
    anim->add_animation("intro", 1.0);
    auto* sfx = picture->add<AudioPlayer>("Sfx");
    sfx->set_stream("assets/audio/click.wav");
    auto* shown = static_cast<scene_script*>(tree().root()->add_child(std::move(picture)));
    EXPECT_TRUE(anim->is_playing());
    EXPECT_EQ(anim->current_animation(), "intro");
    EXPECT_FALSE(sfx->is_playing());
    shown->Sfx();
    EXPECT_TRUE(sfx->is_playing());
}

TEST_F(ScenePictures, Scene5StopsTheFirstMusicChannelOnceItHasLeft) {
    Sound& sound = *Sound::get();
    // The channel is seen playing before the scene enters and again while it is shown, so the
    // silence at the end comes from the scene leaving and not from music that never started.
    sound.change_bgm("assets/audio/click.wav", 1);
    ASSERT_TRUE(sound.bgm(1)->is_playing());
    Node* shown = tree().root()->add_child(std::make_unique<Scene5>("week1_end3"));
    tree().step(0);
    EXPECT_TRUE(sound.bgm(1)->is_playing());
    shown->queue_free();
    tree().step(0);
    EXPECT_FALSE(sound.bgm(1)->is_playing());
}

TEST_F(ScenePictures, AKeyWithoutAPictureShowsThePlaceholderWhichExistsAndCarriesTheBehaviour) {
    EXPECT_EQ(SceneManager::picture_scene_id("no_such_scene_anywhere"), "scenes/_placeholder");
    EXPECT_EQ(SceneManager::picture_scene_id("%%_no_such_scene$$$2"), "scenes/_placeholder");
    std::unique_ptr<Node> placeholder = SceneRegistry::instance().instantiate("scenes/_placeholder");
    ASSERT_NE(dynamic_cast<scene_script*>(placeholder.get()), nullptr);
    EXPECT_EQ(placeholder->name(), "_placeholder");
    EXPECT_TRUE(placeholder->has_node("Label"));
}

TEST_F(ScenePictures, AnExistingPictureIsFoundByItsKeyAndNamedByIt) {
    // The placeholder is itself a picture of the family.
    EXPECT_EQ(SceneManager::picture_scene_id("_placeholder"), "scenes/_placeholder");
    // Taking %%_ off the front leaves one of the two underscores, and the cut at $$$ drops the 2,
    // so the key becomes _placeholder.
    EXPECT_EQ(SceneManager::picture_scene_id("%%__placeholder$$$2"), "scenes/_placeholder");
}

}  // namespace
}  // namespace qm
