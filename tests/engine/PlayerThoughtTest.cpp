// Sofia's unspoken thoughts: which lines are thoughts, and how the dialogue
// boxes show them (oblique, without the parentheses, under her name plate)
// while the story table keeps the line as written.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/PlayerThought.h"

namespace qm {
namespace {

using testing::PlayerWorld;

// One text with the two answers expected of it. An empty inner string and a missing one differ:
// "()" is a thought with no words, while "Rain again." is no thought.
struct TextCase {
    const char* text;
    std::optional<std::string> inner;     // the thought, when the text is one
    std::optional<std::size_t> unbalanced;  // offset of the first parenthesis that does not pair
};

// GoogleTest finds this by the argument's type and prints the text as the name of a failing case;
// without it the report would show the raw bytes of the struct.
void PrintTo(const TextCase& c, std::ostream* out) { *out << "\"" << c.text << "\""; }

class PlayerThoughtText : public ::testing::TestWithParam<TextCase> {};

// Both functions are asked about the same text because their answers are independent: "(Rain.)
// Hello." is balanced and still no thought, as its first pair closes before the end.
TEST_P(PlayerThoughtText, IsAThoughtOnlyWhenOnePairHoldsItAll) {
    const TextCase& c = GetParam();
    EXPECT_EQ(player_thought::inner_text(c.text), c.inner);
    EXPECT_EQ(player_thought::unbalanced_at(c.text), c.unbalanced);
}

// Offsets count from zero. In "(Rain) again)" the pair at 0 and 5 matches, which leaves the
// parenthesis at 12. In "((Rain)" the inner one at 1 takes the closing one, so the outer one at 0
// is reported.
INSTANTIATE_TEST_SUITE_P(Cases, PlayerThoughtText,
                         ::testing::Values(TextCase{"(Rain again.)", "Rain again.", std::nullopt},
                                           TextCase{"()", "", std::nullopt},
                                           TextCase{"(He said (twice) no.)", "He said (twice) no.", std::nullopt},
                                           TextCase{"Rain again.", std::nullopt, std::nullopt},
                                           TextCase{"(Rain.) Hello.", std::nullopt, std::nullopt},
                                           TextCase{"Hello. (Rain.)", std::nullopt, std::nullopt},
                                           TextCase{"(Rain.) (Again.)", std::nullopt, std::nullopt},
                                           TextCase{"(Rain again.", std::nullopt, 0},
                                           TextCase{"Rain) again.", std::nullopt, 4},
                                           TextCase{"(Rain) again)", std::nullopt, 12},
                                           TextCase{"((Rain)", std::nullopt, 0}));

// The scene every layout test walks: thoughts, speech, a mixed line, a
// client's stage direction and a thought that holds a placeholder.
const char* THOUGHTS = R"(=== thoughts||
PLAYER||(The door has seven locks.)
PLAYER||Good evening.
PLAYER||(Rain again.) Sit, please.
CUSTOMER1||(She laughs.)
PLAYER||(I write %%NAME%%.)
PLAYER||(He leans in.)
-> thoughts_end
)";

// What a box should hold for one line: the text after parentheses and placeholders are dealt with,
// and whether it is slanted.
struct Shown {
    const char* text;
    bool oblique;
};

// Walks the scene in step with the expected lines, so the vector must follow the order of the
// story text. The two box arguments may be the same box, as they are in the full-screen layout.
void check_lines(PlayerWorld& w, DialogueBox* player_box, DialogueBox* client_box, const std::vector<Shown>& lines) {
    // Set before the scene starts, so the filter is in place whenever the line with the
    // placeholder is reached.
    w.parser->filters.set("%%NAME%%", "Rosalinda \"Rosie\" Dimaculangan");
    w.player->new_scene("thoughts");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i].text);
        if (i > 0) {
            // A press while a line is typing only completes it, so the line is typed out first and
            // the press then moves on.
            w.type_out();
            w.next();
        }
        // Stops here when the current label is no dialogue box, since the checks below go through
        // the pointer.
        auto* box = dynamic_cast<DialogueBox*>(w.parser->cnode());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), lines[i].text);
        EXPECT_EQ(box->thought(), lines[i].oblique);
        EXPECT_EQ(box->font(), lines[i].oblique ? FontStyle::Oblique : FontStyle::Regular);
        // A thought is still Sofia's: her box, under her plate.
        bool client_line = i == 3;
        EXPECT_EQ(box, client_line ? client_box : player_box);
        EXPECT_TRUE(box->visible());
        if (!client_line) {
            EXPECT_EQ(box->name_label()->text(), "YOU");
        }
    }
}

// Only a player's line held whole by one pair loses its parentheses. The mixed line keeps them
// because the pair ends early, and the laugh keeps them because a client speaks it.
const std::vector<Shown> EXPECTED = {
    {"The door has seven locks.", true},
    {"Good evening.", false},
    {"(Rain again.) Sit, please.", false},
    {"(She laughs.)", false},
    {"I write Rosalinda \"Rosie\" Dimaculangan.", true},
    {"He leans in.", true},
};

TEST(PlayerThoughtDisplay, OfficeShowsThoughtsObliqueInThePlayersBox) {
    PlayerWorld w(false, testing::table_from(THOUGHTS));
    check_lines(w, w.hud->DIALOGUE2, w.hud->DIALOGUE, EXPECTED);
}

// One box shows the whole scene here, so the slant has to be taken off again when speech follows a
// thought, and the client's line must not inherit it.
TEST(PlayerThoughtDisplay, FullScreenShowsThoughtsObliqueInTheMainBox) {
    PlayerWorld w(true, testing::table_from(THOUGHTS));
    check_lines(w, w.hud->DIALOGUEMAIN, w.hud->DIALOGUEMAIN, EXPECTED);
}

// The table is held by the test as well as by the world, so the stored entry can be read after the
// scene has been shown in both directions.
TEST(PlayerThoughtDisplay, TheTableKeepsTheParenthesesAndGoingBackShowsTheThoughtAgain) {
    auto table = testing::table_from(THOUGHTS);
    PlayerWorld w(false, table);
    w.player->new_scene("thoughts");
    w.type_out();
    w.next();
    // The second line is speech in the same box, so the flag must have been cleared before going
    // back can set it again.
    EXPECT_FALSE(w.hud->DIALOGUE2->thought());
    w.type_out();
    w.prev();
    EXPECT_EQ(w.hud->DIALOGUE2->text(), "The door has seven locks.");
    EXPECT_TRUE(w.hud->DIALOGUE2->thought());
    // Entries are stored under the key with its bars, "thoughts||", although new_scene is given
    // the bare name.
    const StoryEntry* entry = table->find("thoughts||");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->content.front(), "PLAYER||(The door has seven locks.)");
}

}  // namespace
}  // namespace qm
