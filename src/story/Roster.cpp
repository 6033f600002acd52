/*
 * Reads a week's roster text into an immutable, shared Roster and answers lookups on it. Loading a
 * file reads it whole and passes it to the parser, where a reader object takes one line at a time:
 * unindented lines set facts of the week or open a client, and indented lines fill in the client
 * opened last. Once the text is used up, a closing pass checks what no single line can show, such
 * as missing lines and clients that clash. The first failure ends the reading, and its error is
 * returned in place of a roster.
 */
#include "story/Roster.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <iterator>
#include <map>

#include "story/SceneKeys.h"
#include "platform/files/Portable.h"

namespace qm {

namespace {

constexpr std::array<std::string_view, 3> POST_END_FIELDS = {"collateral", "received2", "interest2"};

std::string in_quotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Changes ASCII letters only, which is enough for client ids, as is_id() admits no others.
std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

// A line without its comment: "#" at the start or after a blank begins one.
std::string_view without_comment(std::string_view line) {
    // A "#" inside a word stays: "a#1" is kept whole, while "a #1" is cut after the blank.
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
    return line;
}

// The words are views into the given text and must not outlive it. Runs of blanks give no empty
// words.
std::vector<std::string_view> words_of(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        std::size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

bool is_id(std::string_view word) {
    if (word.empty()) return false;
    for (char c : word)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

// Gives the week in a name like "week12.roster", or 0 when the name does not have that form, which
// finish() takes as nothing to compare.
int week_from_file_name(const std::string& file_name) {
    std::string name = path_to_utf8(path_from_utf8(file_name).filename());
    if (!name.starts_with("week") || !name.ends_with(".roster")) return 0;
    std::string_view digits(name);
    // Cuts the 4 characters of "week" and the 7 of ".roster": 13 - 4 - 7 leaves the 2 digits of
    // "week12.roster". The two parts cannot overlap, so the length never goes below zero.
    digits = digits.substr(4, digits.size() - 4 - 7);
    int week = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), week);
    // The digits must fill the whole middle part, so "week1b.roster" gives 0 and not 1.
    return ec == std::errc() && end == digits.data() + digits.size() ? week : 0;
}

}  // namespace

// Reads one roster file line by line and stops at the first problem, naming
// the file and line and saying what to write instead.
class RosterReading {
public:
    explicit RosterReading(std::string file_name) : file_name_(std::move(file_name)) {
        roster_.file_name_ = file_name_;
    }

    bool read(std::string_view text) {
        std::size_t at = 0;
        // With "<=" an empty text still passes once as an empty line; the break below ends the
        // loop after the last line.
        while (at <= text.size()) {
            std::size_t end = text.find('\n', at);
            if (end == std::string_view::npos) end = text.size();
            // Counted before the line is read, blank and comment lines included, so that fail()
            // reports the number an editor shows.
            ++line_;
            std::string_view raw = text.substr(at, end - at);
            at = end + 1;
            // Taken from the raw line, because trimming removes the indent.
            bool indented = !raw.empty() && (raw.front() == ' ' || raw.front() == '\t');
            std::string_view line = trim(without_comment(raw));
            // Empty lines are skipped here because read_line() takes the first word without
            // checking that there is one. They also leave the current client open.
            if (!line.empty() && !read_line(line, indented)) return false;
            if (end == text.size()) break;
        }
        return finish();
    }

