/*
 * Checks the story checker in three passes: references between scenes, completeness of a week's
 * table, and the prologue. Short tables written in place test single rules, while the shipped
 * story files are read, damaged in one spot and checked again. Each text goes through the parser
 * first, because the checker works on a parsed table, and the resulting errors are compared by
 * count, line or a part of the message. A text that does not parse fails the test in the helper,
 * which then hands back an empty list.
 */
#include <algorithm>
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <ostream>
#include <string>
#include <vector>

#include "story/Roster.h"
#include "engine/StoryChecker.h"
#include "story/StoryFileParser.h"

namespace qm {
namespace {

// The scenes every case may point at: plain, with variants only, with a
// trailing blank, and a picture key.
const std::string SCENES =
    "=== customer3_end_s2_1a_last||\nVOID||None\n-> customer3_end_s2_1_FINAL_END\n"
    "=== idle_day1||v1\nPLAYER||Rain.\n-> idle_done\n"
    "=== idle_day1||v2\nPLAYER||More rain.\n-> idle_done\n"
    "=== customer3_cutscene_basic_info1||\nVOID||None\n-> customer3_info_basic_info_end\n"
    "=== customer2_end_s2_1$$$2||\nVOID||None\n-> customer2_end_s2_1a\n"
    "=== customer2_end_s2_1a||\nVOID||None\n-> customer2_end_s2_1_FINAL_END\n"
    "=== customer4_info_expenses ||\nCUSTOMER4||Diesel.\n-> customer4_info_expenses_end\n";

// The file name given here is what the expected messages start with. A failed parse is recorded by
// EXPECT, since ASSERT cannot be used in a function that returns a value, and the table is then
// not touched.
std::vector<StoryError> errors_for(const std::string& text) {
    StoryFileParser::ParseResult result = StoryFileParser::parse(text, "data/story/Story1.txt");
    EXPECT_TRUE(result.ok()) << result.error.to_string();
    return result.ok() ? StoryChecker::check_references(*result.table) : std::vector<StoryError>{};
}

// One outcome and whether the checker should miss a scene for it, given the scenes above and the
// "probe" entry that the test adds.
struct OutcomeCase {
    const char* outcome;
    bool names_missing_scene;
};

// GoogleTest finds this overload through the namespace of OutcomeCase, so the two must stay in the
// same one; otherwise a failing case is printed as raw bytes.
void PrintTo(const OutcomeCase& c, std::ostream* out) {
    *out << "\"" << c.outcome << "\"" << (c.names_missing_scene ? " (missing)" : "");
}

class StoryCheckerOutcomes : public testing::TestWithParam<OutcomeCase> {};

// Each outcome is tried twice, once as the entry's own outcome and once behind a choice, because
// both must follow the same lookup. The exact count of 0 or 1 also shows that the shared scenes
// add no errors of their own, so a scene added to them must point only at signals or at scenes
// that exist.
TEST_P(StoryCheckerOutcomes, AreLookedUpUnlessTheyAreSignals) {
    const OutcomeCase& c = GetParam();
    std::string tail = "=== probe||\nPLAYER||Next.\n-> " + std::string(c.outcome) + "\n";
    std::vector<StoryError> as_outcome = errors_for(SCENES + tail);
    std::string choice = "=== probe||\nPLAYER||Next.\n?1 Go -> " + std::string(c.outcome) + "\n";
    std::vector<StoryError> as_choice = errors_for(SCENES + choice);
    EXPECT_EQ(as_outcome.size(), c.names_missing_scene ? 1u : 0u) << c.outcome;
    EXPECT_EQ(as_choice.size(), c.names_missing_scene ? 1u : 0u) << c.outcome;
}

// Rows come in pairs where they can: a key that exists beside a near miss. "%%_" is taken off
// before the lookup, but "$$$2" stays on, so "customer2_end_s2_1$$$3" is missing although "$$$2"
// is there. Names with a signal's ending are accepted without any entry.
const OutcomeCase OUTCOMES[] = {
    {"customer3_end_s2_1a_last", false},       // "_last" keys are scenes of their own
    {"customer3_end_s2_1b_last", true},
    {"idle_day1", false},                      // a scene with variants only
    {"idle_day2", true},
    {"probe", false},                          // an entry may start itself again
    {"%%_customer3_cutscene_basic_info1", false},
    {"%%_customer3_cutscene_basic_info2", true},
    {"customer2_end_s2_1$$$2", false},
    {"customer2_end_s2_1$$$3", true},
    {"customer4_info_expenses", true},         // the scene key ends in a blank
    {"customer1_intro_end", false},
    {"%%_customer3_end_s1_1_end", false},
    {"customer1_end_a_1_FINAL_END", false},
    {"week1_intro5_FINAL_END", false},
    {"game_INTRO_DONE", false},
    {"idle_done", false},
    {"object_done", false},
    {"monster2_amount0_end_final", false},     // kept in the data, started by no rule
    {"monster2_interest2_end_final", false},
    {"monster2_amount1_end_final", true},
    {"customer1_intro_End", true},             // suffixes are compared exactly
    {"idle_done_later", true},
};

// "%%_customer3_end_s1_1_end" -> "customer3_end_s1_1_end", a name ctest can list.
std::string case_name(const testing::TestParamInfo<OutcomeCase>& info) {
    // GoogleTest takes only letters, digits and underscores in a case name and wants each name
    // once. The index at the end keeps names apart that differ only in dropped characters:
    // "customer2_end_s2_1$$$2" at index 7 becomes "customer2_end_s2_1SSS2_7".
    std::string name;
    for (const char* c = info.param.outcome; *c != '\0'; ++c) {
        // The cast matters because isalnum is undefined for a negative char. A leading underscore
        // is dropped, but one after the cutscene mark is kept.
        if (std::isalnum(static_cast<unsigned char>(*c)) != 0 || (*c == '_' && !name.empty())) {
            name += *c;
        } else if (*c == '%' && name.empty()) {
            // Runs only for the first "%", while the name is still empty; the second "%" falls
            // through all branches and is dropped. "%%_customer3" therefore starts as
            // "cutscene__customer3".
            name = "cutscene_";
        } else if (*c == '$') {
            name += "S";
        }
    }
    return name + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, StoryCheckerOutcomes, testing::ValuesIn(OUTCOMES), case_name);

TEST(StoryChecker, ReportsEveryMissingSceneAtItsEntryInTableOrder) {
    std::vector<StoryError> errors = errors_for(
        "=== a||\nPLAYER||One.\n-> b\n"
        "\n"
        "=== b||\nPLAYER||Two.\n?1 Left -> c\n?2 Right -> %%_d\n"
        "=== c||\nPLAYER||Three.\n-> c_end\n");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].to_string(),
              "data/story/Story1.txt:5: choice ?2 of entry \"b||\" names the scene \"%%_d\", which has no entry; "
              "add an entry \"=== d||\" or correct the outcome.");

