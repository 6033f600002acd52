/*
 * Checks how a StoryReader picks one entry of the story table and what it hands out from it.
 * init_read comes first: it takes an arc and a scene, picks a variant at random and leaves the
 * result in init_key and init_class. The getters for content, outcome and choices then answer for
 * that entry, so each test calls init_read before it asks anything. The random pick uses the
 * generator in OS, which the tests seed where the sequence matters.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "EngineTestSupport.h"
#include "platform/files/OS.h"

namespace qm {
namespace {

using testing::fixture_table;

// Gives each test a reader of its own on the fixture table. A test may swap reader.story for
// another table or for null.
class StoryReaderTest : public ::testing::Test {
protected:
    StoryReaderTest() { reader.story = fixture_table(); }
    StoryReader reader;
};

// With 300 picks from three variants about 100 are expected for each. The bound of 60 lies almost
// five standard deviations below that, so it catches an uneven pick without depending on the exact
// sequence.
TEST_F(StoryReaderTest, VariantsArePickedEvenlyAndASeedRepeatsThePicks) {
    auto picks = [this](std::uint64_t seed) {
        // The generator is shared, so it is seeded anew for each run. Without this the second run
        // with seed 7 would carry on where the first one ended.
        OS::seed_rng(seed);
        std::vector<std::string> keys;
        for (int i = 0; i < 300; ++i) {
            EXPECT_TRUE(reader.init_read("sofia", "idle_day1"));
            keys.push_back(*reader.init_key);
        }
        return keys;
    };
    auto first = picks(7);
    EXPECT_EQ(first, picks(7));
    EXPECT_NE(first, picks(8));

    std::map<std::string, int> count;
    for (const auto& key : first) ++count[key];
    ASSERT_EQ(count.size(), 3u);
    for (const char* key : {"idle_day1||v1", "idle_day1||v2", "idle_day1||v3"}) EXPECT_GT(count[key], 60) << key;
    // The picked entry's lines are the ones handed out.
    reader.init_read("sofia", "idle_day1");
    // Looks the entry up by init_key, so the check holds whichever variant was picked.
    EXPECT_EQ(reader.get_story_content(), reader.story->find(*reader.init_key)->content);
}

// A full key is the scene, two bars and the variant. An empty variant leaves nothing after the
// bars, hence "single||". Twenty rounds show that chance plays no part when there is one entry.
TEST_F(StoryReaderTest, ASceneWithOnlyTheEmptyVariantAlwaysGivesThatEntry) {
    OS::seed_rng(1);
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(reader.init_read("sofia", "single"));
        EXPECT_EQ(*reader.init_key, "single||");
        EXPECT_EQ(*reader.init_class, "sofia");
    }
    // The speaker's prefix stays in the line; the reader hands out the text unsplit.
    EXPECT_EQ(reader.get_story_content(), std::vector<std::string>{"PLAYER||Only line."});
}

// What a scene should end with. An outcome of nullopt means none is given, and an empty list means
// no choice is offered.
struct EndingCase {
    const char* scene;
    std::optional<std::string> outcome;
    std::vector<std::string> offered;  // titles
};

// A single usable choice is enough to hold the outcome back. In empty_captions the slots exist but
// none can be offered, so fallback_outcome comes through; without that rule the scene would have
// no way on.
TEST_F(StoryReaderTest, ChoicesWinOverTheOutcomeAndEmptyCaptionsAreNotOffered) {
    const std::vector<EndingCase> cases = {
        {"choices_and_outcome", std::nullopt, {"choice1", "choice2"}},
        {"empty_captions", "fallback_outcome", {}},
        {"one_choice", std::nullopt, {"choice1"}},
        {"no_ending", std::nullopt, {}},
        {"three_lines", "three_lines_end", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        ASSERT_TRUE(reader.init_read("sofia", c.scene));
        EXPECT_EQ(reader.get_outcome(), c.outcome);
        std::vector<std::string> titles;
        for (const auto& d : reader.get_choices()) titles.push_back(d.title);
        EXPECT_EQ(titles, c.offered);
    }
}

// The lines of a response are joined by a line break into one text, so "Yes." and "Certainly."
// arrive together, each with its speaker's prefix.
TEST_F(StoryReaderTest, ChoiceDescriptionsCarryCaptionResponseAndOutcome) {
    reader.init_read("sofia", "response_choice");
    auto choices = reader.get_choices();
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_EQ(choices[0], (ChoiceDescription{"choice1", "Say yes", "PLAYER||Yes.\nPLAYER||Certainly.", "said_yes"}));
    // An empty response array becomes the empty text.
    EXPECT_EQ(choices[1], (ChoiceDescription{"choice2", "Say nothing", "", "said_nothing"}));
    // A slot that does not exist reads as nothing; an empty caption still reads.
    EXPECT_FALSE(reader.get_choice_content(3));
    reader.init_read("sofia", "empty_captions");
    ASSERT_TRUE(reader.get_choice_content(1));
    EXPECT_EQ(reader.get_choice_content(1)->text, "");
}

// choices_size limits how many slots are looked at. With 1 the second choice of this scene is
// passed over, though it has a caption.
TEST_F(StoryReaderTest, OnlyTheExaminedSlotsAreOffered) {
    reader.choices_size = 1;
    reader.init_read("sofia", "choices_and_outcome");
    ASSERT_EQ(reader.get_choices().size(), 1u);
    EXPECT_EQ(reader.get_choices()[0].title, "choice1");
}

// init_key is filled in even when the lookup fails, so only the return value of init_read tells
// whether an entry was found.
TEST_F(StoryReaderTest, AKeyWithoutEntryNamesNoEntryAndGivesNothing) {
    EXPECT_FALSE(reader.init_read("sofia", "no_such_scene"));
    EXPECT_EQ(*reader.init_key, "no_such_scene||v1");
    EXPECT_TRUE(reader.get_story_content().empty());
    EXPECT_FALSE(reader.get_outcome());
    EXPECT_TRUE(reader.get_choices().empty());
    // Another arc finds nothing either, and no table at all is no crash.
    EXPECT_FALSE(reader.init_read("other_arc", "single"));
    reader.story = nullptr;
    EXPECT_FALSE(reader.init_read("sofia", "single"));
    EXPECT_FALSE(reader.get_outcome());
}

// The two scenes differ only by the blank before the bars. Trimming the keys anywhere would merge
// them, and one of the two outcomes could no longer be reached.
TEST_F(StoryReaderTest, SceneKeysAreComparedExactlyWithTheirBlanks) {
    auto table = testing::table_from(
        "=== expenses ||\nPLAYER||With the blank.\n-> expenses_end\n"
        "=== expenses||\nPLAYER||Without.\n-> other_end\n");
    reader.story = table;
    ASSERT_TRUE(reader.init_read("sofia", "expenses "));
    EXPECT_EQ(reader.get_outcome(), "expenses_end");
    ASSERT_TRUE(reader.init_read("sofia", "expenses"));
    EXPECT_EQ(reader.get_outcome(), "other_end");
}

}  // namespace
}  // namespace qm