    const StoryError& error() const { return error_; }
    // Moves the roster out, so it is to be called once, after read() has returned true.
    Roster take() { return std::move(roster_); }

private:
    bool read_line(std::string_view line, bool indented) {
        std::vector<std::string_view> words = words_of(line);
        std::string_view word = words.front();
        // Indented lines belong to the open client. An unindented line closes that client before
        // anything else is looked at, so an indented line after "budget", say, is refused instead
        // of landing on the client above.
        if (indented && client_) return read_client_line(line, words);
        client_ = nullptr;
        if (indented)
            return fail("an indented line belongs under a \"client ID\" line; start a client first or remove the "
                        "indent: " + in_quotes(line));
        // The range is checked before the setter runs, so the cast to int cannot lose digits.
        if (word == "week") return one_number(words, "week N", [this](std::int64_t n) {
                                       roster_.week_ = static_cast<int>(n);
                                       seen_week_ = true;
                                   }, 1, Roster::MAX_WEEKS);
        if (word == "budget") return one_number(words, "budget PESOS", [this](std::int64_t n) {
                                         roster_.budget_ = n;
                                         seen_budget_ = true;
                                     }, 0, INT64_C(1000000000000));
        if (word == "date") return read_date(words);
        if (word == "good_ending" || word == "bad_ending") {
            if (words.size() != 2 || !is_id(words[1]))
                return fail("write " + std::string(word) + " and the first scene key of the chain, e.g. \"" +
                            std::string(word) + " week1_end1\"; this line reads " + in_quotes(line) + ".");
            (word == "good_ending" ? roster_.good_ending_ : roster_.bad_ending_) = std::string(words[1]);
            return true;
        }
        if (word == "client") return start_client(words, line);
        return fail("unknown line " + in_quotes(line) +
                    "; a roster has the lines week, date, budget, good_ending, bad_ending and client (see "
                    "docs/roster-format.md).");
    }

    bool start_client(const std::vector<std::string_view>& words, std::string_view line) {
        if (words.size() != 2 || !is_id(words[1]))
            return fail("write \"client ID\" with one id of lower-case letters, digits and \"_\"; this line reads " +
                        in_quotes(line) + ".");
        std::string id(words[1]);
        // The id is tried with "_" after it, the way it begins a story key, and must come back
        // unchanged. An id that passes is_id() but is not recognised as a client is refused here.
        if (scene_keys::client_of(id + "_") != id)
            return fail("the client id " + in_quotes(id) +
                        " must be \"customer\" or \"monster\" and a number, e.g. customer6: the office tells humans "
                        "from creatures by it and the story's keys begin with it.");
        // Keeps ids unique, so find() has at most one match.
        if (roster_.find(id))
            return fail("the client " + in_quotes(id) + " is listed twice; its first entry is at line " +
                        std::to_string(roster_.find(id)->source_line) + ".");
        RosterClient client;
        client.id = id;
        // Defaults that later "tag" and "figure" lines may replace: customer6 starts with the tag
        // CUSTOMER6 and the figure "characters/customer6". The name and the arrival position get
        // no default here, and finish() insists on both.
        client.tag = upper(id);
        client.figure = "characters/" + id;
        client.source_line = line_;
        roster_.clients_.push_back(std::move(client));
        // Points into the vector, where a later push_back may move the elements. That is harmless
        // because client_ is cleared before another client is started and set again after the
        // push.
        client_ = &roster_.clients_.back();
        return true;
    }

    bool read_client_line(std::string_view line, const std::vector<std::string_view>& words) {
        std::string_view word = words.front();
        RosterClient& c = *client_;
        if (word == "name") {
            // Taken from the line and not from the split words, so blanks inside a full name stay
            // as written. The line is already trimmed, so its first word begins at 0.
            std::string_view rest = trim(line.substr(word.size()));
            if (rest.empty()) return fail("write the client's full name after \"name\".");
            c.name = std::string(rest);
            return true;
        }
        if (word == "tag" || word == "figure") {
            if (words.size() != 2) return fail("write " + std::string(word) + " and one word; this line reads " +
                                               in_quotes(line) + ".");
            (word == "tag" ? c.tag : c.figure) = std::string(words[1]);
            return true;
        }
        if (word == "target") return one_number(words, "target PESOS", [&c](std::int64_t n) { c.target = n; }, 0,
                                                INT64_C(1000000000000));
        if (word == "need") return one_number(words, "need PESOS", [&c](std::int64_t n) { c.need = n; }, 0,
                                              INT64_C(1000000000000));
        // Positions start at 1, which leaves 0 for finish() to read as "not given". Gaps between
        // positions are allowed.
        if (word == "arrives")
            return one_number(words, "arrives POSITION", [&c](std::int64_t n) { c.arrives = static_cast<int>(n); },
                              1, 1000);
        if (word == "flow") return one_number(words, "flow N", [&c](std::int64_t n) { c.flow = static_cast<int>(n); },
                                              0, 0);
        if (word == "post_end") return read_post_end(line, words);
        return fail("unknown client line " + in_quotes(line) +
                    "; a client has the lines tag, name, target, need, arrives, figure, flow and post_end.");
    }