    errors = errors_for("=== a||\nx\n-> gone\n=== b||\ny\n?1 Go -> a\n?2 Stay -> lost\n");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].to_string(),
              "data/story/Story1.txt:1: the outcome of entry \"a||\" names the scene \"gone\", which has no entry; "
              "add an entry \"=== gone||\" or correct the outcome.");
    EXPECT_EQ(errors[1].line, 4);
}

TEST(StoryChecker, NamesTheSceneAnOutcomeAsksFor) {
    // The cutscene mark is removed to get the scene's key, while a signal gives an empty string,
    // which means there is nothing to look up. "FINAL_END" makes a signal even behind the cutscene
    // mark.
    EXPECT_EQ(StoryChecker::scene_named_by("%%_customer3_end_s1_1"), "customer3_end_s1_1");
    EXPECT_EQ(StoryChecker::scene_named_by("monster1_end_s2_2"), "monster1_end_s2_2");
    EXPECT_EQ(StoryChecker::scene_named_by("%%_customer3_end_s1_5_FINAL_END"), "");
    EXPECT_EQ(StoryChecker::scene_named_by("object_done"), "");
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// The shipped week-1 table with one thing broken, as a writer's slip or a
// damaged copy would break it: each must be reported, none may check "ok".
std::string shipped_story(const std::string& file) {
    // Binary mode keeps the bytes and line ends as they are in the file. When the file cannot be
    // opened the result is an empty string and not an error, so callers have to notice that
    // themselves.
    std::ifstream in(std::string(QM_SOURCE_DIR) + "/data/story/" + file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string shipped_week1() { return shipped_story("Story1.txt"); }

// Deletes the first line after `after` (a "=== key||" line or any line)
// that begins with `prefix`.
std::string without_line(std::string text, const std::string& after, const std::string& prefix) {
    // When the marker or the line is not found, the text returned is a plain line before any
    // entry. The parser refuses that, so a test whose target was renamed fails loudly and does not
    // pass on undamaged text.
    std::size_t from = text.find(after);
    if (from == std::string::npos) return "(no " + after + ")";
    // The search starts one character early so that the newline in front of the marker is included
    // and the marker's own line can match. It does not stop at the next entry, so the named entry
    // must itself have a line with this prefix.
    std::size_t at = text.find("\n" + prefix, from == 0 ? 0 : from - 1);
    if (at == std::string::npos) return "(no " + prefix + ")";
    std::size_t end = text.find('\n', at + 1);
    // Erases from the newline before the line up to the one after it, which leaves the
    // neighbouring lines still separated. On a last line without a newline, erase stops at the end
    // of the text.
    text.erase(at, end - at);
    return text;
}

// Parses as week 1 and checks against the week-1 roster, which supplies the clients whose scenes
// must exist. The roster is held in a local so the raw pointer stays valid during the check.
std::vector<StoryError> completeness_of(const std::string& text) {
    StoryFileParser::ParseResult result = StoryFileParser::parse(text, "data/story/Story1.txt", 1);
    EXPECT_TRUE(result.ok()) << result.error.to_string();
    auto roster = Roster::for_week(1);
    EXPECT_TRUE(roster) << "the shipped week-1 roster must load";
    return result.ok() ? StoryChecker::check_completeness(*result.table, roster.get()) : std::vector<StoryError>{};
}

TEST(StoryCompleteness, TheShippedTablesHoldEverythingTheGameStarts) {
    EXPECT_TRUE(completeness_of(shipped_week1()).empty());
}

TEST(StoryCompleteness, ADamagedWeekOneTableIsReportedWithWhatIsMissing) {
    const std::string full = shipped_week1();
    // An unreadable file would come back empty and make the cuts and replacements below
    // meaningless, so the test stops here.
    ASSERT_GT(full.size(), 1000u);
    // Finds the second header that follows a newline and cuts just after that newline, so the
    // shortened text ends on a whole line and still parses.
    std::string first_entry = full.substr(0, full.find("\n===", full.find("\n===") + 1) + 1);
    // The line of an entry's header in the shipped file, so a rewrite of the
    // story's text does not move the expectation.
    auto header_line = [&full](const std::string& header) {
        // Lines count from 1, so the newlines in front of the header plus one give its line.
        std::size_t at = full.find(header);
        return at == std::string::npos ? -2 : 1 + static_cast<int>(std::count(full.begin(), full.begin() + at, '\n'));
    };
    struct Case {
        const char* what;
        std::string text;
        const char* message;  // a part of one reported message
        int line;             // the line of that message, -1 when any
    };
    const Case cases[] = {
        {"an empty file", "", "holds no entry at all", 0},
        {"cut short after its first entry", first_entry, "has no scene \"game_intro1\"", 0},
        {"cut short: a client's stage scene", first_entry, "client customer2 has no scene \"customer2_postinfo\"", 0},
        {"cut short: a question group", first_entry, "client monster3 has no question for its \"deadline\" stage", 0},
        {"a stage entry's outcome line deleted", without_line(full, "=== customer2_postinfo||", "-> "),
         "entry \"customer2_postinfo||\" ends in neither an outcome nor a choice", header_line("=== customer2_postinfo||")},
        {"a link of the good ending deleted", without_line(full, "=== week1_end5||", "-> "),
         "the good week ending from \"week1_end1\" never reaches", -1},
        {"the first post-end scene renamed",
         [&] {
             // 34 is the length of the old header: "=== " is 4, the scene key 28 and "||" 2.
             // Change the number with the text, or the replacement eats into the next line or
             // leaves a remnant. If the header is gone, replace throws std::out_of_range.
             std::string t = full;
             t.replace(t.find("=== post_end_week1_c1_necklace_1||"), 34, "=== post_end_week1_c1_necklace_9||");
             return t;
         }(),
         "no scene \"post_end_week1_c1_necklace_1\"", 0},
        {"an object scene renamed",
         [&] {
             std::string t = full;
             // The same by position, with 16 characters for "=== shelf_day1||". The new header is
             // longer than the old one, which replace allows.
             std::size_t at = t.find("=== shelf_day1||");
             t.replace(at, 16, "=== shelves_day1||");
             return t;
         }(),
         "no scene \"shelf_day1\", which the office starts", 0},
    };
    // One damage can raise many errors, above all in the cut tables, so the expected message only
    // has to be among them. On failure the count and the first error show what came up in its
    // place.
    for (const Case& c : cases) {
        auto errors = completeness_of(c.text);
        bool found = false;
        for (const StoryError& e : errors)
            if (e.message.find(c.message) != std::string::npos && (c.line < 0 || e.line == c.line)) found = true;
        EXPECT_TRUE(found) << c.what << ": expected \"" << c.message << "\" among " << errors.size() << " errors"
                           << (errors.empty() ? "" : "; first: " + errors.front().to_string());
    }
}

// Swaps only the first occurrence. If there is none, the result is a line the parser refuses, so a
// rewrite of the shipped text shows up as a failing test.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    std::size_t at = text.find(from);
    if (at == std::string::npos) return "(no " + from + ")";
    return text.replace(at, from.size(), to);
}

TEST(StoryCompleteness, ABrokenPrologueIsReportedWhereItWouldStall) {
    const std::string full = shipped_story("MainIntro.txt");
    auto check = [](const std::string& text) {
        StoryFileParser::ParseResult result = StoryFileParser::parse(text, "data/story/MainIntro.txt");
        EXPECT_TRUE(result.ok()) << result.error.to_string();
        // As the game and the check command take it: references first.
        std::vector<StoryError> errors;
        // Without a parsed table there is nothing to check; the failure is already recorded above.
        if (!result.ok()) return errors;
        errors = StoryChecker::check_references(*result.table);
        std::vector<StoryError> gaps = StoryChecker::check_prologue(*result.table);
        errors.insert(errors.end(), gaps.begin(), gaps.end());
        return errors;
    };
    // The undamaged prologue must give no errors, or the cases below would not prove that their
    // damage caused the message.
    EXPECT_TRUE(check(full).empty());
    struct Case {
        const char* what;
        std::string text;
        const char* message;  // a part of the one message reported
    };
    // The last two rows are why the prologue needs its own check. The reference check lets
    // "main_intro3_end" pass as a signal, and it finds "%%_main_intro3" by taking off the mark,
    // yet neither leads the prologue on to its next scene.
    const Case cases[] = {
        {"an empty file", "", "holds no entry at all"},
        {"only comments", "# The prologue.\n", "holds no entry at all"},
        {"its first scene renamed", replaced(full, "=== main_intro1||", "=== main_intro0||"),
         "no scene \"main_intro1\", where it starts"},
        {"cut short after its first scene", full.substr(0, full.find("=== main_intro2||")),
         "names the scene \"main_intro2\", which has no entry"},
        {"an outcome deleted", without_line(full, "=== main_intro3||", "-> "),
         "stops at \"main_intro3||\": it ends in neither an outcome nor a choice"},
        {"the last outcome deleted", without_line(full, "=== main_intro4||", "-> "),
         "stops at \"main_intro4||\": it ends in neither"},
        {"one choice leads nowhere", replaced(full, "Let it ring twice, then answer -> main_intro2",
                                              "Let it ring twice, then answer -> main_intro_2"),
         "names the scene \"main_intro_2\", which has no entry"},
        {"a signal instead of the next scene", replaced(full, "-> main_intro3\n", "-> main_intro3_end\n"),
         "\"main_intro3_end\" is no scene"},
        {"a cutscene key instead of the next scene", replaced(full, "-> main_intro3\n", "-> %%_main_intro3\n"),
         "\"%%_main_intro3\" is no scene"},
    };
    for (const Case& c : cases) {
        auto errors = check(c.text);
        bool found = false;
        for (const StoryError& e : errors) found = found || e.message.find(c.message) != std::string::npos;
        EXPECT_TRUE(found) << c.what << ": expected \"" << c.message << "\" among " << errors.size() << " errors"
                           << (errors.empty() ? "" : "; first: " + errors.front().to_string());
    }
}

TEST(StoryCompleteness, EveryWeekReportsADeadEndAndWarnsOfACueOnlySceneThatNamesItself) {
    const std::string text =
        "=== idle_day1||v1\nPLAYER||Rain.\n-> idle_done\n"
        "=== stuck||\nPLAYER||And then?\n"
        "=== spin||\n[animation]blink\n-> spin\n"
        "=== shown||\nPLAYER||Again.\n-> shown\n";
    StoryFileParser::ParseResult result = StoryFileParser::parse(text, "data/story/Story2.txt", 2);
    ASSERT_TRUE(result.ok()) << result.error.to_string();
    // The temporary roster lives until the end of this statement, which covers the whole call.
    auto errors = StoryChecker::check_completeness(*result.table, Roster::for_week(2).get());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].line, 4);
    EXPECT_NE(errors[0].message.find("\"stuck||\" ends in neither"), std::string::npos);
    auto warnings = StoryChecker::check_warnings(*result.table);
    ASSERT_EQ(warnings.size(), 1u) << "a scene with a line to show may name itself";
    EXPECT_EQ(warnings[0].line, 6);
}

}  // namespace
}  // namespace qm
