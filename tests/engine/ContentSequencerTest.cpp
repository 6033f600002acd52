/*
 * Checks how a list of "TAG||text" lines is stepped through, split and typed into a label, with
 * time advanced by hand through tree.step() so that the results do not depend on a real clock. The
 * ContentManager keeps the position in the list, while its ContentParser replaces placeholders,
 * announces tags through signals and reveals the label's text with a tween. Signal handlers in the
 * fixture record what was announced, and the tests compare that record with the label and the
 * index. Moving on from a line that is still typing takes two calls, one to complete it and one to
 * move, unless type_out() ran first. The last test needs no tree and checks a dialogue box on its
 * own.
 */
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "services/Globals.h"
#include "platform/controls/RichTextLabel.h"
#include "platform/scene/Tween.h"

namespace qm {
namespace {

// A sequencer with its typewriter and a label to type into.
class ContentSequencerTest : public ::testing::Test {
protected:
    ContentSequencerTest() {
        content = tree.root()->add<ContentManager>();
        parser = content->parser();
        label = tree.root()->add<RichTextLabel>("Label");
        parser->set_cnode(label);
        content->content_done.connect([this] { ++done; });
        parser->speaker_detected.connect([this](const ContentParser::Tag& tag, ContentParser*) {
            speakers.push_back(tag.value_or("<none>"));
        });
    }
    // At the default 0.05 seconds a character, 60 seconds cover 1200 characters, far more than any
    // line here.
    void type_out() { tree.step(60.0); }

