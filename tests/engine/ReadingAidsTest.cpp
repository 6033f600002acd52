/*
 * Checks the aids around reading: the history of shown lines, automatic advance, skipping of seen
 * lines and hiding of the boxes. Lines played in a world flow into LineHistory and SeenLines,
 * which are single instances that outlive it, and the auto and skip switches can be asked without
 * a world at all. Tests therefore clear what they depend on before a scene starts, and one test
 * hands seen lines from one world to the next on purpose. Keys go through the tree's input
 * dispatch, whereas presses by next() call the handler.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/HistoryPanel.h"
#include "engine/LineHistory.h"
#include "engine/ReadingAids.h"
#include "engine/SeenLines.h"
#include "platform/input/InputMap.h"

namespace qm {
namespace {

using testing::PlayerWorld;

const char* READING_STORY = R"(=== reading||
CUSTOMER1||Good evening, [color=#00d502]hija[/color].
PLAYER||What brings you here?
Rain on the window.
CUSTOMER1||Money, what else.
?1 Lend -> reading_lend
?2 Refuse -> reading_refuse
)";

// A world with clean history, no seen lines and both modes off. The clearing comes before
// new_scene so that the opening line is recorded into an empty history.
struct ReadingWorld : PlayerWorld {
    ReadingWorld() : PlayerWorld(false, testing::table_from(READING_STORY)) {
        LineHistory::instance().clear();
        SeenLines::instance().reset();
        aids = manager->AIDS;
        aids->set_auto(false);
        aids->set_skip(false);
        player->new_scene("reading");
        tree.step(0.01);
    }
    // The modes would otherwise stay on for the next test. The tree belongs to the base class and
    // is still alive here, so aids can be used.
    ~ReadingWorld() {
        aids->set_auto(false);
        aids->set_skip(false);
    }
    // Sends the key down and then up, as one full stroke.
    void press(SDL_Keycode key) {
        for (bool down : {true, false}) {
            InputEvent e = InputEvent::key_event(key, down);
            tree.dispatch_input(e);
        }
    }
    ReadingAids* aids = nullptr;
};

// Only known tags are dropped; a bracketed note, a number or an unclosed bracket is part of the
// words. A line break becomes a space, and blanks at the ends go, so "  [center]  " comes out
// empty.
TEST(LineHistory, PlainTextDropsMarkupAndKeepsTheWords) {
    struct Case {
        const char* in;
        const char* out;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"[center]Ciudad Ulan[/center]", "Ciudad Ulan"},
             {"I need [color=#00d502]₱18,500[/color] tonight.", "I need ₱18,500 tonight."},
             {"Two lines\nin one", "Two lines in one"},
             {"A [note in brackets] stays", "A [note in brackets] stays"},
             {"[1] is not a tag", "[1] is not a tag"},
             {"Unclosed [bracket", "Unclosed [bracket"},
             {"  [center]  ", ""},
         })
        EXPECT_EQ(LineHistory::plain_text(c.in), c.out) << c.in;
}

TEST(LineHistory, KeepsTheNewestTwoHundredLinesInOrder) {
    LineHistory& history = LineHistory::instance();
    history.clear();
    // A line of markup alone shows nothing, so it adds nothing.
    history.add_line("YOU", "[center][/center]");
    // Blanks inside and outside the tags are trimmed as well, so this counts as empty too.
    history.add_line("YOU", "  [color=#00d502] [/color]");
    EXPECT_TRUE(history.lines().empty());
    for (int i = 1; i <= 205; ++i) history.add_line("YOU", "line " + std::to_string(i));
    history.add_choice("Lend the money");
    ASSERT_EQ(history.lines().size(), LineHistory::MAX_LINES);
    EXPECT_EQ(history.lines().front().text, "line 7");
    EXPECT_TRUE(history.lines().back().choice);
    EXPECT_THAT(HistoryPanel::render(), ::testing::EndsWith("YOU: line 205\n\n\u25B8 Lend the money"));
    history.clear();
}

// Narration is recorded with an empty speaker, hence "|Rain on the window.". The chosen caption is
// the last entry, and its "> " mark is added by this test.
TEST(ReadingAids, HistoryNamesSpeakersAsTheirPlatesDidAndMarksTheChoice) {
    ReadingWorld w;
    w.play_through();
    ASSERT_TRUE(w.hud->choices_visible());
    w.choice(1)->pressed.emit();
    std::vector<std::string> shown;
    for (const HistoryLine& line : LineHistory::instance().lines())
        shown.push_back((line.choice ? "> " : line.speaker + "|") + line.text);
    EXPECT_THAT(shown, ::testing::ElementsAre("CLIENT|Good evening, hija.", "YOU|What brings you here?",
                                              "|Rain on the window.", "CLIENT|Money, what else.", "> Lend"));
}

// The full-screen plates turn a client's tag into CLIENT a frame late; the
// history still shows what the plate showed, never the tag.
TEST(ReadingAids, HistoryOfAFullScreenSceneNamesClientsAsThePlateDoes) {
    PlayerWorld w(true, testing::table_from("=== street||\nMONSTER||Balut?\nMONSTER2||Little clerk.\nPLAYER||No.\n"
                                             "Rain.\n-> street_end\n"));
    LineHistory::instance().clear();
    w.player->new_scene("street");
    w.tree.step(0.01);
    w.play_through();
    std::vector<std::string> shown;
    for (const HistoryLine& line : LineHistory::instance().lines()) shown.push_back(line.speaker + "|" + line.text);
    EXPECT_THAT(shown, ::testing::ElementsAre("CLIENT|Balut?", "CLIENT|Little clerk.", "YOU|No.", "|Rain."));
}

// The line is typed out first, so Return would move on at once if the panel let it through. The
// index stays 0 while the panel is open and becomes 1 with the same key after Escape.
TEST(ReadingAids, HistoryPanelHoldsTheStoryStillUntilClosed) {
    ReadingWorld w;
    w.type_out();
    w.press(SDLK_l);
    ASSERT_TRUE(w.hud->HISTORY->is_open());
    w.press(SDLK_RETURN);
    w.tree.step(0.5);
    EXPECT_EQ(w.content->idx, 0);
    w.press(SDLK_ESCAPE);
    EXPECT_FALSE(w.hud->HISTORY->is_open());
    w.press(SDLK_RETURN);
    EXPECT_EQ(w.content->idx, 1);
}

// Steps by single frames, because type_out advances a whole minute and would swallow the delay
// being measured.
TEST(ReadingAids, AutoAdvanceWaitsForTheLineThenMovesOnAndStopsAtTheChoice) {
    ReadingWorld w;
    w.aids->set_auto(true);
    const double frame = 1.0 / 60;
    while (w.parser->playing) w.tree.step(frame);
    // "Good evening, hija." is 19 characters: 1 s + 0.57 s after it is typed.
    double waited = 0;
    // The ten-second limit keeps the test from hanging if the line never advances.
    while (w.content->idx == 0 && waited < 10) {
        w.tree.step(frame);
        waited += frame;
    }
    EXPECT_EQ(w.content->idx, 1);
    EXPECT_NEAR(waited, ReadingAids::auto_delay(19), 2 * frame);
    // Forty seconds are ample for the remaining three lines. Auto must then rest at the choices
    // without picking one, which the empty list of ends shows.
    for (int i = 0; i < 40; ++i) w.tree.step(1.0);
    EXPECT_TRUE(w.hud->choices_visible());
    EXPECT_TRUE(w.ended.empty());
    EXPECT_TRUE(ReadingAids::auto_on());
    // The player's own press ends it.
    w.press(SDLK_PAGEUP);
    EXPECT_FALSE(ReadingAids::auto_on());
}

TEST(ReadingAids, SkipRunsThroughSeenLinesAndStopsAtTheFirstUnseen) {
    {
        ReadingWorld first;
        first.type_out();
        first.next();
        first.type_out();  // two lines read in full
    }
    LineHistory::instance().clear();
    // A plain PlayerWorld, since the constructor of ReadingWorld would reset the seen lines this
    // test has just gathered.
    PlayerWorld w(false, testing::table_from(READING_STORY));
    w.player->new_scene("reading");
    w.manager->AIDS->set_skip(true);
    for (int i = 0; i < 10; ++i) w.tree.step(1.0 / 60);
    EXPECT_EQ(w.content->idx, 2) << "stops on the narration, the first line never shown";
    // Skip has switched itself off on reaching the unseen line; the call below only protects later
    // tests if this check fails.
    EXPECT_FALSE(ReadingAids::skip_on());
    w.manager->AIDS->set_skip(false);
}

TEST(ReadingAids, SkipStopsAtTheSecondOfTwoIdenticalLinesWhenOnlyTheFirstWasSeen) {
    // The same words twice in one scene are two lines: having read the first
    // says nothing of the second.
    const char* story = R"(=== twice||
PLAYER||Again.
PLAYER||Again.
PLAYER||And on.
-> twice_end
)";
    // PlayerWorld leaves the seen lines alone, so the test empties them itself.
    SeenLines::instance().reset();
    {
        PlayerWorld first(false, testing::table_from(story));
        first.player->new_scene("twice");
        first.tree.step(0.01);
        first.type_out();  // the first "Again." read in full, the second never shown
    }
    LineHistory::instance().clear();
    PlayerWorld w(false, testing::table_from(story));
    w.player->new_scene("twice");
    w.manager->AIDS->set_skip(true);
    for (int i = 0; i < 10; ++i) w.tree.step(1.0 / 60);
    // Matching by words alone would treat index 1 as seen and run on to "And on.", which is
    // unseen, at index 2.
    EXPECT_EQ(w.content->idx, 1) << "stops on the second \"Again.\"";
    EXPECT_FALSE(ReadingAids::skip_on());
    w.manager->AIDS->set_skip(false);
}

// The line is fully typed, so Return would normally advance. It is used up by bringing the boxes
// back, and the index stays 0.
TEST(ReadingAids, HideTakesTheBoxesAwayUntilAnyKeyWhichDoesNothingElse) {
    ReadingWorld w;
    w.type_out();
    w.press(SDLK_h);
    EXPECT_FALSE(w.hud->visible());
    w.press(SDLK_RETURN);
    EXPECT_TRUE(w.hud->visible());
    EXPECT_EQ(w.content->idx, 0);
}

}  // namespace
}  // namespace qm
