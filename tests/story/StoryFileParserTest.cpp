/*
 * Checks how story text becomes a table: which lines are content, outcomes, choices, responses,
 * names or comments, and how each kind of bad input is refused. Well-formed texts go through a
 * helper that parses and hands over the table, whose entries are then compared. Malformed ones run
 * as a parameterised table that compares the start of the message, with its file and line. The
 * last tests cover quoting of long lines, the length limit and loading from disk.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "story/StoryFileParser.h"

namespace qm {
namespace {

// Used for nearly every parse here; it opens each expected error message, so the two must change
// together.
const std::string FILE_NAME = "data/story/Story1.txt";

// For texts that should parse. A failure is recorded and an empty table returned, so the caller's
// own checks then fail on missing entries and the absent table is not touched.
StoryTable parsed(std::string_view text) {
    StoryFileParser::ParseResult result = StoryFileParser::parse(text, FILE_NAME);
    EXPECT_TRUE(result.ok()) << result.error.to_string();
    if (!result.ok()) {
        return StoryTable(FILE_NAME, 0, {}, {});
    }
    // The result is a local about to end, so its table can be moved out and not copied.
    return std::move(*result.table);
}

// Keeps the table's order, which lets a test compare keys and their order in one step.
std::vector<std::string> keys_of(const StoryTable& table) {
    std::vector<std::string> keys;
    for (const StoryEntry& entry : table.entries()) {
        keys.push_back(entry.key);
    }
    return keys;
}

// One backslash at the start of a line is removed and the rest is taken as text, whatever it looks
// like. So a doubled backslash leaves one, and a backslash alone gives an empty line, which could
// not be written otherwise since blank lines are skipped. Lines that merely resemble a mark need
// no backslash: "?why" has no digit, "==" is one sign short, and "  >" means a response only once
// a choice has come.
TEST(StoryFileParser, ReadsEveryKindOfLineVerbatim) {
    StoryTable table = parsed(
        "=== customer1_intro||\n"
        "CUSTOMER1||Good evening. Is this still the lending office?\n"
        "The rain goes on.\n"
        "VOID||None\n"
        "||shown whole, bars and all\n"
        "[animation]nod\n"
        "PLAYER||It costs %%LOAN_AMOUNT%%.  \n"
        " PLAYER||a tag with a leading blank\n"
        "a|single|bar\n"
        "\\# not a comment\n"
        "\\=== not an entry\n"
        "\\-> not an outcome\n"
        "\\?1 not a choice\n"
        "\\@name not a name\n"
        "\\\\starts with one backslash\n"
        "\\\n"
        "\\   \n"
        "  > not a response above the choices\n"
        "?why not\n"
        "== - -\n"
        "ends here\n"
        "-> customer1_intro_end\n");
    // The lookup takes the whole key with its "||", not just the scene's part.
    const StoryEntry* entry = table.find("customer1_intro||");
    ASSERT_NE(entry, nullptr);
    std::vector<std::string> expected = {
        "CUSTOMER1||Good evening. Is this still the lending office?",
        "The rain goes on.",
        "VOID||None",
        "||shown whole, bars and all",
        "[animation]nod",
        "PLAYER||It costs %%LOAN_AMOUNT%%.  ",
        " PLAYER||a tag with a leading blank",
        "a|single|bar",
        "# not a comment",
        "=== not an entry",
        "-> not an outcome",
        "?1 not a choice",
        "@name not a name",
        "\\starts with one backslash",
        "",
        "   ",
        "  > not a response above the choices",
        "?why not",
        "== - -",
        "ends here",
    };
    // The comparison is exact, so the two blanks after "%%LOAN_AMOUNT%%." and the one before "
    // PLAYER" must survive.
    EXPECT_EQ(entry->content, expected);
    EXPECT_EQ(entry->outcome, "customer1_intro_end");
    EXPECT_TRUE(entry->choices.empty());
    EXPECT_EQ(entry->source_line, 1);
}

TEST(StoryFileParser, ReadsChoicesWithCaptionsResponsesAndEmptyCaptions) {
    StoryTable table = parsed(
        "=== monster1_amount3||\n"
        "MONSTER1||That is more than I asked.\n"
        "?1 Say \"take it -> go\" -> monster1_amount3_2a\n"
        "  > PLAYER||Take it.\n"
        "  >\n"
        "\t>   indented reply\n"
        "?2 Ask why -> monster1_amount3_2b  \n"
        "?3 -> monster1_hidden\n"
        "?4  two blanks -> x\n");
    const StoryEntry* entry = table.find("monster1_amount3||");
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->outcome.has_value());
    ASSERT_EQ(entry->choices.size(), 4u);
    // The caption itself contains " -> ", so the line has to be split at the last arrow, not the
    // first.
    EXPECT_EQ(entry->choices[0].choice, "Say \"take it -> go\"");
    EXPECT_EQ(entry->choices[0].outcome, "monster1_amount3_2a");
    // Blanks or a tab may stand before ">", and one blank after it is dropped. A bare ">" gives an
    // empty response line, and three blanks before "indented reply" leave two.
    EXPECT_EQ(entry->choices[0].response, (std::vector<std::string>{"PLAYER||Take it.", "", "  indented reply"}));
    EXPECT_EQ(entry->choices[1].choice, "Ask why");
    // Blanks after the outcome are dropped; kept, they would make it name a different scene.
    EXPECT_EQ(entry->choices[1].outcome, "monster1_amount3_2b");
    EXPECT_TRUE(entry->choices[1].response.empty());
    // A choice may go without a caption: the arrow can follow the number directly.
    EXPECT_EQ(entry->choices[2].choice, "");
    EXPECT_EQ(entry->choices[2].outcome, "monster1_hidden");
    // Only the one blank that separates number and caption is removed, so the second stays.
    EXPECT_EQ(entry->choices[3].choice, " two blanks");
}

// Five is the highest number allowed; the malformed table below holds the refusal of a sixth.
TEST(StoryFileParser, AcceptsAFifthChoice) {
    StoryTable table = parsed("=== a||\nPLAYER||Pick.\n?1 A -> a1\n?2 B -> a2\n?3 C -> a3\n?4 D -> a4\n?5 E -> a5\n");
    const StoryEntry* entry = table.find("a||");
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->choices.size(), 5u);
    EXPECT_EQ(entry->choices[4].choice, "E");
    EXPECT_EQ(entry->choices[4].outcome, "a5");
}

TEST(StoryFileParser, KeepsAnOutcomeBesideChoicesInEitherOrder) {
    // An entry may have both an outcome and choices, and neither order loses one of them. In "c||"
    // the response still belongs to the choice because it comes before the outcome line.
    StoryTable table = parsed(
        "=== a||\nx\n-> a_end\n?1 -> b\n"
        "=== c||\ny\n?1 Go -> d\n  > reply\n-> c_end\n");
    EXPECT_EQ(table.find("a||")->outcome, "a_end");
    EXPECT_EQ(table.find("a||")->choices.at(0).outcome, "b");
    EXPECT_EQ(table.find("c||")->outcome, "c_end");
    EXPECT_EQ(table.find("c||")->choices.at(0).response, std::vector<std::string>{"reply"});
}

TEST(StoryFileParser, KeepsKeysAsWrittenAndEntriesInFileOrder) {
    // Comments, blank lines and "@name" lines may stand before or inside an entry without becoming
    // content or ending it. The two variants of "idle_day1" are separate entries and stay where
    // they were written, with "alpha" between them.
    StoryTable table = parsed(
        "# comment before everything\n"
        "@name CUSTOMER4 = Isagani \"Gani\" Dalisay\n"
        "\n"
        "=== zeta||\n"
        "one\n"
        "-> zeta_end\n"
        "=== customer4_info_expenses ||   \n"
        "two\n"
        "-> customer4_info_expenses_end\n"
        "   \n"
        "# a comment inside the file\n"
        "@name MONSTER4 = CLIENT\n"
        "=== idle_day1||v2 \n"
        "three\n"
        "=== alpha||\n"
        "four\n"
        "-> idle_done\n"
        "=== idle_day1||v1\n"
        "five\n");
    EXPECT_EQ(keys_of(table), (std::vector<std::string>{"zeta||", "customer4_info_expenses ||", "idle_day1||v2",
                                                        "alpha||", "idle_day1||v1"}));
    const StoryEntry* expenses = table.find("customer4_info_expenses ||");
    ASSERT_NE(expenses, nullptr);
    EXPECT_EQ(expenses->source_line, 7);
    // Blanks after "||" are cut, but the one before it is part of the key, so a lookup without it
    // finds nothing.
    EXPECT_EQ(table.find("customer4_info_expenses||"), nullptr);
    EXPECT_EQ(table.find("idle_day1||v2")->content, std::vector<std::string>{"three"});
    EXPECT_FALSE(table.find("idle_day1||v2")->outcome.has_value());
    // A full name is everything after the "=" with the blanks around it trimmed; quotation marks
    // inside are plain characters.
    EXPECT_EQ(table.full_names(), (StoryTable::FullNames{{"CUSTOMER4", "Isagani \"Gani\" Dalisay"},
                                                         {"MONSTER4", "CLIENT"}}));
}

TEST(StoryFileParser, ToleratesByteOrderMarkAndWindowsLineEnds) {
    // The mark must go before the first line is read, or "===" would not stand at its start. The
    // carriage return is dropped only right before a newline; elsewhere in a line it is refused as
    // a control character.
    StoryTable table = parsed(
        "\xEF\xBB\xBF=== week1_intro1||\r\n"
        "Ciudad Ulan, the rain city.\r\n"
        "GRANDMOTHER||Lift your feet, hija.\r\n"
        "?1 Go in -> week1_intro2\r\n"
        "  > PLAYER||Fine.\r\n"
        "-> week1_intro2\r\n");
    const StoryEntry* entry = table.find("week1_intro1||");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->content,
              (std::vector<std::string>{"Ciudad Ulan, the rain city.", "GRANDMOTHER||Lift your feet, hija."}));
    EXPECT_EQ(entry->choices.at(0).outcome, "week1_intro2");
    EXPECT_EQ(entry->choices.at(0).response, std::vector<std::string>{"PLAYER||Fine."});
    EXPECT_EQ(entry->outcome, "week1_intro2");
}

TEST(StoryFileParser, PassesUtf8ThroughAndTakesTheWeekFromTheFileName) {
    StoryFileParser::ParseResult result =
        StoryFileParser::parse("=== a||\nPLAYER||₱12,000 — señora\n", "data/story/Story2.txt");
    ASSERT_TRUE(result.ok()) << result.error.to_string();
    EXPECT_EQ(result.table->week(), 2);
    EXPECT_EQ(result.table->file_name(), "data/story/Story2.txt");
    EXPECT_EQ(result.table->find("a||")->content.at(0), "PLAYER||₱12,000 — señora");
    // Without a number in the name the week is 0, and a week passed by the caller decides over
    // that, as the next line shows with 3.
    EXPECT_EQ(StoryFileParser::parse("=== a||\nx\n", "draft.txt").table->week(), 0);
    EXPECT_EQ(StoryFileParser::parse("=== a||\nx\n", "draft.txt", 3).table->week(), 3);
}

TEST(StoryFileParser, AcceptsAnEmptyFile) {
    // No entries is not a parse error, and the same goes for a file with only a mark and a
    // comment. That such a table is useless is for the completeness check to say.
    StoryTable table = parsed("");
    EXPECT_TRUE(table.entries().empty());
    EXPECT_TRUE(parsed("\xEF\xBB\xBF# only a comment\n\n").entries().empty());
}

// The description is also turned into the test's name, so it must be unique once spaces and
// punctuation are gone.
struct MalformedCase {
    const char* what;
    const char* text;
    const char* expected_start;  // "file:line: " and the beginning of the message
};

// Prints the description alone; the raw text of a case may hold control characters or broken
// UTF-8.
void PrintTo(const MalformedCase& c, std::ostream* out) {
    *out << c.what;
}

class StoryFileParserErrors : public testing::TestWithParam<MalformedCase> {};

// Only the start is compared, so a row can stop once the line and the problem are clear. The
// semicolon is then required separately, since it divides what is wrong from what to do about it.
TEST_P(StoryFileParserErrors, NameFileLineAndTheFix) {
    const MalformedCase& c = GetParam();
    StoryFileParser::ParseResult result = StoryFileParser::parse(c.text, FILE_NAME);
    ASSERT_FALSE(result.ok()) << c.what;
    std::string message = result.error.to_string();
    EXPECT_TRUE(message.starts_with(c.expected_start)) << c.what << "\n  got: " << message;
    EXPECT_NE(message.find(';'), std::string::npos) << "a message says how to fix it: " << message;
}

// An entry without lines is reported at its own header, even when the lack shows only at the next
// entry or at the end. For bad UTF-8 the byte counts from 1 within the line: "PLAYER||caf" is 11
// bytes, so the broken one is byte 12. A sequence cut short is reported where it begins, hence
// byte 2 for "x" followed by two bytes of three.
const MalformedCase MALFORMED[] = {
    {"key without separator", "=== a||\nx\n\n=== customer2_intro\nx\n",
     "data/story/Story1.txt:4: entry key \"customer2_intro\" has no \"||\"; write it as \"customer2_intro||\" "
     "(or with a variant, \"customer2_intro||v1\")."},
    {"key with two separators", "=== a||v1||\nx\n",
     "data/story/Story1.txt:1: entry key \"a||v1||\" has more than one \"||\""},
    {"key without scene key", "=== ||v1\nx\n", "data/story/Story1.txt:1: entry key \"||v1\" has no scene key"},
    {"unknown variant", "=== a||v4\nx\n", "data/story/Story1.txt:1: entry key \"a||v4\" has the variant \"v4\""},
    {"variant with inner blank", "=== a||v 1\nx\n", "data/story/Story1.txt:1: entry key \"a||v 1\" has the variant"},
    {"key used twice", "=== a||\nx\n=== b||\ny\n=== a||\nz\n",
     "data/story/Story1.txt:5: entry key \"a||\" is used twice (first at line 1)"},
    {"key used twice with different trailing blanks", "=== a||v1\nx\n=== a||v1  \nz\n",
     "data/story/Story1.txt:3: entry key \"a||v1\" is used twice"},
    {"entry without lines before the next", "=== a||\n\n# nothing\n=== b||\ny\n",
     "data/story/Story1.txt:1: entry \"a||\" has no line"},
    {"entry without lines at the end", "=== a||\nx\n=== b||\n", "data/story/Story1.txt:3: entry \"b||\" has no line"},
    {"outcome before any line", "=== a||\n-> a_end\n", "data/story/Story1.txt:1: entry \"a||\" has no line"},
    {"choice before any line", "=== a||\n?1 Go -> b\n", "data/story/Story1.txt:1: entry \"a||\" has no line"},
    {"choice number six", "=== a||\nx\n?6 Go -> b\n", "data/story/Story1.txt:3: the choice number 6 is outside 1 to 5"},
    {"choice number zero", "=== a||\nx\n?0 Go -> b\n", "data/story/Story1.txt:3: the choice number 0 is outside"},
    {"choice number far out", "=== a||\nx\n?123 Go -> b\n", "data/story/Story1.txt:3: the choice number 123 is"},
    {"first choice is not one", "=== a||\nx\n?2 Go -> b\n", "data/story/Story1.txt:3: choice \"?2\" comes first"},
    {"gap in choices", "=== a||\nx\n?1 Go -> b\n?3 Stay -> c\n", "data/story/Story1.txt:4: choice \"?3\" follows \"?1\""},
    {"repeated choice", "=== a||\nx\n?1 Go -> b\n?2 Stay -> c\n?2 Run -> d\n",
     "data/story/Story1.txt:5: choice \"?2\" is given twice in entry \"a||\""},
    {"choice without arrow", "=== a||\nx\n?1 Go to b\n", "data/story/Story1.txt:3: choice \"?1 Go to b\" has no \" -> \""},
    {"choice with bare arrow at the end", "=== a||\nx\n?1 Go ->\n", "data/story/Story1.txt:3: choice \"?1 Go ->\" has no"},
    {"choice arrow without outcome", "=== a||\nx\n?1 Go ->   \n", "data/story/Story1.txt:3: choice \"?1 Go ->   \" names no outcome"},
    {"outcome without name", "=== a||\nx\n->   \n", "data/story/Story1.txt:3: the outcome line \"->   \" names no outcome"},
    {"second outcome", "=== a||\nx\n-> b\n-> c\n",
     "data/story/Story1.txt:4: entry \"a||\" has a second outcome \"c\" (the first is \"b\")"},
    {"line after the outcome", "=== a||\nx\n-> b\nPLAYER||late\n",
     "data/story/Story1.txt:4: the line \"PLAYER||late\" follows the outcome of entry \"a||\""},
    {"line after a choice", "=== a||\nx\n?1 Go -> b\nPLAYER||late\n",
     "data/story/Story1.txt:4: the line \"PLAYER||late\" follows the choices of entry \"a||\""},
    {"response under an outcome", "=== a||\nx\n-> b\n  > reply\n",
     "data/story/Story1.txt:4: the response line \"  > reply\" does not stand right under a choice"},
    {"response after an outcome that follows a choice", "=== a||\nx\n?1 Go -> b\n-> c\n  > reply\n",
     "data/story/Story1.txt:5: the response line"},
    {"line before the first entry", "# fine\nPLAYER||hello\n=== a||\nx\n",
     "data/story/Story1.txt:2: the line \"PLAYER||hello\" stands before the first entry"},
    {"outcome before the first entry", "-> a_end\n", "data/story/Story1.txt:1: the line \"-> a_end\" stands before"},
    {"choice before the first entry", "?1 Go -> b\n", "data/story/Story1.txt:1: the line \"?1 Go -> b\" stands before"},
    {"unknown directive", "=== a||\nx\n@speaker PLAYER\n", "data/story/Story1.txt:3: unknown directive \"@speaker\""},
    {"name without equals", "@name CUSTOMER1 Rosie\n", "data/story/Story1.txt:1: \"@name CUSTOMER1 Rosie\" has no \"=\""},
    {"name without tag", "@name = Rosie\n", "data/story/Story1.txt:1: \"@name = Rosie\" names no tag"},
    {"name with two-word tag", "@name CUSTOMER 1 = Rosie\n", "data/story/Story1.txt:1: the tag \"CUSTOMER 1\" of"},
    {"name without full name", "@name CUSTOMER1 =  \n", "data/story/Story1.txt:1: \"@name CUSTOMER1 =  \" gives no"},
    {"name given twice", "@name A = x\n\n@name A = y\n",
     "data/story/Story1.txt:3: the full name of \"A\" is given twice (first at line 1)"},
    {"entry line without key", "=== \nx\n", "data/story/Story1.txt:1: \"===\" has no entry key"},
    {"entry line without blank", "===a||\nx\n", "data/story/Story1.txt:1: \"===a||\" is not an entry line"},
    {"invalid utf-8", "=== a||\nPLAYER||caf\xE9\n", "data/story/Story1.txt:2: the line is not valid UTF-8 (byte 12)"},
    {"overlong utf-8", "=== a||\n\xC0\xAF\n", "data/story/Story1.txt:2: the line is not valid UTF-8 (byte 1)"},
    {"cut utf-8 at the end", "=== a||\nx\xE2\x82", "data/story/Story1.txt:2: the line is not valid UTF-8 (byte 2)"},
    {"control character", "=== a||\nPLAYER||bell\x07\n", "data/story/Story1.txt:2: the line holds the control character 0x07"},
    {"lone carriage return inside a line", "=== a||\nx\ry\n", "data/story/Story1.txt:2: the line holds the control character 0x0D"},
    {"line numbers count after a byte order mark", "\xEF\xBB\xBF\n\n=== a\n", "data/story/Story1.txt:3: entry key \"a\""},
};

// "key used twice" -> "KeyUsedTwice", so ctest lists each case by what it is.
std::string case_name(const testing::TestParamInfo<MalformedCase>& info) {
    // No index is added here, so two descriptions that differ only in punctuation would give the
    // same name, which GoogleTest rejects.
    std::string name;
    bool capital = true;
    for (const char* c = info.param.what; *c != '\0'; ++c) {
        // Both casts keep the argument in the range isalnum and toupper accept; a negative char
        // would be undefined.
        bool alnum = std::isalnum(static_cast<unsigned char>(*c)) != 0;
        if (alnum) {
            name += capital ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
        }
        // Whatever is not a letter or digit is dropped and makes the next character a capital:
        // "invalid utf-8" becomes "InvalidUtf8". Digits pass through toupper unchanged.
        capital = !alnum;
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Malformed, StoryFileParserErrors, testing::ValuesIn(MALFORMED), case_name);

TEST(StoryFileParser, QuotesLongLinesShortAndAtACharacterBoundary) {
    // The cut at 60 bytes falls inside the first "ñ", which is left out whole.
    std::string line = "PLAYER||" + std::string(51, 'a') + "ñññññññ";
    // The line has no entry above it, which is just a simple way to get a message that quotes it.
    // The tag and the letters make 8 + 51 = 59 bytes, and the first "ñ" takes bytes 60 and 61.
    StoryFileParser::ParseResult result = StoryFileParser::parse(line + "\n", FILE_NAME);
    ASSERT_FALSE(result.ok());
    std::string message = result.error.to_string();
    // The quote must stop after 59 bytes and then show the dots; half a character would make the
    // message itself invalid UTF-8.
    EXPECT_NE(message.find("\"PLAYER||" + std::string(51, 'a') + "...\""), std::string::npos) << message;
}

TEST(StoryFileParser, RefusesAHugeLineAtItsLineWithItsStartQuoted) {
    // Ten mebibytes on one line (a pasted file, a lost line break): refused
    // at once, and the message quotes only the start.
    const std::string huge = "PLAYER||" + std::string(10u << 20, 'w');
    // The second line is the smallest that is too long: 8 bytes of tag and 1993 letters make 2001.
    // With 1992 letters it is exactly 2000, which the last check accepts.
    for (const std::string& line : {huge, "PLAYER||" + std::string(1993, 'w')}) {
        StoryFileParser::ParseResult result = StoryFileParser::parse("=== a||\nPLAYER||Fine.\n" + line + "\n", FILE_NAME);
        ASSERT_FALSE(result.ok());
        std::string message = result.error.to_string();
        // The size is counted in bytes over the whole line, tag included. On failure only the
        // first 200 characters are printed, in case the message did carry the huge line.
        EXPECT_TRUE(message.starts_with("data/story/Story1.txt:3: the line is " + std::to_string(line.size()) +
                                        " bytes long, more than the 2000 a line may hold; split it"))
            << message.substr(0, 200);
        EXPECT_NE(message.find("It begins \"PLAYER||www"), std::string::npos);
        // Shows that the message does not grow with the line, even for ten mebibytes.
        EXPECT_LT(message.size(), 300u);
    }
    // The longest line allowed still reads.
    EXPECT_TRUE(StoryFileParser::parse("=== a||\nPLAYER||" + std::string(1992, 'w') + "\n", FILE_NAME).ok());
}

// The problem lies with the file and not with a line, so the message has the path but no line
// number. It comes back as an ordinary failed result, like a parse error, and so needs no separate
// handling.
TEST(StoryFileParser, LoadFileNamesAMissingFile) {
    StoryFileParser::ParseResult result = StoryFileParser::load_file("/nonexistent/Story9.txt");
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error.to_string(),
              "/nonexistent/Story9.txt: cannot open the story file; check that it exists and can be read.");
}

}  // namespace
}  // namespace qm