    // The tree owns the nodes and the pointers below only borrow them, so label must not be used
    // once a test has freed it.
    SceneTree tree;
    ContentManager* content = nullptr;
    ContentParser* parser = nullptr;
    RichTextLabel* label = nullptr;
    int done = 0;
    std::vector<std::string> speakers;
};

TEST_F(ContentSequencerTest, TheFirstLineTypesAtTwentyCharactersASecond) {
    content->init_content({"PLAYER||Hello there.", "PLAYER||Bye."});
    EXPECT_EQ(label->text(), "Hello there.");
    EXPECT_TRUE(parser->playing);
    EXPECT_TRUE(parser->tween()->is_active());
    EXPECT_EQ(label->visible_characters(), 0);
    tree.step(0.25);  // five characters
    EXPECT_EQ(label->visible_characters(), 5);
    // 0.65 seconds have now passed and the twelve characters need 0.60, so the line is complete
    // and the tween has stopped.
    tree.step(0.40);
    EXPECT_EQ(label->visible_characters(), 12);
    EXPECT_FALSE(parser->playing);
    EXPECT_FALSE(parser->tween()->is_active());
}

TEST_F(ContentSequencerTest, NextAndPrevWhileTypingCompleteTheLineWithoutMoving) {
    content->init_content({"PLAYER||One.", "PLAYER||Two.", "PLAYER||Three."});
    content->prev_dialogue();  // first line: nothing at all, not even completing
    EXPECT_TRUE(parser->playing);
    content->next_dialogue();
    EXPECT_FALSE(parser->playing);
    EXPECT_EQ(content->idx, 0);
    EXPECT_EQ(label->visible_characters(), 4);

    content->next_dialogue();
    EXPECT_EQ(content->idx, 1);
    EXPECT_EQ(label->text(), "Two.");
    EXPECT_TRUE(parser->playing);
    content->prev_dialogue();  // completes, stays
    EXPECT_EQ(content->idx, 1);
    EXPECT_FALSE(parser->playing);
    content->prev_dialogue();  // now goes back and retypes
    EXPECT_EQ(content->idx, 0);
    EXPECT_EQ(label->text(), "One.");
    EXPECT_EQ(label->visible_characters(), 0);
    EXPECT_TRUE(parser->playing);
}

TEST_F(ContentSequencerTest, AShowRequestWhileTypingIsIgnored) {
    content->init_content({"PLAYER||One.", "PLAYER||Two."});
    parser->play_content("PLAYER||Something else.");
    EXPECT_EQ(label->text(), "One.");
}

// Once the content has ended, neither stepping nor a direct report may emit content_done again,
// and the index stays on the last line. Only clear() arms the signal again.
TEST_F(ContentSequencerTest, NextOnTheShownLastLineEndsTheContentOnce) {
    content->init_content({"PLAYER||One.", "PLAYER||Two."});
    type_out();
    content->next_dialogue();
    type_out();
    EXPECT_EQ(done, 0);
    content->next_dialogue();
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(content->active);
    content->next_dialogue();
    content->prev_dialogue();
    content->report_content_done();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(content->idx, 1);
    // A reset lets it end again.
    content->clear();
    content->report_content_done();
    EXPECT_EQ(done, 2);
}

TEST_F(ContentSequencerTest, AOneLineSceneEndsOnTheFirstNextAfterItsLine) {
    content->init_content({"PLAYER||Only."});
    content->next_dialogue();  // completes the line
    EXPECT_EQ(done, 0);
    content->next_dialogue();
    EXPECT_EQ(done, 1);
}

// Three moves reach index 3, yet the list holds two entries: a text already in it is not added
// again, even when another line came between.
TEST_F(ContentSequencerTest, TheFirstLineIsNotRecordedAndRepeatsCountOnce) {
    content->init_content({"PLAYER||Again.", "PLAYER||Again.", "PLAYER||Other.", "PLAYER||Again."});
    for (int i = 0; i < 3; ++i) {
        type_out();
        content->next_dialogue();
    }
    EXPECT_EQ(content->d_content_arr, (std::vector<std::string>{"PLAYER||Again.", "PLAYER||Other."}));
    EXPECT_EQ(content->idx, 3);
}

TEST_F(ContentSequencerTest, AnAnimationCueIsAnnouncedAndSkippedAlsoWhenPrevLandsOnIt) {
    std::vector<std::string> cues;
    parser->animation_detected.connect([&](const std::string& line) { cues.push_back(line); });
    content->init_content({"PLAYER||Before.", "[animation]wave", "PLAYER||After."});
    type_out();
    // Moves from index 0 onto the cue at 1, which is announced and passed over in the same call,
    // so the index ends at 2.
    content->next_dialogue();
    EXPECT_EQ(cues, std::vector<std::string>{"[animation]wave"});
    EXPECT_EQ(content->idx, 2);
    EXPECT_EQ(label->text(), "After.");
    type_out();
    content->prev_dialogue();  // onto the cue, which moves forward again
    EXPECT_EQ(cues.size(), 2u);
    EXPECT_EQ(content->idx, 2);
    EXPECT_EQ(label->text(), "After.");

    // A cue as the last line ends the content at once.
    content->init_content({"PLAYER||Line.", "[animation]bow"});
    type_out();
    content->next_dialogue();
    EXPECT_EQ(done, 1);
}

TEST_F(ContentSequencerTest, PlaceholdersAreReplacedBeforeTheSpeakerSplit) {
    parser->filters.set("%%WHO%%", "MONSTER2");
    parser->filters.set("%%LOAN%%", "[color=#00d502]P5,000[/color]");
    content->init_content({"%%WHO%%||Your loan is %%LOAN%%, %%LOAN%% exactly.", "PLAYER||%%MISSING%% stays."});
    // The line first announces no speaker, then its tag. The tag is already MONSTER2 because the
    // placeholder was replaced before the split.
    EXPECT_EQ(speakers, (std::vector<std::string>{"<none>", "MONSTER2"}));
    EXPECT_EQ(label->text(), "Your loan is [color=#00d502]P5,000[/color], [color=#00d502]P5,000[/color] exactly.");
    content->next_dialogue();
    content->next_dialogue();
    EXPECT_EQ(label->text(), "%%MISSING%% stays.");
}

// Replaced text is not searched again for the same placeholder; otherwise this filter would keep
// growing the line without end.
TEST_F(ContentSequencerTest, AReplacementHoldingItsOwnPlaceholderIsAppliedOnce) {
    parser->filters.set("%%X%%", "<%%X%%>");
    content->init_content({"PLAYER||a %%X%% b"});
    EXPECT_EQ(label->text(), "a <%%X%%> b");
}

// One raw line, the text left after the split, and the speakers announced for it, in order.
struct SplitCase {
    const char* line;
    const char* shown;
    std::vector<std::string> speakers;
};

// A separator at position 0 leaves no tag, so the line is shown with its bars. With two separators
// only the middle part is shown, and blanks in a tag are kept.
TEST_F(ContentSequencerTest, TheTagIsWhatStandsBeforeASeparatorPastTheStart) {
    const std::vector<SplitCase> cases = {
        {"PLAYER||Hello.", "Hello.", {"<none>", "PLAYER"}},
        {"||Shown whole", "||Shown whole", {"<none>"}},
        {"Single|bars|only", "Single|bars|only", {"<none>"}},
        {"Narration only.", "Narration only.", {"<none>"}},
        {"PLAYER||One||Dropped", "One", {"<none>", "PLAYER"}},
        {" PLAYER||Blank tag", "Blank tag", {"<none>", " PLAYER"}},
        {"VOID||None", "None", {"<none>", "VOID"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The fixture's handler keeps appending, so each case has to start from an empty list.
        speakers.clear();
        EXPECT_EQ(parser->apply_filters(c.line), c.shown);
        EXPECT_EQ(speakers, c.speakers);
    }
}

// The untagged announcement comes first and brings no avatar with it; only the real tag does.
TEST_F(ContentSequencerTest, AvatarIsAnnouncedJustBeforeTheTaggedSpeaker) {
    std::vector<std::string> order;
    parser->avatar_detected.connect([&](const std::string& tag) { order.push_back("avatar " + tag); });
    parser->speaker_detected.connect(
        [&](const ContentParser::Tag& tag, ContentParser*) { order.push_back("speaker " + tag.value_or("-")); });
    parser->apply_filters("CUSTOMER1||Hi.");
    EXPECT_EQ(order, (std::vector<std::string>{"speaker -", "avatar CUSTOMER1", "speaker CUSTOMER1"}));
}

TEST_F(ContentSequencerTest, TheVisibleLengthLeavesOutOnlyTheFiveCodes) {
    EXPECT_EQ(parser->get_length("[center]abc"), 3);
    EXPECT_EQ(parser->get_length("a\nb"), 2);
    EXPECT_EQ(parser->get_length("[color=#fff125]ab[/color]"), 2);
    EXPECT_EQ(parser->get_length("[animation]x"), 1);
    // Other markup counts toward the length, so the tween runs on past the end.
    EXPECT_EQ(parser->get_length("[color=#00d502]ab[/color]"), 2 + 15);
    // The peso sign is three bytes in UTF-8 but counts as one character, so the length is not a
    // byte count.
    EXPECT_EQ(parser->get_length("\u20b1100"), 4);
    EXPECT_DOUBLE_EQ(parser->get_duration(10), 0.5);
}

// A single line reports through single_done, not content_done, whether its typing runs out or
// force_content() cuts it short.
TEST_F(ContentSequencerTest, ASingleLineReportsWhenItIsShownEitherWay) {
    int singles = 0;
    parser->single_done.connect([&] { ++singles; });
    parser->play_content("PLAYER||Yes.", true);
    EXPECT_TRUE(parser->single);
    content->report_content_done();  // never while a response types
    EXPECT_EQ(done, 0);
    type_out();
    EXPECT_EQ(singles, 1);
    EXPECT_FALSE(parser->single);
    parser->play_content("PLAYER||Certainly.", true);
    parser->force_content();
    EXPECT_EQ(singles, 2);
    EXPECT_EQ(label->visible_characters(), 10);
}

TEST_F(ContentSequencerTest, AFreedTargetLabelIsNoLongerTypedInto) {
    content->init_content({"PLAYER||One.", "PLAYER||Two."});
    label->queue_free();
    // queue_free() only marks the label; the step lets the tree delete it, after which the
    // parser's target reads as null.
    tree.step(0.1);
    EXPECT_EQ(parser->cnode(), nullptr);
    content->next_dialogue();
    content->next_dialogue();
    EXPECT_EQ(content->idx, 1);
}

TEST_F(ContentSequencerTest, EachLineTakesThePlayersTextSpeed) {
    testing::ScopedUserDir user;
    create_services(tree);
    Globals::get()->text_speed = 0.1;
    content->init_content({"PLAYER||Hello there."});
    EXPECT_DOUBLE_EQ(parser->char_speed, 0.1);
    tree.step(0.5);
    EXPECT_EQ(label->visible_characters(), 5);
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

TEST(DialogueBoxMarker, ALineCountsAsShownExactlyWhenEveryCharacterIsVisible) {
    DialogueBox box("DIALOGUE", Rect2(0, 0, 600, 80), DialogueBox::Growth::Down);
    box.set_text("[color=#fff125]Hello[/color], you.");
    int total = box.get_total_character_count();
    ASSERT_EQ(total, 11) << "markup is not counted";
    struct Case {
        int visible;
        bool shown;
    };
    // Both sides of the boundary are tried, 10 and 11 of 11. A count past the end is also fully
    // shown, and so is -1, which stands for no limit rather than for less than zero.
    for (Case c : {Case{0, false}, Case{1, false}, Case{total - 1, false}, Case{total, true}, Case{total + 5, true},
                   Case{-1, true}}) {
        box.set_visible_characters(c.visible);
        EXPECT_EQ(box.fully_shown(), c.shown) << c.visible << " of " << total;
    }
}

}  // namespace
}  // namespace qm
