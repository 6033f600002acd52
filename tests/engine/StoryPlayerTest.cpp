/*
 * Runs the story player inside a PlayerWorld and checks what a player would notice: which music a
 * scene brings, how keys and clicks move the lines, and what loading a week leaves behind. The
 * music tests begin with the lookup table alone and then follow new_scene into the audio player.
 * The plain StoryPlayer tests need no game-wide services; the StoryPlayerServices ones create them
 * first, because scene keys, start counts, special endings and display names live in Globals and
 * Save. A scene has to be started with new_scene before lines can be moved or an outcome awaited.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "EngineTestSupport.h"
#include "services/Globals.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/controls/Gui.h"
#include "platform/files/OS.h"
#include "services/Save.h"
#include "services/SceneReference.h"

namespace qm {
namespace {

using testing::PlayerWorld;

// Music files are not part of the tests; their absence is only a message.
class QuietMessages {
public:
    QuietMessages() { OS::set_message_sink([](const std::string&) {}); }
    ~QuietMessages() { OS::set_message_sink({}); }
};

// Music is compared by these asset paths and not by track name, so two tracks that share a file
// count as the same music.
constexpr const char* GOOD_ENDING = "assets/audio/BGM/Good_Ending_MC.mp3";
constexpr const char* GOOD_ENDING_2 = "assets/audio/BGM/Good_Ending_MC_2.mp3";

// The match is exact in case: WEEK1_END1 gets no track, although week1_end1 has one in the next
// test. A key that no track lists gives nullopt and no default.
TEST(SceneMusic, TheTableGivesTheFirstTrackThatListsTheKey) {
    struct Case {
        const char* key;
        std::optional<std::string> track;
    };
    const std::vector<Case> cases = {
        {"week1_intro3", "BGM3"},
        {"customer3_end_s1_1", "HAPPY"},
        {"monster2_end_b_1", "ANGRY"},
        {"week1_end9", "MC_Outside"},
        {"week1_end4", "GoodEnding"},
        {"week1_end8", "GoodEnding2"},
        {"post_end_week1_m3_part3_amount0_1", "Endings"},
        {"post_end_week1_c1_necklace_1_end", "Endings"},
        {"week1_badend7", "Bad_Ending_Mc"},
        {"", "BGM"},
        {"customer1_intro", std::nullopt},
        {"WEEK1_END1", std::nullopt},
    };
    SceneReference table;
    for (const auto& c : cases) EXPECT_EQ(table.track_for(c.key), c.track) << c.key;
    // music_for goes one step further than track_for and gives the asset path, which is what the
    // player compares when a scene starts.
    EXPECT_EQ(table.music_for("customer1_end_a_1"), table.music_for("week1_end2"));
    EXPECT_EQ(table.music_for("week1_badend1"), std::string("assets/audio/BGM/Bad_Ending_Scenes.mp3"));
    // The order is pinned along with the size. The first track that lists a key wins, so moving an
    // entry could change the music of a key listed twice.
    ASSERT_EQ(table.sound_path.size(), 10u);
    EXPECT_EQ(table.sound_path.front().first, "BGM");
    EXPECT_EQ(table.sound_path.back().first, "Bad_Ending_Mc");
}

// active_music holds the path of the last music started. It is empty until a scene with a track
// comes, and only a different path replaces it.
TEST(SceneMusic, ATrackSwitchesOnlyWhenTheAssetPathChanges) {
    QuietMessages quiet;
    PlayerWorld w(true);
    AudioPlayer* music = w.player->BGmusic;
    EXPECT_FALSE(w.player->active_music);

    w.player->new_scene("three_lines");  // no track: silence stays
    EXPECT_FALSE(music->is_playing());
    EXPECT_FALSE(w.player->active_music);

    w.player->new_scene("week1_end1");
    EXPECT_EQ(music->stream_path(), GOOD_ENDING);
    EXPECT_TRUE(music->is_playing());
    EXPECT_TRUE(music->loop());
    EXPECT_EQ(music->bus(), "background");

    // Stopping it shows whether a scene starts it again.
    music->stop();
    // week1_end2 leads to the path already in active_music, so new_scene leaves the audio player
    // alone. The player stays stopped, which shows that the decision rests on the path and not on
    // whether sound is running.
    w.player->new_scene("week1_end2");
    EXPECT_FALSE(music->is_playing());
    w.player->new_scene("customer3_end_s1_2");  // HAPPY: the same file
    EXPECT_FALSE(music->is_playing());
    // A scene without a track doesn't clear active_music. Otherwise the next scene with the same
    // file would start it over from the beginning.
    w.player->new_scene("three_lines");
    EXPECT_EQ(w.player->active_music, std::string(GOOD_ENDING));

    // Here the path differs from active_music, so the stream is replaced and started, even though
    // the player had been stopped by hand.
    w.player->new_scene("week1_end5");
    EXPECT_EQ(music->stream_path(), GOOD_ENDING_2);
    EXPECT_TRUE(music->is_playing());
    EXPECT_EQ(w.player->active_music, std::string(GOOD_ENDING_2));
}

// The keys go through the tree's input dispatch, so the bindings are tested together with the
// player's reaction to them.
TEST(StoryPlayer, TheInputActionsMoveTheLines) {
    PlayerWorld w;
    w.player->new_scene("three_lines");
    // Sends the key down and then up, so no key is left held between the steps.
    auto press = [&](SDL_Keycode key) {
        InputEvent down = InputEvent::key_event(key, true);
        w.tree.dispatch_input(down);
        InputEvent up = InputEvent::key_event(key, false);
        w.tree.dispatch_input(up);
    };
    // The line is still being typed out, so the first press only finishes it and idx stays 0. The
    // second press finds it complete and moves idx to 1.
    press(SDLK_RETURN);  // completes
    press(SDLK_SPACE);   // next line
    EXPECT_EQ(w.content->idx, 1);
    w.type_out();
    press(SDLK_PAGEUP);
    EXPECT_EQ(w.content->idx, 0);
    // A held key's repeats are no presses.
    w.type_out();
    // The line has been typed out by now, so a real press of Return would move idx to 1. That it
    // stays 0 shows the repeat was ignored.
    InputEvent repeat = InputEvent::key_event(SDLK_RETURN, true);
    repeat.echo = true;
    w.tree.dispatch_input(repeat);
    EXPECT_EQ(w.content->idx, 0);
}

// A click on NEXT could count twice, once for the button and once as a click on the scene. The
// first click would then complete the line and also move to idx 1, which is why idx is checked
// after every click.
TEST(StoryPlayer, AClickOnNextMovesOnceAndAClickOnTheBoxCountsAsNext) {
    PlayerWorld w;
    Gui gui(w.tree);
    w.player->new_scene("three_lines");
    w.tree.step(0.01);
    auto click = [&](Vec2 at) {
        InputEvent down = InputEvent::mouse_button(SDL_BUTTON_LEFT, true, at);
        w.tree.dispatch_input(down);
        InputEvent up = InputEvent::mouse_button(SDL_BUTTON_LEFT, false, at);
        w.tree.dispatch_input(up);
    };
    click(Gui::center_of(w.hud->NEXT));  // completes the line, nothing more
    EXPECT_EQ(w.content->idx, 0);
    EXPECT_FALSE(w.parser->playing);
    click(Gui::center_of(w.hud->NEXT));
    EXPECT_EQ(w.content->idx, 1);
    w.type_out();
    click(Gui::center_of(w.hud->DIALOGUE2));  // the player's box lets the click through
    EXPECT_EQ(w.content->idx, 2);
}

// A failed load returns false and names the week on stderr. It must not drop the table in use, or
// the running story would lose its scenes.
TEST(StoryPlayer, LoadingAWeekThatCannotBeReadSaysSoAndKeepsTheOldTable) {
    PlayerWorld w;
    w.player->story_dir = testing::fixture_dir() / "nowhere";
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(w.player->load_story(2));
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), ::testing::HasSubstr("week 2"));
    // The scene comes from the table the world had before the failed load. One event shows that it
    // was still found.
    w.player->new_scene("single");
    EXPECT_EQ(w.events.size(), 1u);
}

// With the game-wide services on an empty user folder.
class StoryPlayerServices : public ::testing::Test {
protected:
    // Members are built before this body runs, so the user folder is already in place when the
    // services are created.
    StoryPlayerServices() {
        create_services(world.tree);
        world.player->story_dir = testing::fixture_dir();
    }
    // Keep this member above world: it is then set up first and destroyed last, so the world never
    // outlives its user folder.
    testing::ScopedUserDir user;
    PlayerWorld world{false, nullptr};
};

// load_story appends to story_keys and doesn't replace them, so loading the same week twice leaves
// each key in the list twice.
TEST_F(StoryPlayerServices, EveryLoadAppendsTheSceneKeysAgain) {
    Value& keys = Globals::get()->story_keys;
    // Sizes are measured from here, so the test doesn't depend on the list starting out empty.
    std::size_t before = keys.size();
    ASSERT_TRUE(world.player->load_story(1));
    std::size_t entries = testing::fixture_table()->entries().size();
    EXPECT_EQ(keys.size(), before + entries);
    // The variant is cut from the key. idle_day1 has three variants and so fills the places before
    // to before + 2 with the same text.
    EXPECT_EQ(keys.at(before), Value("idle_day1"));  // one per variant
    EXPECT_EQ(keys.at(before + 2), Value("idle_day1"));
    ASSERT_TRUE(world.player->load_story(1));
    EXPECT_EQ(keys.size(), before + 2 * entries);
    EXPECT_EQ(world.parser->cnode(), world.hud->DIALOGUEMAIN);
}

// Two starts of one scene count as 2, whether or not the first was played to its end. The outcome
// then takes two forms: ended keeps customer3_final as the scene gave it, while done receives the
// special ending put in its place.
TEST_F(StoryPlayerServices, EveryStartIsCountedAndEveryOutcomePassesTheSpecialEndings) {
    ASSERT_TRUE(world.player->load_story(1));
    Globals& globals = *Globals::get();
    Save& save = *Save::get();
    save.new_save("save1");
    globals.active_monster = "customer3";
    // The progress has to be stored before the scene is played through, because the outcome is
    // exchanged when the scene ends.
    globals.save_progress(globals.week, "customer3", "customer3_collateral_yourself");

    world.player->new_scene("special");
    world.player->new_scene("special");
    EXPECT_EQ(save.scenes.get("special"), Value(2));
    world.play_through();
    ASSERT_EQ(world.ended.size(), 1u);
    EXPECT_EQ(world.ended[0].outcome, "customer3_final");
    EXPECT_EQ(world.done, std::vector<std::string>{"%%_customer3_end_s1_1"});

    // A missing key is not a start.
    ::testing::internal::CaptureStderr();
    world.player->new_scene("no_such_scene");
    ::testing::internal::GetCapturedStderr();
    // Asks with has and not for a count, so even an entry with the value 0 would fail.
    EXPECT_FALSE(save.scenes.has("no_such_scene"));
}

TEST_F(StoryPlayerServices, DisplayNamesComeFromTheGlobalTable) {
    ASSERT_TRUE(world.player->load_story(1));
    // The name is set after the week is loaded and still shows, so a change to the table reaches
    // scenes started later.
    Globals::get()->names.set("WIFE1", "MRS. DELA CRUZ");
    world.player->new_scene("routing");
    // In each round type_out finishes the line, the first next moves on and the second completes
    // the new line. Four rounds lead from idx 0 to idx 4, with its text fully shown.
    for (int i = 0; i < 4; ++i) {
        world.type_out();
        world.next();
        world.next();
    }
    EXPECT_EQ(world.shown(), "Wife speaks.");
    EXPECT_EQ(world.hud->DIALOGUE->name_label()->text(), "MRS. DELA CRUZ");
}

}  // namespace
}  // namespace qm