    bool read_post_end(std::string_view line, const std::vector<std::string_view>& words) {
        // The word count is tested first, since the tests after it index up to words[3].
        if (words.size() != 4 || std::find(POST_END_FIELDS.begin(), POST_END_FIELDS.end(), words[1]) ==
                                     POST_END_FIELDS.end() ||
            !is_id(words[2]) || !is_id(words[3]))
            return fail("write \"post_end FIELD VALUE SCENE\", FIELD one of collateral, received2, interest2, e.g. "
                        "\"post_end collateral customer1_collateral_necklace post_end_week1_c1_necklace_1\"; this "
                        "line reads " + in_quotes(line) + ".");
        // A client holds one rule, so a further post_end line replaces the earlier one.
        client_->post_end = PostEndRule{std::string(words[1]), std::string(words[2]), std::string(words[3])};
        return true;
    }

    bool read_date(const std::vector<std::string_view>& words) {
        std::array<std::int64_t, 3> v{};
        bool ok = words.size() == 4;
        // The loop stops at the first word that is not a number, and never starts when the word
        // count is wrong, so words[i + 1] stays in range.
        for (std::size_t i = 0; ok && i < 3; ++i) ok = number(words[i + 1], &v[i]);
        if (!ok || v[0] < 1 || v[0] > 31 || v[1] < 1 || v[1] > 12 || v[2] < 1900 || v[2] > 2999)
            return fail("write \"date DAY MONTH YEAR\" in whole numbers, e.g. \"date 9 9 2024\".");
        roster_.day_ = static_cast<int>(v[0]);
        roster_.month_ = static_cast<int>(v[1]);
        roster_.year_ = static_cast<int>(v[2]);
        seen_date_ = true;
        return true;
    }

    // Reads a line of a keyword and one number. `set` is called only after the count, the number
    // and both inclusive limits have passed, so a refused line changes nothing; `form` is the
    // pattern quoted in the message.
    template <typename Set>
    bool one_number(const std::vector<std::string_view>& words, const char* form, Set set, std::int64_t low,
                    std::int64_t high) {
        std::int64_t n = 0;
        if (words.size() != 2 || !number(words[1], &n) || n < low || n > high)
            return fail("write \"" + std::string(form) + "\" with a whole number from " + std::to_string(low) +
                        " to " + std::to_string(high) + ".");
        set(n);
        return true;
    }

