// The story lint of quillmoor --check-story: what it finds, where it says it
// is, and that it measures lines as the dialogue boxes lay them out.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "engine/DialogueBox.h"
#include "story/StoryFileParser.h"
#include "engine/StoryLint.h"
#include "engine/StoryLook.h"

namespace qm {
namespace {

// One sentence: two lines of the client's box, one of Sofia's.
const std::string SENTENCE = "The rain on Calle Paloma has not stopped since June.";
// Four lines across the desk, two at the bottom of the screen.
const std::string DOUBLE = "The rain on Calle Paloma has not stopped since June, and the jeepneys push waves "
                           "along the flooded street. " + SENTENCE;
// Four lines even in the widest box.
const std::string LONG = DOUBLE + " " + DOUBLE;

// One row of the table of cases below. The story has to parse, since the test stops at a parse
// error before the lint runs, and an empty findings list means that the lint must stay silent.
struct LintCase {
    const char* name;
    std::string story;  // the file; its lines are numbered from 1
    // "LINE: fragment of the message" for each finding, in order.
    std::vector<std::string> findings;
};

// GoogleTest finds this overload through the namespace of LintCase and prints the name of a
// failing case. Without it the struct would show up as a dump of its bytes, so it must stay in the
// same namespace as the struct.
void PrintTo(const LintCase& c, std::ostream* out) { *out << c.name; }

class StoryLintFinds : public testing::TestWithParam<LintCase> {};

// Parses the case's story, lints the table and compares the findings one by one in order. A case
// therefore fixes the number and the order of the findings as well as their text.
TEST_P(StoryLintFinds, EachProblemAtItsFileLine) {
    const LintCase& c = GetParam();
    StoryFileParser::ParseResult parsed = StoryFileParser::parse(c.story, "data/story/Story1.txt");
    ASSERT_TRUE(parsed.ok()) << parsed.error.to_string();
    std::vector<StoryError> found = StoryLint::check(*parsed.table);
    // Fatal on purpose: the loop below indexes both lists with one counter, so their sizes must
    // agree first. The lambda runs only when the check fails and lists what was really found.
    ASSERT_EQ(found.size(), c.findings.size()) << [&] {
        std::string all;
        for (const StoryError& e : found) all += e.to_string() + "\n";
        return all;
    }();
    for (std::size_t i = 0; i < found.size(); ++i) {
        const std::string& want = c.findings[i];
        // Splits at the first ": ", so "2: of the player's dialogue box" gives the line "2" and
        // the fragment "of the player's dialogue box". A later colon would stay in the fragment.
        std::size_t colon = want.find(": ");
        std::string line = want.substr(0, colon);
        std::string fragment = want.substr(colon + 2);
        std::string text = found[i].to_string();
        EXPECT_EQ(text.rfind("data/story/Story1.txt:" + line + ": ", 0), 0u) << text;
        EXPECT_NE(text.find(fragment), std::string::npos) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoryLintFinds,
    testing::Values(
        LintCase{"clean scenes",
                 "@name CUSTOMER1 = Rosalinda \"Rosie\" Dimaculangan\n"
                 "=== customer1_intro||\n"
                 "PLAYER||(A knock.)\n"
                 "CUSTOMER1||I need %%LOAN_AMOUNT%%. (She laughs.) For my mother.\n"
                 "PLAYER||" + DOUBLE + "\n"
                 "-> customer1_intro_end\n"
                 "=== customer1_info_basic_info||\n"
                 "PLAYER||(I write %%FULL_NAME%%.)\n"
                 "-> customer1_info_basic_info_end\n",
                 {}},
        LintCase{"a line too long for the client's box across the desk",
                 "=== customer1_intro||\n"
                 "PLAYER||" + DOUBLE + "\n"
                 "CUSTOMER1||" + DOUBLE + "\n"
                 "-> customer1_intro_end\n",
                 {"3: takes 4 lines of the client's dialogue box, which shows 3"}},
        LintCase{"a line too long for Sofia's box, spoken or thought",
                 "=== customer1_intro||\n"
                 "PLAYER||" + LONG + "\n"
                 "PLAYER||(" + LONG + ")\n"
                 "-> customer1_intro_end\n",
                 {"2: of the player's dialogue box", "3: of the player's dialogue box"}},
        LintCase{"full-screen scenes measure every line but pictures in the wide box",
                 "=== week1_intro1||\n"
                 + LONG + "\n"
                 "GRANDMOTHER||" + DOUBLE + "\n"
                 "VOID||" + LONG + "\n"
                 "-> week1_intro2\n",
                 {"2: of the full-screen dialogue box"}},
        LintCase{"narration in the office types into a hidden box",
                 "=== customer1_intro||\n" + LONG + "\n-> customer1_intro_end\n", {}},
        LintCase{"a thought of Sofia's mixed with speech",
                 "=== idle_day1||v1\n"
                 "PLAYER||(Rain again.) Hello?\n"
                 "PLAYER||Hello? (Rain again.)\n"
                 "PLAYER||(Rain.) (Again.)\n"
                 "PLAYER||Rain (again).\n"
                 "-> idle_done\n",
                 {"2: mixes a thought in parentheses with speech", "3: mixes a thought", "4: mixes a thought",
                  "5: mixes a thought"}},
        LintCase{"parentheses that open or close nothing",
                 "=== week1_intro1||\n"
                 "PLAYER||(Rain again.\n"
                 "GRANDMOTHER||Rain again.)\n"
                 "The rain (falls) and (falls.\n"
                 "PLAYER||((Nested) thoughts)\n"
                 "-> week1_intro2\n",
                 {"2: a parenthesis that never closes (character 1", "3: a parenthesis that closes nothing",
                  "4: never closes (character 22"}},
        LintCase{"placeholders outside a client's office scenes",
                 "=== week1_intro1||\n"
                 "GRANDMOTHER||%%LOAN_AMOUNT%% for the giant.\n"
                 "-> week1_intro2\n"
                 "=== customer1_end_s1_1||\n"
                 "PLAYER||(I write %%FULL_NAME%% again.)\n"
                 "-> customer1_end_s1_2\n"
                 "=== idle_day1||v1\n"
                 "PLAYER||(%%GIVEN_INTEREST%%, I think.)\n"
                 "-> idle_done\n",
                 {"2: holds %%LOAN_AMOUNT%%, but the office fills placeholders in only in a client's own",
                  "5: holds %%FULL_NAME%%, but", "8: holds %%GIVEN_INTEREST%%, but"}},
        LintCase{"the debt only once it is lent and the rate only once it is set",
                 "=== customer1_intro||\nCUSTOMER1||%%DEBT_AMOUNT%%?\n-> customer1_intro_end\n"
                 "=== customer1_amount2||\nCUSTOMER1||%%DEBT_AMOUNT%%!\n-> customer1_amount2_end\n"
                 "=== customer1_rejected||\nCUSTOMER1||Not %%DEBT_AMOUNT%%.\n-> customer1_rejected_end\n"
                 "=== customer1_collateralintro||\nPLAYER||For %%DEBT_AMOUNT%%.\n-> customer1_collateralintro_end\n"
                 "=== customer1_interestintro||\nPLAYER||At %%GIVEN_INTEREST%%.\n-> customer1_interestintro_end\n"
                 "=== customer1_interest2||\nPLAYER||At %%GIVEN_INTEREST%%.\n-> customer1_interest2_end\n"
                 "=== customer1_deadlineintro||\nPLAYER||%%DEBT_AMOUNT%% at %%GIVEN_INTEREST%%.\n"
                 "-> customer1_deadlineintro_end\n",
                 {"2: holds %%DEBT_AMOUNT%%, which the office fills in only once the amount is lent",
                  "8: holds %%DEBT_AMOUNT%%, which", "14: holds %%GIVEN_INTEREST%%, which the office fills in only "
                                                    "once the rate is set"}}),
    [](const testing::TestParamInfo<LintCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter's name and wants
        // each name to be unique. This turns "clean scenes" into "CleanScenes" and "client's" into
        // "ClientS", so two cases that differ in punctuation or spacing alone could collide.
        std::string name;
        bool up = true;
        for (char c : std::string(info.param.name)) {
            // The casts keep bytes above 127 from reaching the character functions as negative
            // numbers, which is undefined behaviour where char is signed.
            if (std::isalnum(static_cast<unsigned char>(c))) {
                name += up ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
                up = false;
            } else {
                // A run of spaces or punctuation just leaves the flag set, so the next letter or
                // digit starts a new word however long the gap is.
                up = true;
            }
        }
        return name;
    });

// The lint's count of lines is the dialogue box's own, in both faces, so a
// line it passes never spills out of the box in the game.
TEST(StoryLint, MeasuresLinesAsTheDialogueBoxLaysThemOut) {
    // A text area together with the face to measure it in, because the same width can break a text
    // differently in the two faces.
    struct Box {
        Rect2 rect;
        bool thought;
    };
    // Sofia's area appears twice, as speech and as thought. The client's area is measured as
    // speech alone.
    for (Box b : {Box{story_look::CLIENT_TEXT, false}, Box{story_look::PLAYER_TEXT, false},
                  Box{story_look::PLAYER_TEXT, true}}) {
        DialogueBox box("DIALOGUE", b.rect, DialogueBox::Growth::Down);
        // Set before the texts go in, so that each of them is laid out in the face that
        // lines_in_box is asked about.
        box.set_thought(b.thought);
        for (const std::string& text : {std::string("Rain."), SENTENCE, DOUBLE, LONG}) {
            box.set_text(text);
            // Only the width is passed on: the height limits how many lines show, not how many the
            // text takes.
            int lines = StoryLint::lines_in_box(text, b.rect.size.x, b.thought);
            // Guards the comparison below, which would also hold if both sides counted 0 lines for
            // want of a font.
            EXPECT_GT(lines, 0) << "the dialogue font is missing";
            EXPECT_EQ(lines, box.get_line_count()) << "width " << b.rect.size.x << ", thought " << b.thought
                                                   << ": " << text;
        }
    }
}

// Renders the findings in order as plain strings, which the tests can search and GoogleTest can
// print when a count is wrong.
std::vector<std::string> texts(const std::vector<StoryError>& found) {
    std::vector<std::string> out;
    for (const StoryError& e : found) out.push_back(e.to_string());
    return out;
}

TEST(StoryLint, ASpeakerWithoutADisplayNameIsFoundOnceAtItsFirstLine) {
    StoryFileParser::ParseResult parsed = StoryFileParser::parse(
        "=== a||\nPLAYER||Hi.\nGRANDMOTHER||Hija.\nCUSTOMER3||Hello.\nMONSTER||Balut?\nCUSTOMER||Carmen!\n"
        "WIFE1||Gani.\nTHUG||Open up.\nTHUG||Now.\nVOID||None\nNarration.\n-> a_end\n",
        "data/story/Story1.txt");
    ASSERT_TRUE(parsed.ok()) << parsed.error.to_string();
    NamePlates plates;
    plates.plates["WIFE1"] = "NENA";
    std::vector<std::string> found = texts(StoryLint::check_speaker_names(*parsed.table, plates));
    ASSERT_EQ(found.size(), 1u) << testing::PrintToString(found);
    EXPECT_EQ(found[0].rfind("data/story/Story1.txt:8: the speaker \"THUG\" has no display name", 0), 0u) << found[0];
}

TEST(StoryLint, AThoughtWithoutSofiasTagIsFound) {
    StoryFileParser::ParseResult parsed = StoryFileParser::parse(
        "=== a||\n(We regret to inform you.)\nPLAYER||(Rain.)\nThe bell (of San Roque) strikes.\n"
        "(One.) (Two.)\n-> a_end\n",
        "MainIntro.txt");
    ASSERT_TRUE(parsed.ok()) << parsed.error.to_string();
    std::vector<std::string> found = texts(StoryLint::check_untagged_thoughts(*parsed.table));
    ASSERT_EQ(found.size(), 1u) << testing::PrintToString(found);
    EXPECT_EQ(found[0].rfind("MainIntro.txt:2: ", 0), 0u) << found[0];
    // The message quotes the line as it should be written, with the tag in front, ready to copy
    // into the file.
    EXPECT_NE(found[0].find("\"PLAYER||(We regret to inform you.)\""), std::string::npos) << found[0];
}

// The good input packs the tolerated oddities into one text: a byte order mark, a comment, a blank
// line, a Windows line ending and an indented line. The values must come out without the carriage
// return or the spaces around the equals sign.
TEST(NamePlatesFile, ReadsPlatesAndCaptionsAndNamesTheLineOfAProblem) {
    NamePlatesRead ok = parse_name_plates("\xEF\xBB\xBF# plates\n\n@plate WIFE1 = NENA\r\n  @caption dont_say = Don't Say\n",
                                          "NamePlates.txt");
    ASSERT_TRUE(ok.ok()) << ok.error.to_string();
    EXPECT_EQ(ok.plates->plates.at("WIFE1"), "NENA");
    EXPECT_EQ(ok.plates->captions.at("dont_say"), "Don't Say");
    struct Case {
        const char* text;
        const char* error;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"@plate WIFE1 NENA\n", "NamePlates.txt:1: write it as \"@plate TAG = NAME\""},
             {"# ok\n@caption = Don't\n", "NamePlates.txt:2: write it as \"@caption topic = Caption\""},
             {"WIFE1 = NENA\n", "NamePlates.txt:1: a line here is"},
             {"@plate PLAYER = ME\n", "NamePlates.txt:1: the plate of PLAYER is the game's own"},
             {"@plate THUG = A\n@plate THUG = B\n", "NamePlates.txt:2: the tag THUG has a second line"},
         }) {
        NamePlatesRead read = parse_name_plates(c.text, "NamePlates.txt");
        ASSERT_FALSE(read.ok()) << c.text;
        EXPECT_EQ(read.error.to_string().rfind(c.error, 0), 0u) << read.error.to_string();
    }
}

// The shipped tables are the writers' reference: they pass clean.
TEST(StoryLint, TheShippedStoryHasNoFindings) {
    std::string dir = std::string(QM_SOURCE_DIR) + "/data/story/";
    NamePlatesRead plates = load_name_plates(dir + NamePlates::FILE_NAME);
    ASSERT_TRUE(plates.ok()) << plates.error.to_string();
    // Week 0 stands for the prologue table MainIntro.txt, weeks 1 to 3 for Story1.txt to
    // Story3.txt. A table that fails to parse ends the test, but findings are added as non-fatal
    // failures, so one run lists them for the tables that load.
    for (int week = 0; week <= 3; ++week) {
        std::string path = dir + (week == 0 ? std::string("MainIntro") : "Story" + std::to_string(week)) + ".txt";
        StoryFileParser::ParseResult parsed = StoryFileParser::load_file(path, week);
        ASSERT_TRUE(parsed.ok()) << parsed.error.to_string();
        // The prologue skips this check and goes through the two below, which run for all four
        // tables.
        if (week > 0)
            for (const StoryError& finding : StoryLint::check(*parsed.table)) ADD_FAILURE() << finding.to_string();
        for (const StoryError& finding : StoryLint::check_speaker_names(*parsed.table, *plates.plates))
            ADD_FAILURE() << finding.to_string();
        for (const StoryError& finding : StoryLint::check_untagged_thoughts(*parsed.table))
            ADD_FAILURE() << finding.to_string();
    }
}

}  // namespace
}  // namespace qm
