/*
 * Turns the text of a story file into a StoryTable, or into an error for the first problem met.
 * load_file() asks the guard, reads the bytes and hands them to parse(), which runs one
 * FileReading over them. That object sends each line to a reader chosen by how the line begins,
 * and the readers fill one open entry. The entry joins the list only when the next "===" line or
 * the end of the text closes it. A reader that fails stores the error and returns false, which
 * ends the whole reading; the entries and names are moved out only after a full success.
 */
#include "story/StoryFileParser.h"
#include "platform/files/Portable.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <utility>
#include <vector>

namespace qm {

namespace {

constexpr std::string_view BOM = "\xEF\xBB\xBF";
constexpr std::string_view SEPARATOR = "||";
constexpr std::string_view ENTRY_DIRECTIVE = "===";
constexpr std::string_view OUTCOME_DIRECTIVE = "->";
constexpr std::string_view CHOICE_ARROW = " -> ";
constexpr std::string_view NAME_DIRECTIVE = "@name";
// read_choice() spells this limit out in its message ("1 to 5", "five"), so the two have to change
// together.
constexpr int MAX_CHOICES = 5;
// The longest line a story file may hold: several times what a dialogue box
// shows at once. A longer one is a slip (a pasted file, a lost line break),
// and measuring it for the screen would hold the game still.
constexpr std::size_t MAX_LINE_BYTES = 2000;

// Only the blank and the tab count as blank; the trim functions and is_blank() all follow this
// rule.
bool is_blank_char(char c) {
    return c == ' ' || c == '\t';
}

bool is_blank(std::string_view line) {
    for (char c : line) {
        if (!is_blank_char(c)) {
            return false;
        }
    }
    return true;
}

std::string_view trim_left(std::string_view text) {
    while (!text.empty() && is_blank_char(text.front())) {
        text.remove_prefix(1);
    }
    return text;
}

std::string_view trim_right(std::string_view text) {
    while (!text.empty() && is_blank_char(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string_view trim(std::string_view text) {
    return trim_left(trim_right(text));
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

std::string in_quotes(std::string_view text) { return StoryError::quote(text); }

// The offset of the first byte that breaks UTF-8, or npos.
std::size_t invalid_utf8_at(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        auto byte = static_cast<unsigned char>(text[i]);
        // `length` counts all bytes of the character, the first included, and `code` gathers its
        // value. First bytes 0xC0 and 0xC1 are refused because they could only start overlong
        // forms, those above 0xF4 because they lie beyond U+10FFFF.
        std::size_t length = 0;
        char32_t code = 0;
        if (byte < 0x80) {
            ++i;
            continue;
        } else if (byte >= 0xC2 && byte <= 0xDF) {
            length = 2;
            code = byte & 0x1F;
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            length = 3;
            code = byte & 0x0F;
        } else if (byte >= 0xF0 && byte <= 0xF4) {
            length = 4;
            code = byte & 0x07;
        } else {
            return i;
        }
        // The text ends inside the character. Without this test the loop below would read past the
        // view.
        if (i + length > text.size()) {
            return i;
        }
        for (std::size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return i;
            }
            // Each further byte adds six bits. For the bytes C3 A9, 0x03 shifted by six is 0xC0,
            // and with 0x29 it becomes 0xE9, the letter "é".
            code = (code << 6) | (next & 0x3F);
        }
        // Two-byte forms need no test here, since starting at 0xC2 already rules their overlong
        // forms out. E0 80 80, for example, gives 0, which is below 0x800, and is refused.
        bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
        bool surrogate = code >= 0xD800 && code <= 0xDFFF;
        if (overlong || surrogate || code > 0x10FFFF) {
            return i;
        }
        i += length;
    }
    return std::string_view::npos;
}

// The week of a file named "Story<N>.txt", or 0.
int week_from_file_name(const std::string& file_name) {
    // The stem drops folder and extension, so "data/story/Story12.txt" leaves "Story12", and the
    // loop below makes 1 and then 1 * 10 + 2 = 12.
    std::string stem = path_to_utf8(path_from_utf8(file_name).stem());
    constexpr std::string_view PREFIX = "Story";
    // Demands one to four characters after the prefix, so the number stays at 9999 or below and
    // cannot overflow.
    if (stem.size() <= PREFIX.size() || stem.size() > PREFIX.size() + 4 || !stem.starts_with(PREFIX)) {
        return 0;
    }
    int week = 0;
    for (char c : std::string_view(stem).substr(PREFIX.size())) {
        if (!is_digit(c)) {
            return 0;
        }
        week = week * 10 + (c - '0');
    }
    return week;
}

// Walks the file line by line, building entries, and stops at the first
// problem. One instance reads one file.
class FileReading {
public:
    explicit FileReading(std::string file_name) : file_name_(std::move(file_name)) {}

    // Reads every line; returns false at the first problem (see error()).
    bool read(std::string_view text) {
        // The mark has to go before the first line is sorted; left in place, it would hide a "==="
        // or "#" at the start of that line.
        if (text.starts_with(BOM)) {
            text.remove_prefix(BOM.size());
        }
        while (!text.empty()) {
            std::size_t end = text.find('\n');
            std::string_view line = text.substr(0, end);
            // On a last line without a line break `end` is npos, and npos + 1 would wrap to 0 and
            // remove nothing, so the loop would never end.
            text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
            ++line_;
            // Files with Windows line ends are accepted this way; check_encoding() would refuse
            // the carriage return as a control character.
            if (line.ends_with('\r')) {
                line.remove_suffix(1);
            }
            if (!read_line(line)) {
                return false;
            }
        }
        // No "===" line follows the last entry, so it is closed here. A text without entries
        // passes and gives an empty list.
        return close_entry();
    }

    const StoryError& error() const { return error_; }
    std::vector<StoryEntry> take_entries() { return std::move(entries_); }
    StoryTable::FullNames take_full_names() { return std::move(full_names_); }

private:
    // Where the open entry stands: still taking scene lines, or ended by an
    // outcome or a choice (after which only more endings and responses fit).
    enum class Phase { Lines, Ended };

    // Sorts a line by its beginning, and the order of the tests matters. Length and encoding come
    // first and so bind comments too; the scene line comes last and takes whatever no directive
    // claimed.
    bool read_line(std::string_view line) {
        if (line.size() > MAX_LINE_BYTES) {
            return fail("the line is " + std::to_string(line.size()) + " bytes long, more than the " +
                        std::to_string(MAX_LINE_BYTES) + " a line may hold; split it into shorter lines. It begins " +
                        in_quotes(line) + ".");
        }
        if (!check_encoding(line)) {
            return false;
        }
        // A "#" makes a comment only as the very first character; behind a blank it is part of a
        // scene line. Blank lines are dropped inside an entry too, so an empty scene line has to
        // be written as a lone backslash.
        if (is_blank(line) || line.starts_with('#')) {
            return true;
        }
        if (line.starts_with(ENTRY_DIRECTIVE)) {
            return read_entry_line(line);
        }
        if (line.starts_with(OUTCOME_DIRECTIVE)) {
            return read_outcome(line);
        }
        // A "?" without a digit behind it is ordinary text, so a scene line may begin with "?!".
        if (line.size() > 1 && line[0] == '?' && is_digit(line[1])) {
            return read_choice(line);
        }
        if (line.starts_with('@')) {
            return read_at_directive(line);
        }
        // Before the entry has an outcome or choice, a line beginning with ">" is a plain scene
        // line.
        if (open_ && phase_ == Phase::Ended && trim_left(line).starts_with('>')) {
            return read_response(line);
        }
        return read_scene_line(line);
    }

    bool check_encoding(std::string_view line) {
        if (std::size_t bad = invalid_utf8_at(line); bad != std::string_view::npos) {
            return fail("the line is not valid UTF-8 (byte " + std::to_string(bad + 1) +
                        "); save the file as UTF-8.");
        }
        for (std::size_t i = 0; i < line.size(); ++i) {
            // The byte must be unsigned: where char is signed, the bytes of UTF-8 characters from
            // 0x80 upwards would be negative and look like control characters.
            auto c = static_cast<unsigned char>(line[i]);
            if (c < 0x20 && c != '\t') {
                char code[8];
                std::snprintf(code, sizeof code, "0x%02X", c);
                return fail("the line holds the control character " + std::string(code) + " at byte " +
                            std::to_string(i + 1) + "; remove it (a tab is the only control character allowed).");
            }
        }
        return true;
    }

    bool read_entry_line(std::string_view line) {
        // The entry before is closed first, so if it has no scene line, that is reported before
        // any problem in the new key.
        if (!close_entry()) {
            return false;
        }
        std::string_view rest = line.substr(ENTRY_DIRECTIVE.size());
        if (trim(rest).empty()) {
            return fail("\"===\" has no entry key; write it as \"=== scene_key||\".");
        }
        if (!rest.starts_with(' ')) {
            return fail(in_quotes(line) + " is not an entry line; write \"=== \" with a blank before the entry key, " +
                        "or " + in_quotes("\\" + std::string(line)) + " for a scene line that begins with \"===\".");
        }
        std::string_view key = trim_right(rest.substr(1));
        std::size_t separator = key.find(SEPARATOR);
        if (separator == std::string_view::npos) {
            std::string bare(key);
            return fail("entry key " + in_quotes(bare) + " has no \"||\"; write it as " + in_quotes(bare + "||") +
                        " (or with a variant, " + in_quotes(bare + "||v1") + ").");
        }
        if (key.find(SEPARATOR, separator + SEPARATOR.size()) != std::string_view::npos) {
            return fail("entry key " + in_quotes(key) +
                        " has more than one \"||\"; keep one \"||\" between the scene key and the variant.");
        }
        if (separator == 0) {
            return fail("entry key " + in_quotes(key) + " has no scene key; write the scene key before \"||\".");
        }
        // "customer1_amount||v2" has the variant "v2", and "customer1_amount||" an empty one,
        // which is allowed.
        std::string_view variant = key.substr(separator + SEPARATOR.size());
        if (!(variant.empty() || variant == "v1" || variant == "v2" || variant == "v3")) {
            return fail("entry key " + in_quotes(key) + " has the variant " + in_quotes(variant) +
                        "; use no variant, or \"v1\", \"v2\" or \"v3\".");
        }
        // emplace() leaves an existing record alone, so `seen` still gives the first line. The
        // variant is part of the key compared: "a||" and "a||v1" are two entries.
        auto [seen, fresh] = first_line_of_key_.emplace(std::string(key), line_);
        if (!fresh) {
            return fail("entry key " + in_quotes(key) + " is used twice (first at line " + std::to_string(seen->second) +
                        "); give one of them another scene key or variant.");
        }
        // close_entry() has moved the old entry away, so a fresh one is needed before any field is
        // set.
        entry_ = StoryEntry{};
        entry_.key = std::string(key);
        entry_.source_line = line_;
        open_ = true;
        phase_ = Phase::Lines;
        under_choice_ = false;
        return true;
    }

    bool read_outcome(std::string_view line) {
        // An entry must hold a scene line before it may end; the same rule holds for choices.
        if (!require_entry(line) || !require_lines()) {
            return false;
        }
        std::string_view outcome = trim(line.substr(OUTCOME_DIRECTIVE.size()));
        if (outcome.empty()) {
            return fail("the outcome line " + in_quotes(line) + " names no outcome; write it as \"-> OUTCOME\".");
        }
        // The phase is not what forbids a second outcome: an outcome may still follow choices, and
        // choices an outcome, but each entry keeps a single "->" line.
        if (entry_.outcome) {
            return fail("entry " + in_quotes(entry_.key) + " has a second outcome " + in_quotes(outcome) +
                        " (the first is " + in_quotes(*entry_.outcome) + "); keep one \"-> OUTCOME\" line.");
        }
        entry_.outcome = std::string(outcome);
        phase_ = Phase::Ended;
        // A response line after this one is refused instead of being added to an earlier choice.
        under_choice_ = false;
        return true;
    }

    bool read_choice(std::string_view line) {
        if (!require_entry(line)) {
            return false;
        }
        // Starts behind the "?" and stops just past the last digit. For "?2 Yes -> KEY" it ends at
        // 2, so the number is "2" and the rest is " Yes -> KEY".
        std::size_t digits = 1;
        while (digits < line.size() && is_digit(line[digits])) {
            ++digits;
        }
        std::string_view number_text = line.substr(1, digits - 1);
        // Three or more digits become 6, one past the limit, without calling std::stoi, which
        // would throw on a number too large for an int. read_line() has already seen one digit, so
        // the text is not empty.
        int number = number_text.size() > 2 ? MAX_CHOICES + 1 : std::stoi(std::string(number_text));
        std::string directive = "?" + std::string(number_text);
        if (number < 1 || number > MAX_CHOICES) {
            return fail("the choice number " + std::string(number_text) +
                        " is outside 1 to 5; an entry offers at most five choices, \"?1\" to \"?5\".");
        }
        if (!require_lines()) {
            return false;
        }
        // Choices are stored in order, so their count gives the next number. After "?1" and "?2"
        // it is 3: another "?2" is a repeat and "?4" leaves a gap.
        auto expected = static_cast<int>(entry_.choices.size()) + 1;
        if (number < expected) {
            return fail("choice " + in_quotes(directive) + " is given twice in entry " + in_quotes(entry_.key) +
                        "; number the choices \"?1\", \"?2\", ... once each.");
        }
        if (number > expected) {
            std::string after = expected == 1 ? "comes first" : "follows \"?" + std::to_string(expected - 1) + "\"";
            return fail("choice " + in_quotes(directive) + " " + after +
                        "; number the choices from \"?1\" without gaps.");
        }
        std::string_view rest = line.substr(digits);
        // Splits at the last arrow, so the caption may contain one: "?1 A -> B -> KEY" has the
        // caption "A -> B" and the outcome "KEY".
        std::size_t arrow = rest.rfind(CHOICE_ARROW);
        if (arrow == std::string_view::npos) {
            return fail("choice " + in_quotes(line) + " has no \" -> \"; end it with \" -> \" and the outcome, as in " +
                        in_quotes(std::string(trim_right(line)) + " -> OUTCOME") + ".");
        }
        std::string_view caption = rest.substr(0, arrow);
        // Drops just the blank that separates number and caption; further blanks belong to the
        // caption.
        if (caption.starts_with(' ')) {
            caption.remove_prefix(1);
        }
        std::string_view outcome = trim(rest.substr(arrow + CHOICE_ARROW.size()));
        if (outcome.empty()) {
            return fail("choice " + in_quotes(line) + " names no outcome; write the outcome after \" -> \".");
        }
        entry_.choices.push_back(ChoiceRecord{std::string(caption), {}, std::string(outcome)});
        phase_ = Phase::Ended;
        under_choice_ = true;
        return true;
    }

    bool read_response(std::string_view line) {
        // The flag is set only after a choice has been stored, so back() below has an element to
        // return.
        if (!under_choice_) {
            return fail("the response line " + in_quotes(line) + " does not stand right under a choice; " +
                        "move it under its \"?N\" line.");
        }
        // read_line() sends only lines whose first non-blank character is ">", so there is one
        // character to drop. A lone ">" adds an empty response line.
        std::string_view text = trim_left(line).substr(1);
        if (text.starts_with(' ')) {
            text.remove_prefix(1);
        }
        entry_.choices.back().response.emplace_back(text);
        return true;
    }

    bool read_at_directive(std::string_view line) {
        // The name must end or be followed by a blank, so "@names" is an unknown directive. The
        // size test guards the index behind it.
        bool is_name = line.starts_with(NAME_DIRECTIVE) &&
                       (line.size() == NAME_DIRECTIVE.size() || is_blank_char(line[NAME_DIRECTIVE.size()]));
        if (!is_name) {
            std::string word(line.substr(0, line.find(' ')));
            return fail("unknown directive " + in_quotes(word) +
                        "; the only \"@\" directive is \"@name TAG = Full Name\" (write " + in_quotes("\\" + word) +
                        " for a scene line that begins with \"@\").");
        }
        std::string_view rest = line.substr(NAME_DIRECTIVE.size());
        // Splits at the first "=", so a full name may itself contain one.
        std::size_t equals = rest.find('=');
        if (equals == std::string_view::npos) {
            return fail(in_quotes(line) + " has no \"=\"; write it as \"@name TAG = Full Name\".");
        }
        std::string_view tag = trim(rest.substr(0, equals));
        std::string_view full_name = trim(rest.substr(equals + 1));
        if (tag.empty()) {
            return fail(in_quotes(line) + " names no tag; write it as \"@name TAG = Full Name\".");
        }
        // The outer blanks are already trimmed, so a blank found here stands between two words.
        if (tag.find_first_of(" \t") != std::string_view::npos || tag.find(SEPARATOR) != std::string_view::npos) {
            return fail("the tag " + in_quotes(tag) + " of \"@name\" is not one word; write the speaker tag as it " +
                        "stands before \"||\", such as CUSTOMER1.");
        }
        if (full_name.empty()) {
            return fail(in_quotes(line) + " gives no full name; write the name after \"=\".");
        }
        auto [seen, fresh] = first_line_of_name_.emplace(std::string(tag), line_);
        if (!fresh) {
            return fail("the full name of " + in_quotes(tag) + " is given twice (first at line " +
                        std::to_string(seen->second) + "); keep one \"@name " + std::string(tag) + " = ...\" line.");
        }
        // Neither the open entry nor its phase is touched, so "@name" lines may stand before,
        // between or inside entries.
        full_names_.emplace_back(std::string(tag), std::string(full_name));
        return true;
    }

    bool read_scene_line(std::string_view line) {
        if (!require_entry(line)) {
            return false;
        }
        if (phase_ == Phase::Ended) {
            // Only the message depends on this test. An entry with both choices and an outcome
            // gets the one about choices.
            if (entry_.choices.empty()) {
                return fail("the line " + in_quotes(line) + " follows the outcome of entry " + in_quotes(entry_.key) +
                            "; move it above the outcome, or start a new entry above it with \"=== scene_key||\".");
            }
            return fail("the line " + in_quotes(line) + " follows the choices of entry " + in_quotes(entry_.key) +
                        "; move it above the choices, write it as a response \"  > TEXT\" under its choice, " +
                        "or start a new entry above it with \"=== scene_key||\".");
        }
        // A leading backslash only protects the line from reading as a
        // directive; a lone one stands for an empty line.
        if (line.starts_with('\\')) {
            line.remove_prefix(1);
        }
        entry_.content.emplace_back(line);
        // content_lines runs parallel to content: the same index gives a scene line and its place
        // in the file, so the two must grow together.
        entry_.content_lines.push_back(line_);
        return true;
    }

    bool require_entry(std::string_view line) {
        if (open_) {
            return true;
        }
        return fail("the line " + in_quotes(line) + " stands before the first entry; start an entry above it with " +
                    "\"=== scene_key||\" (or make it a comment with \"#\").");
    }

    bool require_lines() {
        if (!entry_.content.empty()) {
            return true;
        }
        // Reports the line of the "===" that opened the entry, since that is where the scene line
        // is missing, not the line being read.
        return fail_at(entry_.source_line, no_line_message());
    }

    std::string no_line_message() const {
        return "entry " + in_quotes(entry_.key) + " has no line; write at least one line of the scene under it.";
    }

    bool close_entry() {
        if (!open_) {
            return true;
        }
        // Cleared before the check, so a second call finds nothing open and returns true.
        open_ = false;
        if (entry_.content.empty()) {
            return fail_at(entry_.source_line, no_line_message());
        }
        // Leaves entry_ moved from; it is not used again until read_entry_line() assigns a new
        // one.
        entries_.push_back(std::move(entry_));
        return true;
    }

    // The result is false every time, so a reader can store its error and stop with a single
    // return.
    bool fail(std::string message) { return fail_at(line_, std::move(message)); }

    bool fail_at(int line, std::string message) {
        error_ = StoryError{file_name_, line, std::move(message)};
        return false;
    }

    std::string file_name_;
    int line_ = 0;
    StoryError error_;
    std::vector<StoryEntry> entries_;
    StoryTable::FullNames full_names_;
    std::map<std::string, int, std::less<>> first_line_of_key_;
    std::map<std::string, int, std::less<>> first_line_of_name_;

    bool open_ = false;
    StoryEntry entry_;
    Phase phase_ = Phase::Lines;
    // True while the latest outcome or choice of the open entry is a choice, which is when
    // responses are accepted.
    bool under_choice_ = false;
};

}  // namespace

StoryFileParser::ParseResult StoryFileParser::parse(std::string_view text, const std::string& file_name, int week) {
    FileReading reading(file_name);
    ParseResult result;
    if (!reading.read(text)) {
        result.error = reading.error();
        return result;
    }
    // A week given by the caller wins over the one in the file name; 0 asks for the name's, which
    // may again be 0. On failure the table is never filled.
    result.table.emplace(file_name, week != 0 ? week : week_from_file_name(file_name), reading.take_entries(),
                         reading.take_full_names());
    return result;
}

namespace {
// One guard serves all calls of load_file(); while it is null, files are read without asking.
// parse() does not consult it.
StoryFileParser::FileGuard g_file_guard = nullptr;
}  // namespace

void StoryFileParser::set_file_guard(FileGuard guard) { g_file_guard = guard; }

StoryFileParser::ParseResult StoryFileParser::load_file(const std::filesystem::path& path, int week) {
    if (std::string refusal = g_file_guard ? g_file_guard(path) : std::string(); !refusal.empty()) {
        ParseResult result;
        result.error = StoryError{path_to_utf8(path), 0, refusal};
        return result;
    }
    // Binary mode hands over the bytes unchanged on every platform; FileReading deals with the
    // line ends itself.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ParseResult result;
        result.error = StoryError{path_to_utf8(path), 0,
                                  "cannot open the story file; check that it exists and can be read."};
        return result;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reaching the end of the file does not set bad(), a read error does. Without this test, a
    // partly read text would be parsed as if it were the whole story.
    if (in.bad()) {
        ParseResult result;
        result.error = StoryError{path_to_utf8(path), 0, "reading the story file failed; check the disk and try again."};
        return result;
    }
    // The path serves as the file name, both in error messages and for finding the week when none
    // was given.
    return parse(text, path_to_utf8(path), week);
}

}  // namespace qm