    // The whole word must be a number that fits: "12x" stops at the "x" and is refused, and so is
    // a value too large for 64 bits. *out may already have been written when this returns false,
    // so callers must look at the result first.
    static bool number(std::string_view word, std::int64_t* out) {
        auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), *out);
        return ec == std::errc() && end == word.data() + word.size();
    }

    // Runs after the last line, because the lines of the week may come in any order and clients
    // can be compared only when all are known.
    bool finish() {
        line_ = 0;
        if (!seen_week_) return fail("the roster has no \"week N\" line; write one at the top.");
        int named = week_from_file_name(file_name_);
        // A file whose name gives no week is not compared, so a roster may be parsed under another
        // name.
        if (named != 0 && named != roster_.week_)
            return fail("the file is named for week " + std::to_string(named) + " but says \"week " +
                        std::to_string(roster_.week_) + "\"; make them agree.");
        if (!seen_date_) return fail("the roster has no \"date DAY MONTH YEAR\" line.");
        if (!seen_budget_) return fail("the roster has no \"budget PESOS\" line.");
        // A week without clients may leave out both endings.
        if (!roster_.clients_.empty() && (roster_.good_ending_.empty() || roster_.bad_ending_.empty()))
            return fail("a week with clients needs \"good_ending KEY\" and \"bad_ending KEY\" lines.");
        std::map<int, const RosterClient*> positions;
        for (const RosterClient& c : roster_.clients_) {
            line_ = c.source_line;
            if (c.name.empty()) return fail("client " + in_quotes(c.id) + " has no name; add \"    name Full Name\".");
            if (c.arrives == 0)
                return fail("client " + in_quotes(c.id) + " has no arrival position; add \"    arrives N\".");
            // emplace() keeps the earlier client at that position, so `at` names the one already
            // there and the message can show both.
            if (auto [at, fresh] = positions.emplace(c.arrives, &c); !fresh)
                return fail("clients " + in_quotes(at->second->id) + " and " + in_quotes(c.id) +
                            " both arrive at position " + std::to_string(c.arrives) + "; give each its own.");
            // The search returns the first client with the tag and c itself is in the list, so the
            // result is never null. When it is not c, an earlier client has the same tag; this
            // also catches a written tag that equals another client's default.
            if (const RosterClient* other = roster_.find_by_tag(c.tag); other != &c)
                return fail("clients " + in_quotes(other->id) + " and " + in_quotes(c.id) + " share the tag " +
                            c.tag + "; give each its own.");
        }
        return true;
    }

    // Always returns false, so a reading step can record its error and stop in one statement.
    bool fail(std::string message) {
        error_ = StoryError{file_name_, line_, std::move(message)};
        return false;
    }

    std::string file_name_;
    int line_ = 0;
    StoryError error_;
    Roster roster_;
    // The client that indented lines fill in, or null when none is open.
    RosterClient* client_ = nullptr;
    bool seen_week_ = false, seen_date_ = false, seen_budget_ = false;
};

// Sorts pointers and leaves clients_ in file order. Clients listed with positions 3, 1 and 7 come
// out as second, first, third. Parsing refuses equal positions, so no ties arise in a parsed
// roster.
std::vector<std::string> Roster::arrival_order() const {
    std::vector<const RosterClient*> by_arrival;
    for (const RosterClient& c : clients_) by_arrival.push_back(&c);
    std::stable_sort(by_arrival.begin(), by_arrival.end(),
                     [](const RosterClient* a, const RosterClient* b) { return a->arrives < b->arrives; });
    std::vector<std::string> ids;
    for (const RosterClient* c : by_arrival) ids.push_back(c->id);
    return ids;
}

// The pointer leads into this roster's own list, so it must not be kept longer than the roster. An
// unknown id gives null.
const RosterClient* Roster::find(std::string_view id) const {
    for (const RosterClient& c : clients_)
        if (c.id == id) return &c;
    return nullptr;
}

const RosterClient* Roster::find_by_tag(std::string_view tag) const {
    for (const RosterClient& c : clients_)
        if (c.tag == tag) return &c;
    return nullptr;
}

// `file_name` serves the messages and the check of the week against the name; nothing is opened
// here.
Roster::ParseResult Roster::parse(std::string_view text, const std::string& file_name) {
    RosterReading reading(file_name);
    ParseResult result;
    if (!reading.read(text)) {
        result.error = reading.error();
        return result;
    }
    // Shared as const, so every holder sees the same roster and none can change it through this
    // pointer.
    result.roster = std::make_shared<const Roster>(reading.take());
    return result;
}

Roster::ParseResult Roster::load_file(const std::filesystem::path& path) {
    // Binary mode passes the bytes on unchanged; trim() later drops the '\r' of Windows line ends.
    std::ifstream in(path, std::ios::binary);
    ParseResult result;
    if (!in) {
        result.error = StoryError{path_to_utf8(path), 0, "cannot open the roster file; check that it exists and can "
                                                         "be read."};
        return result;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        result.error = StoryError{path_to_utf8(path), 0, "reading the roster file failed; check the disk and try "
                                                         "again."};
        return result;
    }
    return parse(text, path_to_utf8(path));
}

}  // namespace qm
