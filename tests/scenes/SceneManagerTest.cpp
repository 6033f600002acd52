/*
 * Drives the scene manager in both its uses: as a screen of its own, playing a sequence handed
 * over through Globals, and as a child of the office, playing cutscenes given to start_cutscene.
 * Handed-over values have to be set before the screen opens. finish_scene then reports an outcome
 * key, which either names the next scene or closes the sequence. The checks follow the result
 * through the playing key, the week flags in memory and on disk, the recorded screens and the
 * story_update signals.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneFlowWorld.h"
#include "engine/ContentManager.h"
#include "engine/ReadingAids.h"
#include "engine/DialogueBox.h"
#include "engine/StoryHUD.h"
#include "platform/controls/Label.h"
#include "engine/StoryManager.h"
#include "services/Achievements.h"
#include "game/SceneTransitioner.h"
#include "platform/controls/Button.h"
#include "platform/controls/ColorRect.h"
#include "scenes/scene_script.h"

namespace qm {
namespace {

using StandAloneScenes = testing::SceneFlowTest;

// What a stand-alone sequence is handed, how it ends, and where it leads.
struct SequenceCase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits and
    // underscores.
    const char* name;
    const char* first_key;
    bool week_ending;       // temp_comp_index set by the office
    const char* last;       // the last outcome, or "SKIP"
    const char* screen;     // the screen that follows
    bool intro, end;        // the week flags afterwards, in memory and on disk
    const char* achievement;  // reached by the conclusion, or ""
};

// Printed by what it is, so the test's name stays the same build after build.
void PrintTo(const SequenceCase& c, std::ostream* out) { *out << c.name; }

// The fixture already derives from ::testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class Sequences : public testing::SceneFlowTest, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(Sequences, ConcludeWithTheirWeekFlagOneSaveAndOneChangeOfScreen) {
    const SequenceCase& c = GetParam();
    start_slot();
    globals().temp_scene = c.first_key;
    // The rows that set this are the week endings, which raise the end flag and lead to
    // ui/CompletionIndex instead of the office.
    if (c.week_ending) globals().temp_comp_index = Value::dict({{"index", 1}, {"max", 8}, {"need", 2}});
    SceneManager& sm = open_scene_manager();
    // The hand-over works once: the manager moves the key into its own temp_scene and clears the
    // global, so a later opening does not replay the sequence.
    EXPECT_TRUE(globals().temp_scene.is_null());
    EXPECT_EQ(sm.temp_scene, Value(c.first_key));
    run(0.6);
    EXPECT_EQ(playing(sm), c.first_key);
    EXPECT_TRUE(sm.SKIP->visible());
    EXPECT_EQ(sm.SKIP->text(), "SKIP");

    // "SKIP" in a row is a marker for this test and not an outcome key, so it is turned into a
    // press of the button.
    if (std::string(c.last) == "SKIP")
        sm.SKIP->pressed.emit();
    else
        finish_scene(sm, c.last);
    // No time has passed since the conclusion, so flags and file must be written right then and
    // not after the fade.
    EXPECT_EQ(week_flag("intro"), Value(c.intro));
    EXPECT_EQ(week_flag("end"), Value(c.end));
    EXPECT_EQ(stored_week_flag("intro"), Value(c.intro));
    EXPECT_EQ(stored_week_flag("end"), Value(c.end));
    // A second Skip while the screen fades changes nothing more.
    sm.SKIP->pressed.emit();
    settle();
    // Comparing the whole list also catches a second change of screen, which a repeated conclusion
    // would cause.
    EXPECT_EQ(screens, (std::vector<std::string>{c.screen}));
    EXPECT_TRUE(dynamic_cast<SceneManager*>(tree().current_scene()) == nullptr);
    Achievements& achievements = *globals().ACHIEVEMENTS;
    // All four keys are compared, so an achievement unlocked by mistake fails too. A row that
    // names none needs all of them locked.
    for (const char* key : {"youwin", "neutral", "caught2", "neutral2"})
        EXPECT_EQ(achievements.is_unlocked(key), std::string(c.achievement) == key) << key;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Sequences,
    ::testing::Values(
        SequenceCase{"intro_ends", "week1_intro1", false, "week1_intro5_FINAL_END", "game/Game", true, false, ""},
        SequenceCase{"intro_skipped", "week1_intro1", false, "SKIP", "game/Game", true, false, ""},
        SequenceCase{"client_ending", "monster1_end_b_1", false, "monster1_end_b_1_FINAL_END", "game/Game", false, false, ""},
        SequenceCase{"client_ending_skipped", "customer2_end_a_1", false, "SKIP", "game/Game", false, false, ""},
        SequenceCase{"good_week_ends", "week1_end1", true, "week1_end9_FINAL_END", "ui/CompletionIndex", false, true, "youwin"},
        SequenceCase{"bad_week_ends", "week1_badend1", true, "week1_end7_FINAL_END", "ui/CompletionIndex", false, true, "neutral"},
        SequenceCase{"good_week_skipped", "week1_end1", true, "SKIP", "ui/CompletionIndex", false, true, "youwin"},
        SequenceCase{"bad_week_skipped", "week1_badend1", true, "SKIP", "ui/CompletionIndex", false, true, "neutral"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StandAloneScenes, EachOutcomeFadesToTheSceneItNamesInFrontOfItsPicture) {
    start_slot();
    globals().temp_scene = "week1_intro1";
    SceneManager& sm = open_scene_manager();
    run(0.6);
    ASSERT_NE(sm.active_scene, nullptr);
    // Kept only to compare addresses. Once the fade has swapped the pictures it must not be
    // dereferenced.
    scene_script* first = sm.active_scene;
    finish_scene(sm, "week1_intro2");
    // the old scene and picture stay while the screen darkens
    EXPECT_EQ(sm.active_scene, first);
    EXPECT_TRUE(sm.BLACK->visible());
    // The swap happens when the screen is fully dark; two spare frames absorb the rounding of
    // summed frame times.
    run(SceneTransitioner::FADE_OUT_SECONDS + 2 * FRAME);
    EXPECT_EQ(playing(sm), "week1_intro2");
    EXPECT_NE(sm.active_scene, first);
    EXPECT_EQ(sm.SCENE->child_count(), 1u);
    // Found by its key, also when the picture before had the same one.
    std::string picture = SceneManager::picture_scene_id("week1_intro2").substr(std::string("scenes/").size());
    // The node is named like the picture's id without its folder, so "scenes/x" is looked up as
    // "x".
    EXPECT_EQ(sm.SCENE->get_node(picture), sm.active_scene);
    run(SceneTransitioner::FADE_IN_SECONDS + 2 * FRAME);
    EXPECT_FALSE(sm.BLACK->visible());
    EXPECT_TRUE(screens.empty());
}

TEST_F(StandAloneScenes, AFailedSaveShowsEndSceneAndTheScreenStillChanges) {
    // No slot in use: the save store refuses to write.
    globals().temp_scene = "monster1_end_a_1";
    SceneManager& sm = open_scene_manager();
    run(0.6);
    // The button stays away during normal play and appears only once a save has failed.
    EXPECT_FALSE(sm.ENDSCENE->visible());
    finish_scene(sm, "monster1_end_a_1_FINAL_END");
    EXPECT_TRUE(sm.ENDSCENE->visible());
    // Nobody presses the button here: the fade runs on and changes the screen by itself.
    settle();
    EXPECT_EQ(screens, (std::vector<std::string>{"game/Game"}));
}

TEST_F(StandAloneScenes, EndScenePressedBeforeTheFadeSavesAgainAndSwitchesAtOnce) {
    globals().temp_scene = "monster1_end_a_1";
    SceneManager& sm = open_scene_manager();
    run(0.6);
    finish_scene(sm, "monster1_end_a_1_FINAL_END");
    ASSERT_TRUE(sm.ENDSCENE->visible());
    start_slot();  // the disk has room again
    sm.ENDSCENE->pressed.emit();
    // A step of zero seconds lets the change of screen take place without moving the fade, so a
    // switch that waited for the fade would fail here.
    tree().step(0);
    EXPECT_EQ(screens, (std::vector<std::string>{"game/Game"}));
    // start_slot sets up the week only in memory, so finding its flag on disk shows that the press
    // saved again.
    EXPECT_FALSE(stored_week_flag("end").is_null());
}

TEST_F(StandAloneScenes, WithoutAHandedOverKeyTheDefaultScenePlaysAndSkipLeadsToTheOffice) {
    start_slot();
    SceneManager& sm = open_scene_manager();
    run(0.6);
    // With neither a scene key nor a post-end list in Globals, the manager falls back to its
    // default instead of staying empty.
    EXPECT_EQ(playing(sm), SceneManager::DEFAULT_SCENE);
    sm.SKIP->pressed.emit();
    settle();
    EXPECT_EQ(screens, (std::vector<std::string>{"game/Game"}));
}

TEST_F(StandAloneScenes, TheReadingAidsMarkersAndTogglesKeepClearOfSkipAndOfEachOther) {
    start_slot();
    SceneManager& sm = open_scene_manager();
    run(0.6);
    StoryManager* manager = sm.STORYPLAYER->STORYMANAGER;
    StoryHUD* hud = manager->HUD;
    // Only Skip, which leaves the sequence, says SKIP.
    EXPECT_EQ(sm.SKIP->text(), "SKIP");
    EXPECT_NE(hud->SKIP->text(), "SKIP");
    // The comparisons are strict, so rectangles that only touch do not overlap: with spans 0 to 10
    // and 10 to 20, 10 < 10 is false.
    auto overlap = [](Rect2 a, Rect2 b) {
        return a.position.x < b.end().x && b.position.x < a.end().x && a.position.y < b.end().y &&
               b.position.y < a.end().y;
    };
    // Both modes are switched on first because the markers have to be visible for their places to
    // be compared.
    manager->AIDS->set_auto(true);
    manager->AIDS->set_skip(true);
    std::vector<Control*> marks = {hud->AutoMarker, hud->SkipMarker};
    std::vector<Control*> others = {sm.SKIP, hud->NEXT, hud->PREV, hud->LOG, hud->AUTO, hud->SKIP,
                                    hud->DIALOGUEMAIN};
    for (Control* mark : marks) {
        ASSERT_TRUE(mark->visible());
        for (Control* other : others)
            EXPECT_FALSE(overlap(mark->global_rect(), other->global_rect())) << mark->name() << " under " << other->name();
    }
    EXPECT_FALSE(overlap(hud->AutoMarker->global_rect(), hud->SkipMarker->global_rect()));
    manager->AIDS->set_auto(false);
    manager->AIDS->set_skip(false);
}

// --- post-end scenes ---

TEST_F(StandAloneScenes, PostEndScenesPlayInListOrderEveryPartInFullThenTheOffice) {
    start_slot();
    globals().temp_post_end_scenes = Value::array({"post_end_week1_m3_amount0_1", "post_end_week1_c5_amount2_1"});
    // A second handle on the same array. It still shows what is left after the manager has cleared
    // the global.
    Value list = globals().temp_post_end_scenes;
    SceneManager& sm = open_scene_manager();
    run(0.6);
    EXPECT_EQ(playing(sm), "post_end_week1_m3_amount0_1");
    EXPECT_EQ(list.size(), 1u);  // the first key was taken off the shared list

    // The later parts of a scene in several parts play as usual.
    finish_scene(sm, "post_end_week1_m3_part2_amount0_1");
    // One second covers the fade out, the swap and the start of the next part.
    run(1.0);
    EXPECT_EQ(playing(sm), "post_end_week1_m3_part2_amount0_1");
    finish_scene(sm, "post_end_week1_m3_part3_amount0_1");
    run(1.0);
    // A key ending in _end closes the current scene, and the manager then takes the next key off
    // the list. Part keys such as the two above only continue the same scene.
    finish_scene(sm, "post_end_week1_m3_part3_amount0_1_end");
    run(1.0);
    EXPECT_EQ(playing(sm), "post_end_week1_c5_amount2_1");
    EXPECT_TRUE(list.empty());
    // a replaced picture never ends the sequence
    EXPECT_TRUE(screens.empty());
    // The week counts as ended only after the last listed scene, so the flag must still be down
    // between two of them.
    EXPECT_FALSE(week_flag("end").as_bool());

    finish_scene(sm, "post_end_week1_c5_amount2_1_end");
    run(SceneTransitioner::FADE_OUT_SECONDS + 2 * FRAME);
    // With nothing left to play, the picture is removed once the screen is dark, before the office
    // replaces this screen.
    EXPECT_EQ(sm.active_scene, nullptr);
    EXPECT_TRUE(week_flag("end").as_bool());
    EXPECT_TRUE(globals().temp_post_end_scenes.is_null());
    settle();
    EXPECT_EQ(screens, (std::vector<std::string>{"game/Game"}));
}

TEST_F(StandAloneScenes, ASinglePostEndSceneLeadsToTheOfficeOnceItsEndKeyClosesIt) {
    start_slot();
    globals().temp_post_end_scenes = Value::array({"post_end_week1_c1_necklace_1"});
    SceneManager& sm = open_scene_manager();
    run(0.6);
    finish_scene(sm, "post_end_week1_c1_necklace_1_end");
    settle();
    EXPECT_EQ(screens, (std::vector<std::string>{"game/Game"}));
    EXPECT_TRUE(stored_week_flag("end").is_bool());
    EXPECT_TRUE(week_flag("end").as_bool());
}

TEST_F(StandAloneScenes, SkipDuringPostEndScenesEndsTheWeekAndLeadsToTheOffice) {
    start_slot();
    globals().temp_post_end_scenes = Value::array({"post_end_week1_m1_amount0_1", "post_end_week1_c2_interest2_1"});
    SceneManager& sm = open_scene_manager();
    run(0.6);
    // Skip concludes the whole list and not just the scene on show. The flag and the cleared
    // global are checked before any step, so the press itself must do both.
    sm.SKIP->pressed.emit();
    EXPECT_TRUE(week_flag("end").as_bool());
    EXPECT_TRUE(globals().temp_post_end_scenes.is_null());
    // The scene on show ending while the screen fades starts nothing more:
    // the skipped scene never counts as seen for the gallery.
    finish_scene(sm, "post_end_week1_m1_amount0_1_end");
    settle();
    EXPECT_EQ(screens, (std::vector<std::string>{"game/Game"}));
    EXPECT_FALSE(save().scenes.has("post_end_week1_c2_interest2_1"));
}

// --- gallery replays ---

TEST_F(StandAloneScenes, AGalleryReplayPlaysOnlyTheChosenSceneAndComesBackToTheGallery) {
    // In gallery mode the scene comes from current_scene; temp_scene is not set at all.
    globals().gallery_mode = true;
    globals().current_scene = "post_end_week1_m3_amount0_1";
    SceneManager& sm = open_scene_manager();
    EXPECT_EQ(sm.SKIP->text(), "Gallery");
    run(0.6);
    EXPECT_EQ(playing(sm), "post_end_week1_m3_amount0_1");
    EXPECT_EQ(sm.STORYPLAYER->STORYMANAGER->prev_key, std::optional<std::string>("prologue"));  // the default never played
    // The parts of one scene belong to a single replay, so only the _end key after the third part
    // leads back.
    finish_scene(sm, "post_end_week1_m3_part2_amount0_1");
    run(1.0);
    finish_scene(sm, "post_end_week1_m3_part3_amount0_1");
    run(1.0);
    EXPECT_TRUE(screens.empty());
    finish_scene(sm, "post_end_week1_m3_part3_amount0_1_end");
    settle();
    EXPECT_EQ(screens, (std::vector<std::string>{"ui/gallery"}));
    // no slot was in use: nothing was written
    EXPECT_FALSE(std::filesystem::exists(UserDir::file("save1.dat")));
}

TEST_F(StandAloneScenes, SkipDuringAGalleryReplayReturnsToTheGallery) {
    // No slot is started here either, so the return must not depend on a save that works.
    globals().gallery_mode = true;
    globals().current_scene = "post_end_week1_c4_wedding_ring_1";
    SceneManager& sm = open_scene_manager();
    run(0.6);
    sm.SKIP->pressed.emit();
    settle();
    EXPECT_EQ(screens, (std::vector<std::string>{"ui/gallery"}));
}

// --- the office's cutscene player ---

class EmbeddedScenes : public testing::SceneFlowTest {
protected:
    // The base has to run first, since start_slot writes into the Save service that it creates.
    void SetUp() override {
        SceneFlowTest::SetUp();
        start_slot();
        auto office = std::make_unique<Control>("Game");
        // Built with true, the manager lives inside another screen: it waits for start_cutscene
        // instead of playing its default scene.
        sm = office->add<SceneManager>(true, "CutsceneManager");
        tree().change_scene_to(std::move(office), "game/Game");
        tree().step(0);
        // Forgets the change to the office made just above, so the tests see only what the manager
        // causes.
        screens.clear();
        sm->story_update.connect([this](bool state, const std::string& key) {
            updates.push_back((state ? "open:" : "close:") + key);
        });
    }
    // Owned by the office node. Once a fresh office has replaced that one, the pointer is dead, so
    // tests that leave look only at screens, updates and the services afterwards.
    SceneManager* sm = nullptr;
    std::vector<std::string> updates;
};

TEST_F(EmbeddedScenes, RestsHiddenUntilTheOfficeHandsItACutscene) {
    run(1.0);
    EXPECT_FALSE(sm->SKIP->visible());
    EXPECT_FALSE(sm->TRANSITIONER->visible());
    EXPECT_FALSE(sm->ENDSCENE->visible());
    // No picture may be built ahead of a cutscene, not even after a second of frames.
    EXPECT_EQ(sm->SCENE->child_count(), 0u);
    EXPECT_EQ(playing(*sm), "");
}

TEST_F(EmbeddedScenes, ACutsceneOpensWithoutItsPrefixAndItsEndKeyGoesBackToTheOffice) {
    sm->start_cutscene("%%_customer3_cutscene_basic_info1");
    // The office is told within the call, before any frame has passed, and gets the key without
    // its leading "%%_".
    EXPECT_EQ(updates, (std::vector<std::string>{"open:customer3_cutscene_basic_info1"}));
    EXPECT_TRUE(sm->cutscene_active);
    EXPECT_TRUE(sm->TRANSITIONER->visible());
    run(0.6);
    EXPECT_EQ(playing(*sm), "customer3_cutscene_basic_info1");
    EXPECT_FALSE(sm->SKIP->visible());

    // The outcome need not repeat the scene's own key. It is passed on to the office unchanged in
    // the close signal.
    finish_scene(*sm, "customer3_info_basic_info_end");
    run(SceneTransitioner::FADE_OUT_SECONDS + 2 * FRAME);
    EXPECT_EQ(updates, (std::vector<std::string>{"open:customer3_cutscene_basic_info1",
                                                 "close:customer3_info_basic_info_end"}));
    // By now the manager is back in its resting state, ready for another start_cutscene.
    EXPECT_FALSE(sm->cutscene_active);
    EXPECT_EQ(sm->active_scene, nullptr);
    EXPECT_FALSE(sm->TRANSITIONER->visible());
    settle();
    EXPECT_TRUE(screens.empty());
}

TEST_F(EmbeddedScenes, AFinalChainShowsSkipAtItsLastPictureAndEndsInAFreshOffice) {
    Globals::get()->active_monster = "customer3";
    sm->start_cutscene("%%_customer3_end_s2_1");
    run(0.6);
    // The choice's answer shows the same picture again, from its start, at once.
    scene_script* before = sm->active_scene;
    finish_scene(*sm, "customer3_end_s2_1$$$2");
    // No frame is stepped between the outcome and this check, so a fade before the answer would
    // fail here.
    EXPECT_EQ(playing(*sm), "customer3_end_s2_1$$$2");
    EXPECT_NE(sm->active_scene, before);
    EXPECT_FALSE(sm->TRANSITIONER->transitioning);
    EXPECT_FALSE(sm->SKIP->visible());

    finish_scene(*sm, "customer3_end_s2_1a_last");
    // The chain turns final as soon as the _last key arrives, so Skip is offered while the fade to
    // that picture is still running.
    EXPECT_TRUE(sm->_final);
    EXPECT_TRUE(sm->SKIP->visible());
    run(0.6);
    EXPECT_EQ(playing(*sm), "customer3_end_s2_1a_last");

    // Skip ends the picture-only scene as its last line would.
    sm->SKIP->pressed.emit();
    settle();
    EXPECT_EQ(screens, (std::vector<std::string>{"game/Game"}));
    // Only the opening was reported: a final chain replaces the office instead of handing control
    // back to it.
    EXPECT_EQ(updates, (std::vector<std::string>{"open:customer3_end_s2_1"}));
}

TEST_F(EmbeddedScenes, AChainThatTurnsFinalOnlyAtItsEndSavesAndLeavesForAFreshOffice) {
    sm->start_cutscene("%%_customer3_end_s1_1");
    EXPECT_EQ(updates, (std::vector<std::string>{"open:customer3_end_s1_1"}));
    run(0.6);
    // None of these keys makes the chain final, so Skip stays hidden until the FINAL_END key
    // concludes it.
    for (const char* next : {"customer3_end_s1_2", "customer3_end_s1_3", "customer3_end_s1_4", "customer3_end_s1_5"}) {
        finish_scene(*sm, next);
        run(1.0);
        EXPECT_EQ(playing(*sm), next);
        EXPECT_FALSE(sm->SKIP->visible());
    }
    finish_scene(*sm, "customer3_end_s1_5_FINAL_END");
    settle();
    EXPECT_EQ(screens, (std::vector<std::string>{"game/Game"}));
    EXPECT_EQ(updates.size(), 1u);  // no close: the office is replaced
    EXPECT_TRUE(std::filesystem::exists(UserDir::file("save1.dat")));
    // The closing key customer3_end_s1_5_FINAL_END is what earns caught2, the same as for a chain
    // played on a screen of its own.
    EXPECT_TRUE(globals().ACHIEVEMENTS->is_unlocked("caught2"));
}

TEST_F(EmbeddedScenes, SkipWhileNotFinalDoesNothing) {
    sm->start_cutscene("%%_customer3_cutscene_basic_info1");
    run(0.6);
    // Emitting the signal bypasses the hidden button, so this tests the handler's own check and
    // not just the button's visibility.
    sm->SKIP->pressed.emit();
    settle();
    EXPECT_TRUE(screens.empty());
    EXPECT_EQ(playing(*sm), "customer3_cutscene_basic_info1");
}

}  // namespace
}  // namespace qm
