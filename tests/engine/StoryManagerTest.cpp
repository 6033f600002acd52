/*
 * Checks how the story manager carries a scene from its first line to its end: which box and name
 * plate a line gets, what presses do, and how outcomes, choices and responses finish it. A scene
 * starts through the player, lines advance by presses, and after the last one the manager shows
 * choices, reports the outcome or simply rests. Changes to plates and navigation buttons can wait
 * for the next frame, so tests step the tree briefly before looking at them. The later tests cover
 * cue lines, which send a signal instead of showing text.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "EngineTestSupport.h"
#include "platform/controls/Button.h"

namespace qm {
namespace {

using testing::PlayerWorld;
using testing::SceneEnd;

// Which box a line of the routing scene lands in, and what its plate says.
struct RouteCase {
    const char* line;  // the text that is shown
    const char* box;   // "DIALOGUE", "DIALOGUE2", "DIALOGUEMAIN" or "" (none visible)
    const char* name;  // "" when the name plate is hidden
};

// The cases must follow the order of lines in the fixture's routing scene, because each step moves
// exactly one line on. A failed assertion leaves this helper, so the rest of the scene is then not
// checked.
void check_routing(PlayerWorld& w, const std::vector<RouteCase>& cases) {
    w.player->new_scene("routing");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const RouteCase& c = cases[i];
        SCOPED_TRACE(c.line);
        if (i > 0) {
            w.type_out();
            w.next();
        }
        // One frame lets the client-name rule of the plates act.
        w.tree.step(0.01);
        // Names of the visible boxes are gathered and compared as a list, so a box left showing
        // from the line before fails the check as surely as a wrong one.
        std::vector<std::string> visible;
        for (DialogueBox* box : {w.hud->DIALOGUE, w.hud->DIALOGUE2, w.hud->DIALOGUEMAIN})
            if (box->visible()) visible.push_back(box->name());
        if (*c.box) {
            ASSERT_EQ(visible, std::vector<std::string>{c.box});
            auto* box = w.hud->get<DialogueBox>(c.box);
            EXPECT_EQ(box->text(), c.line);
            EXPECT_EQ(w.parser->cnode(), box);
            if (*c.name) {
                EXPECT_TRUE(box->name_label()->visible());
                EXPECT_EQ(box->name_label()->text(), c.name);
            } else {
                EXPECT_FALSE(box->name_label()->visible());
            }
        } else {
            // The parser still types into a label when no box is visible, so the text is read from
            // there.
            EXPECT_TRUE(visible.empty());
            EXPECT_EQ(w.shown(), c.line);
        }
    }
}

// The player has a box of his own in this layout, and everyone else shares the first. Unlike in
// the full-screen layout, narration is not visible at all.
TEST(StoryManagerRouting, OfficeLayoutSendsThePlayerToTheSecondBoxAndOthersToTheFirst) {
    PlayerWorld w(false);
    check_routing(w, {
                         {"Player speaks.", "DIALOGUE2", "YOU"},
                         {"Grandmother speaks.", "DIALOGUE", "GRANDMOTHER"},
                         {"Monster speaks.", "DIALOGUE", "CLIENT"},
                         {"Customer speaks.", "DIALOGUE", "CLIENT"},
                         {"Wife speaks.", "DIALOGUE", "WIFE1"},
                         // Narration types into the last box, hidden.
                         {"The rain falls.", "", ""},
                         {"None", "", ""},
                     });
}

// Narration keeps the main box on screen and loses only the plate. The last line hides the box as
// well.
TEST(StoryManagerRouting, FullScreenLayoutUsesTheMainBoxAndHidesItForVoid) {
    PlayerWorld w(true);
    check_routing(w, {
                         {"Player speaks.", "DIALOGUEMAIN", "YOU"},
                         {"Grandmother speaks.", "DIALOGUEMAIN", "GRANDMOTHER"},
                         // The tag shows as written; the plate's rule turns it into CLIENT.
                         {"Monster speaks.", "DIALOGUEMAIN", "CLIENT"},
                         {"Customer speaks.", "DIALOGUEMAIN", "CLIENT"},
                         {"Wife speaks.", "DIALOGUEMAIN", "WIFE1"},
                         {"The rain falls.", "DIALOGUEMAIN", ""},
                         {"None", "", ""},
                     });
}

// Asks the naming rule directly, without a scene. PLAYER is translated, client tags become CLIENT
// with or without a number, an unknown tag such as STRANGER passes through unchanged, and VOID and
// the empty tag give no name.
TEST(StoryManagerRouting, PlateNamesFollowTheTableThenTheClientRuleInBothLayouts) {
    struct Case {
        const char* tag;
        bool story_mode;
        const char* shown;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"PLAYER", false, "YOU"},      {"PLAYER", true, "YOU"},           {"GRANDMOTHER", true, "GRANDMOTHER"},
             {"MONSTER2", false, "CLIENT"}, {"MONSTER2", true, "CLIENT"},      {"CUSTOMER", true, "CLIENT"},
             {"STRANGER", false, "STRANGER"}, {"STRANGER", true, "STRANGER"}, {"VOID", true, ""},
             {"", true, ""},
         })
        EXPECT_EQ(StoryManager::plate_name(c.tag, c.story_mode), c.shown) << c.tag << " " << c.story_mode;
}

// With nothing before the bars there is no speaker to split off, so the bars stay in the text as
// written.
TEST(StoryManagerRouting, ALeadingSeparatorLineShowsWholeWithoutName) {
    PlayerWorld w(true);
    w.player->new_scene("leading_bars");
    EXPECT_EQ(w.hud->DIALOGUEMAIN->text(), "||Shown whole");
    EXPECT_TRUE(w.hud->DIALOGUEMAIN->visible());
    EXPECT_FALSE(w.hud->DIALOGUEMAIN->name_label()->visible());
}

// Placeholders are replaced before the speaker is read: %%WHO%% becomes PLAYER, which sends the
// line to the second box under YOU. The loan is filled in at both places in the text.
TEST(StoryManagerRouting, PlaceholdersCanNameTheSpeaker) {
    PlayerWorld w(false);
    w.parser->filters.set("%%WHO%%", "PLAYER");
    w.parser->filters.set("%%LOAN%%", "P100");
    w.player->new_scene("placeholders");
    EXPECT_TRUE(w.hud->DIALOGUE2->visible());
    EXPECT_EQ(w.hud->DIALOGUE2->text(), "Your loan is P100, P100 exactly.");
    EXPECT_EQ(w.hud->DIALOGUE2->name_label()->text(), "YOU");
}

// Presses can arrive before a scene has been chosen, and they must neither send a signal nor mark
// the manager as initialized.
TEST(StoryManager, NextBeforeAnySceneDoesNothingAndPrevIsSilent) {
    PlayerWorld w;
    w.next();
    w.prev();
    EXPECT_TRUE(w.events.empty());
    EXPECT_FALSE(w.manager->initialized);
    EXPECT_FALSE(w.hud->NEXT->visible());
}

// Follows one scene from start to outcome, then a second one, in the same world, so the lists of
// ends grow across both.
TEST(StoryManager, ASceneEndsWithItsOutcomeOnceAndHidesTheBoxes) {
    PlayerWorld w;
    w.player->new_scene("three_lines");
    EXPECT_EQ(w.events, std::vector<std::string>{"story_start three_lines"});
    // The visibility of NEXT is brought up to date by a frame, so it is read after a short step
    // both here and after the end.
    w.tree.step(0.01);
    EXPECT_TRUE(w.hud->NEXT->visible());
    w.play_through();
    ASSERT_EQ(w.ended.size(), 1u);
    // The first scene of a world reports "prologue" as the one before it.
    EXPECT_EQ(w.ended[0], (SceneEnd{"three_lines_end", std::string("prologue"), "_on_ContentManager_content_done()"}));
    EXPECT_EQ(w.done, std::vector<std::string>{"three_lines_end"});
    EXPECT_FALSE(w.hud->DIALOGUE->visible() || w.hud->DIALOGUE2->visible() || w.hud->DIALOGUEMAIN->visible());
    w.tree.step(0.01);
    EXPECT_FALSE(w.hud->NEXT->visible());
    // Further presses after the end must not send the outcome or content_done a second time.
    for (int i = 0; i < 3; ++i) w.next();
    EXPECT_EQ(w.ended.size(), 1u);
    EXPECT_EQ(w.content_done_count, 1);

    // The next scene records this one as the previous.
    w.player->new_scene("single");
    w.play_through();
    ASSERT_EQ(w.ended.size(), 2u);
    EXPECT_EQ(w.ended[1].prev_key, std::string("three_lines"));
}

// The scene carries both an outcome and choices, and the choices win: nothing is ended until one
// is picked.
TEST(StoryManager, ChoicesAreShownInsteadOfTheOutcome) {
    PlayerWorld w;
    w.player->new_scene("choices_and_outcome");
    w.play_through();
    EXPECT_TRUE(w.ended.empty());
    EXPECT_EQ(w.events.back(), "choices_shown");
    ASSERT_TRUE(w.choice(1) && w.choice(2));
    EXPECT_TRUE(w.choice(1)->visible());
    EXPECT_TRUE(w.choice(2)->visible());
    // The third button exists but stays hidden, as the scene fills only two.
    EXPECT_FALSE(w.choice(3)->visible());
    EXPECT_EQ(w.choice(1)->text(), "Go left");
    EXPECT_EQ(w.choice(2)->outcome, "went_right");
    w.tree.step(0.01);
    EXPECT_FALSE(w.hud->NEXT->visible());
    // The captions set the width: the column fits the longest one.
    EXPECT_GE(w.hud->CHOICES->size().x, w.choice(1)->minimum_size().x);

    // The second scene has one choice, so the button filled by the first scene has to be hidden
    // again.
    w.player->new_scene("one_choice");
    w.play_through();
    EXPECT_TRUE(w.choice(1)->visible());
    EXPECT_FALSE(w.choice(2)->visible());
}

// With no response to show, the click ends the scene inside the emit call, so the checks need no
// time step. The source names the choice handler, which tells this end from one reached by a
// press.
TEST(StoryManager, AChoiceWithoutResponseEndsTheSceneBeforeItIsReportedClicked) {
    PlayerWorld w;
    w.player->new_scene("choices_and_outcome");
    w.play_through();
    w.events.clear();
    w.choice(2)->pressed.emit();
    // The story player heard scene_ended first (it connected first) and
    // reported the outcome; choice_clicked follows both.
    EXPECT_EQ(w.events, (std::vector<std::string>{"story_done went_right", "scene_ended went_right",
                                                  "choice_clicked choice2"}));
    ASSERT_EQ(w.ended.size(), 1u);
    EXPECT_EQ(w.ended[0].source, "_on_Choice_clicked");
    EXPECT_FALSE(w.choice(1)->visible());
    // Stray presses after the end replay nothing.
    w.next();
    w.next();
    EXPECT_EQ(w.ended.size(), 1u);
}

// The outcome is held back while the response is read. Clicking types "Yes."; the first press
// completes it, the second brings "Certainly.", and once that is typed the third press ends the
// scene with said_yes.
TEST(StoryManager, AChoiceWithAResponseTypesItAndEndsOnTheNextPressAfterIt) {
    PlayerWorld w;
    w.player->new_scene("response_choice");
    w.play_through();
    w.events.clear();
    w.choice(1)->pressed.emit();
    // No scene_ended yet: the outcome waits in pending_outcome until the response has been read.
    EXPECT_EQ(w.events, std::vector<std::string>{"choice_clicked choice1"});
    EXPECT_EQ(w.manager->pending_outcome, std::string("said_yes"));
    EXPECT_EQ(w.hud->DIALOGUE2->text(), "Yes.");
    EXPECT_TRUE(w.parser->single);
    w.next();  // completes the first response line
    EXPECT_TRUE(w.manager->pending_response_wait);
    w.next();  // the second response line
    EXPECT_EQ(w.hud->DIALOGUE2->text(), "Certainly.");
    w.type_out();
    // Typing the last response line to its end is not enough; the reader still has to press.
    EXPECT_TRUE(w.ended.empty());
    w.next();
    ASSERT_EQ(w.ended.size(), 1u);
    EXPECT_EQ(w.ended[0].outcome, "said_yes");
    EXPECT_EQ(w.ended[0].source, "_on_NEXT_pressed()");
}

// Ten presses are more than the scene needs. content_done is still sent once, the only event is
// the start, and the last line stays readable.
TEST(StoryManager, ASceneWithNeitherOutcomeNorChoicesRestsOnItsLastLine) {
    PlayerWorld w;
    w.player->new_scene("no_ending");
    w.play_through(10);
    EXPECT_EQ(w.content_done_count, 1);
    EXPECT_TRUE(w.ended.empty());
    EXPECT_EQ(w.events.size(), 1u);
    EXPECT_EQ(w.shown(), "Still waiting.");
}

// No time passes between the two starts, so the first scene is still typing when the second
// replaces it. Its unfinished line must not hold up or overwrite the new one.
TEST(StoryManager, ANewSceneStartedWhileALineTypesShowsItsOwnFirstLine) {
    PlayerWorld w;
    w.player->new_scene("three_lines");
    EXPECT_TRUE(w.parser->playing);
    w.player->new_scene("single");
    EXPECT_EQ(w.shown(), "Only line.");
}

// An unknown key must leave a message and nothing else: not even story_start is sent. Standard
// error is captured around the call so that the text can be checked for both the key and the
// table's file name.
TEST(StoryManager, AMissingKeyIsReportedNamingTheKeyAndEndsNothing) {
    PlayerWorld w;
    ::testing::internal::CaptureStderr();
    w.player->new_scene("no_such_scene");
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(err, ::testing::HasSubstr("\"no_such_scene\""));
    EXPECT_THAT(err, ::testing::HasSubstr("Story1.txt"));
    // Presses after the failed start must not bring a scene to life or report its content as done.
    for (int i = 0; i < 5; ++i) {
        w.type_out();
        w.next();
    }
    EXPECT_TRUE(w.events.empty());
    EXPECT_EQ(w.content_done_count, 0);
    EXPECT_FALSE(w.hud->DIALOGUEMAIN->visible());

    // Without a table the message says how to get one.
    PlayerWorld empty(false, nullptr);
    ::testing::internal::CaptureStderr();
    empty.player->new_scene("single");
    // Capturing again is possible because the first capture was already collected; GoogleTest
    // allows one at a time.
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), ::testing::HasSubstr("load_story"));
    EXPECT_TRUE(empty.events.empty());
}

// Emits the signals of the buttons themselves, so the connection from button to handler is tested
// along with the movement. The first press on NEXT completes the line and the second moves to
// index 1.
TEST(StoryManager, TheButtonsAndTheNextAndPrevHandlersMoveTheLines) {
    PlayerWorld w;
    w.player->new_scene("three_lines");
    w.tree.step(0.01);
    EXPECT_TRUE(w.hud->PREV->is_disabled());
    w.hud->NEXT->pressed.emit();  // completes
    w.hud->NEXT->pressed.emit();  // moves on
    EXPECT_EQ(w.content->idx, 1);
    // PREV is disabled on the first line and freed by the frame after the move.
    w.tree.step(0.01);
    EXPECT_FALSE(w.hud->PREV->is_disabled());
    w.type_out();
    w.hud->PREV->pressed.emit();
    EXPECT_EQ(w.content->idx, 0);
    EXPECT_EQ(w.shown(), "First line.");
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

using testing::PlayerWorld;
using testing::table_from;

TEST(StoryManagerCues, ASceneOfCuesThatStartsItselfAgainIsHeldToOneStartAFrame) {
    // Without the hold, each restart nested inside the last until the stack
    // ran out.
    PlayerWorld w(false, table_from("=== a||\n[animation]x\n-> a\n=== b||\n[animation]y\n[animation]z\nPLAYER||Hi.\n-> b_end\n"));
    int cues = 0;
    w.parser->animation_detected.connect([&](const std::string&) { ++cues; });
    // Restarts the scene from within its own ending, which is the nesting the hold has to break.
    // The condition keeps the ending of scene b from starting anything.
    w.player->story_done.connect([&](const std::string& o) {
        if (o == "a") w.player->new_scene("a");
    });
    w.player->new_scene("a");
    int after_start = cues;
    EXPECT_LE(after_start, 3) << "a start runs the cue once or twice, not without bound";
    // Ten frames should give about ten more cues. One either way is allowed, as the count depends
    // on where in the first frame the hold takes effect.
    for (int i = 0; i < 10; ++i) w.tree.step(1.0 / 60);
    EXPECT_GE(cues, after_start + 9) << "the scene goes on restarting, once a frame";
    EXPECT_LE(cues, after_start + 11);

    // A run of cue lines before a line is passed in one go to that line.
    w.player->new_scene("b");
    // No frame is stepped after the start, so both cues of b must have been passed within the call
    // itself.
    EXPECT_EQ(w.hud->DIALOGUE2->text(), "Hi.");
}

// The first choice answers with a cue and a line, the second with a cue alone. The scene has two
// lines of its own, so a response that lost its place would show one of those instead.
TEST(StoryManagerCues, AResponseThatBeginsWithACueTypesTheResponseAndKeepsItsOutcome) {
    PlayerWorld w(false, table_from("=== q||\nPLAYER||Old line one.\nPLAYER||Old line two.\n"
                                     "?1 Nod -> nodded\n  > [animation]nod\n  > PLAYER||Of course.\n"
                                     "?2 Blink -> blinked\n  > [animation]blink\n"));
    std::vector<std::string> cues;
    w.parser->animation_detected.connect([&](const std::string& c) { cues.push_back(c); });
    w.player->new_scene("q");
    w.play_through();
    ASSERT_TRUE(w.hud->choices_visible());
    w.choice(1)->pressed.emit();
    // The cue is sent once, during the click, and the response line follows it without a further
    // press.
    EXPECT_EQ(cues, std::vector<std::string>{"[animation]nod"});
    EXPECT_EQ(w.hud->DIALOGUE2->text(), "Of course.") << "the response, not the scene's old lines";
    w.type_out();
    w.next();
    w.next();
    ASSERT_EQ(w.ended.size(), 1u);
    EXPECT_EQ(w.ended[0].outcome, "nodded");

    // A response of cues alone shows nothing, and its outcome follows at once.
    w.player->new_scene("q");
    w.play_through();
    w.choice(2)->pressed.emit();
    // The list keeps the end from the first round, so the second outcome is at index 1. It arrives
    // within the click, with no press or time step.
    ASSERT_EQ(w.ended.size(), 2u);
    EXPECT_EQ(w.ended[1].outcome, "blinked");
}

}  // namespace
}  // namespace qm
