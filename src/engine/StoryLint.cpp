/*
 * Finds story lines that would look wrong on the screen: placeholders that stay unfilled, odd
 * parentheses, text too long for its box, speakers without a name plate and thoughts without a
 * speaker. The main check works out from an entry's key where the entry plays, since that decides
 * both which placeholders are filled and which box the text must fit. Each line is then split into
 * speaker and body and passed through the tests in turn. The speaker and thought checks are
 * separate passes that share only the splitting rules. All of them collect errors in table order
 * and leave the table unchanged.
 */
#include "engine/StoryLint.h"

#include <array>
#include <optional>
#include <set>
#include <string_view>

#include "engine/PlayerThought.h"
#include "story/Roster.h"
#include "story/SceneKeys.h"
#include "engine/StoryLook.h"
#include "platform/draw/FontCache.h"
#include "platform/draw/TextLayout.h"

namespace qm {

namespace {

constexpr std::string_view SEPARATOR = "||";
constexpr std::string_view VOID_TAG = "VOID";
constexpr std::string_view ANIMATION_CUE = "[animation]";

constexpr std::string_view LOAN_AMOUNT = "%%LOAN_AMOUNT%%";
constexpr std::string_view DEBT_AMOUNT = "%%DEBT_AMOUNT%%";
constexpr std::string_view GIVEN_INTEREST = "%%GIVEN_INTEREST%%";
constexpr std::string_view FULL_NAME = "%%FULL_NAME%%";

// What the office puts in for each placeholder, as wide as it gets: the
// longest amounts the budget allows and a rate of three digits. The full
// name is the client's own.
constexpr std::string_view WIDEST_AMOUNT = "\u20b1100,000";
constexpr std::string_view WIDEST_RATE = "100%";

// A story line split as the typewriter splits it.
struct Parts {
    std::string tag;  // "" for narration and for a line that begins with "||"
    std::string body;
};

// Takes the text before the first "||" as the tag and the text up to a second "||", if there is
// one, as the body. "PLAYER||Hello" gives "PLAYER" and "Hello"; for "A||b||c" the body is "b". A
// line with no separator, or one that begins with it, keeps its full text as the body, bars
// included.
Parts split(const std::string& line) {
    std::size_t sep = line.find(SEPARATOR);
    if (sep == std::string::npos || sep == 0) return {"", line};
    std::size_t rest = sep + SEPARATOR.size();
    std::size_t next = line.find(SEPARATOR, rest);
    return {line.substr(0, sep), line.substr(rest, next == std::string::npos ? std::string::npos : next - rest)};
}

using scene_keys::client_of;

std::string trimmed_right(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return std::string(text);
}

// Where an entry plays, which decides its boxes and its placeholders.
struct Place {
    std::string client;  // the client of an office scene, else ""
    std::string stage;   // the scene key behind "{client}_", trailing blanks dropped
    bool office = false;
};

// Sorts a key into one of three cases: a client's office scene (client, stage and office set), an
// office scene without a client (only office set), or a full-screen scene (nothing set). The
// checks below rely on client and stage being filled together.
Place place_of(const std::string& key) {
    std::string scene = StoryTable::scene_key_of(key);
    Place place;
    std::string client = client_of(scene);
    if (!client.empty()) {
        // The extra 1 skips the underscore after the client's name. Trailing blanks go so that the
        // stage holds only its own name.
        std::string stage = trimmed_right(std::string_view(scene).substr(client.size() + 1));
        // The ending pictures, the special chains and the cutscenes play
        // full-screen; the rest of a client's scenes play in the office.
        if (!stage.starts_with("end_") && !stage.starts_with("cutscene_")) {
            place.client = client;
            place.stage = stage;
            place.office = true;
        }
        // Reached with an empty place for ending and cutscene stages, so they count as full-screen
        // although their key names a client.
        return place;
    }
    place.office = scene.starts_with("game_intro") || scene_keys::is_office_remark(scene);
    return place;
}

// Compares beginnings only: a stage such as "amount2_b" matches "amount2", while "amount0" matches
// none of the amount prefixes used below.
bool starts_with_any(std::string_view stage, std::initializer_list<std::string_view> prefixes) {
    for (std::string_view p : prefixes) {
        if (stage.starts_with(p)) return true;
    }
    return false;
}

// The amount is lent from the amount bands 1 to 3 on.
bool amount_is_lent(std::string_view stage) {
    return starts_with_any(stage, {"amount1", "amount2", "amount3", "collateral", "interest", "deadline", "final"});
}

// The rate is set from the interest bands on.
bool rate_is_set(std::string_view stage) {
    return starts_with_any(stage, {"interest0", "interest1", "interest2", "deadline", "final"});
}

// Replaces each occurrence in place and goes on behind the inserted text, so a replacement that
// contains the searched text is not replaced again. `what` must not be empty: an empty text is
// found at every position and the loop would not end.
void replace_all(std::string& text, std::string_view what, std::string_view with) {
    std::size_t at = 0;
    while ((at = text.find(what, at)) != std::string::npos) {
        text.replace(at, what.size(), with);
        at += with.size();
    }
}

std::string in_quotes(std::string_view text) { return StoryError::quote(text); }

// The full name the office would put in, or the longest one of the roster.
std::string full_name_for(const StoryTable& table, const std::string& client) {
    // Without a roster for the table's week the name is empty and adds no width to the measured
    // line.
    auto roster = Roster::for_week(table.week());
    if (!roster) return {};
    if (const RosterClient* known = roster->find(client)) return known->name;
    // A client the roster does not hold could stand for anyone in it, so the longest name is used
    // as the worst case.
    std::string longest;
    for (const RosterClient& c : roster->clients())
        if (c.name.size() > longest.size()) longest = c.name;
    return longest;
}

// Holds the state of one pass over one table. It keeps a reference, so the table must outlive it,
// and run() moves the findings out, so it is meant to be run once.
class Linter {
public:
    explicit Linter(const StoryTable& table) : table_(table) {}

    std::vector<StoryError> run() {
        for (const StoryEntry& entry : table_.entries()) {
            // The place depends on the key alone, so it is worked out once for all lines of the
            // entry.
            Place place = place_of(entry.key);
            for (std::size_t i = 0; i < entry.content.size(); ++i) {
                // Where no line number was recorded for a piece of content, the error points at
                // the line of the entry itself.
                int line = i < entry.content_lines.size() ? entry.content_lines[i] : entry.source_line;
                check_line(entry, place, entry.content[i], line);
            }
        }
        return std::move(found_);
    }

private:
    void report(int line, std::string message) { found_.push_back({table_.file_name(), line, std::move(message)}); }

    void check_line(const StoryEntry& entry, const Place& place, const std::string& line, int at) {
        // Cue lines are not text for the player, so neither animation cues nor VOID lines go
        // through the checks.
        if (line.starts_with(ANIMATION_CUE)) return;
        Parts parts = split(line);
        if (parts.tag == VOID_TAG) return;
        // This check gets the whole line, while the next two work on the split parts. They are
        // independent, so one line can yield several errors.
        check_placeholders(entry, place, line, at);
        check_parentheses(parts, line, at);
        check_length(place, parts, line, at);
    }

    // Reports a placeholder at most once per line, however often it occurs there. In a client's
    // office scene the loan amount and the full name are accepted at any stage; the other two
    // depend on how far the talk has come. At stage "collateral" the debt passes because the
    // amount is lent, but the interest is reported; from "interest0" on both pass.
    void check_placeholders(const StoryEntry& entry, const Place& place, const std::string& line, int at) {
        for (std::string_view placeholder : {LOAN_AMOUNT, DEBT_AMOUNT, GIVEN_INTEREST, FULL_NAME}) {
            if (line.find(placeholder) == std::string::npos) continue;
            std::string where = "entry " + in_quotes(entry.key) + " holds " + std::string(placeholder);
            // Tested first, because the stage means something only in a client's office scene;
            // elsewhere it is empty.
            if (!place.office || place.client.empty()) {
                report(at, where + ", but the office fills placeholders in only in a client's own office scenes, "
                                   "so here it would show as written; write the words out instead.");
            } else if (placeholder == DEBT_AMOUNT && !amount_is_lent(place.stage)) {
                report(at, where + ", which the office fills in only once the amount is lent (the amount1 to "
                                   "amount3 scenes and the stages after them); write the amount out, or move the "
                                   "line to a later stage.");
            } else if (placeholder == GIVEN_INTEREST && !rate_is_set(place.stage)) {
                report(at, where + ", which the office fills in only once the rate is set (the interest0 to "
                                   "interest2 scenes and the stages after them); move the line to a later stage.");
            }
        }
    }

    // Looks for a parenthesis without a partner first, and only then for a thought mixed with
    // speech, which makes sense to ask only of balanced text.
    void check_parentheses(const Parts& parts, const std::string& line, int at) {
        if (std::optional<std::size_t> open = player_thought::unbalanced_at(parts.body)) {
            report(at, "the line " + in_quotes(line) + " has a parenthesis that " +
                           (parts.body[*open] == '(' ? "never closes" : "closes nothing") + " (character " +
                           std::to_string(*open + 1) + " of its text); add or remove one so that every \"(\" has "
                           "its \")\".");
            return;
        }
        // Only the speaker of thoughts can mix thought and speech; for other speakers balanced
        // parentheses are plain text.
        if (parts.tag != player_thought::SPEAKER) return;
        if (parts.body.find('(') == std::string::npos) return;
        // A body that is one thought from end to end has an inner text and passes; "(Hm.) Good
        // evening." has parentheses but is not wholly a thought, so it is reported.
        if (player_thought::inner_text(parts.body)) return;
        report(at, "the line " + in_quotes(line) + " mixes a thought in parentheses with speech; put the thought "
                       "on a line of its own, wholly in parentheses, and what Sofia says on another.");
    }

    // Measures the line as the player would see it: with the widest values in place of the
    // placeholders, without the parentheses of a thought, and at the width of the box it is shown
    // in. A line that fits this way also fits with shorter amounts.
    void check_length(const Place& place, const Parts& parts, const std::string& line, int at) {
        // A narration line in the office types into a hidden box.
        if (place.office && parts.tag.empty()) return;
        std::string text = parts.body;
        replace_all(text, LOAN_AMOUNT, WIDEST_AMOUNT);
        replace_all(text, DEBT_AMOUNT, WIDEST_AMOUNT);
        replace_all(text, GIVEN_INTEREST, WIDEST_RATE);
        // The name is looked up only when the line uses it, which spares fetching the roster for
        // every other line.
        if (text.find(FULL_NAME) != std::string::npos) replace_all(text, FULL_NAME, full_name_for(table_, place.client));
        bool thought = false;
        if (parts.tag == player_thought::SPEAKER) {
            // A thought is measured by its inner text and in the oblique style, so the flag has to
            // travel along to lines_in_box().
            if (std::optional<std::string> inner = player_thought::inner_text(text)) {
                text = std::move(*inner);
                thought = true;
            }
        }
        const char* box = "full-screen";
        double width = story_look::MAIN_TEXT.size.x;
        // In the office the speaker decides the box: the thinking speaker has the player's box,
        // any other tag the client's. Outside the office all lines share the wide main box.
        if (place.office) {
            bool player = parts.tag == player_thought::SPEAKER;
            box = player ? "player's" : "client's";
            width = player ? story_look::PLAYER_TEXT.size.x : story_look::CLIENT_TEXT.size.x;
        }
        int lines = StoryLint::lines_in_box(text, width, thought);
        if (lines == 0 && !font_reported_) {
            font_reported_ = true;
            report(0, "the dialogue font could not be opened, so no line length was measured; build the qm_data "
                      "target, which copies the DejaVu fonts into data/fonts.");
        }
        // Exactly MAX_BOX_LINES lines still fit; the error begins with one more.
        if (lines > StoryLint::MAX_BOX_LINES) {
            report(at, "the line " + in_quotes(line) + " takes " + std::to_string(lines) + " lines of the " + box +
                           " dialogue box, which shows " + std::to_string(StoryLint::MAX_BOX_LINES) +
                           " at the default size; split it into two lines of the scene.");
        }
    }

    const StoryTable& table_;
    std::vector<StoryError> found_;
    bool font_reported_ = false;
};

}  // namespace

std::vector<StoryError> StoryLint::check(const StoryTable& table) { return Linter(table).run(); }

// Reports each speaker without a display name once, at the first line that uses the tag, so that
// one missing plate does not flood the list.
std::vector<StoryError> StoryLint::check_speaker_names(const StoryTable& table, const NamePlates& plates) {
    std::vector<StoryError> found;
    std::set<std::string> reported;
    for (const StoryEntry& entry : table.entries()) {
        for (std::size_t i = 0; i < entry.content.size(); ++i) {
            if (entry.content[i].starts_with(ANIMATION_CUE)) continue;
            std::string tag = split(entry.content[i]).tag;
            // The order matters: insert() comes last and runs only for a tag that failed all the
            // other tests, so the set holds just the reported ones. It returns false in `second`
            // for a tag already there, which skips the repeats.
            if (tag.empty() || tag == VOID_TAG || NamePlates::fixed_by_the_game(tag) || scene_keys::is_client_name(tag) ||
                plates.plates.contains(tag) || !reported.insert(tag).second)
                continue;
            int line = i < entry.content_lines.size() ? entry.content_lines[i] : entry.source_line;
            found.push_back({table.file_name(), line,
                             "the speaker " + in_quotes(tag) + " has no display name, so its plate would show the tag "
                             "as written; give it one in " + std::string(NamePlates::FILE_NAME) + " (\"@plate " + tag +
                             " = NAME\"), or use a tag that has one."});
        }
    }
    return found;
}

// Catches thoughts that would pass as narration because the speaker was left out. An untagged
// "(She knows.)" is reported with the corrected line in the message, while "PLAYER||(She knows.)"
// is not.
std::vector<StoryError> StoryLint::check_untagged_thoughts(const StoryTable& table) {
    std::vector<StoryError> found;
    for (const StoryEntry& entry : table.entries()) {
        for (std::size_t i = 0; i < entry.content.size(); ++i) {
            const std::string& line = entry.content[i];
            // Any separator rules the line out, even one at its very start, where split() would
            // give an empty tag.
            if (line.find(SEPARATOR) != std::string::npos || !player_thought::inner_text(line)) continue;
            int at = i < entry.content_lines.size() ? entry.content_lines[i] : entry.source_line;
            found.push_back({table.file_name(), at,
                             "the line " + in_quotes(line) + " stands wholly in parentheses but has no speaker; a "
                             "thought of Sofia's is written \"PLAYER||" + line + "\"."});
        }
    }
    return found;
}

// Lays the text out with the same size, style and line spacing constants as the dialogue look, so
// changes to that look carry over to the lint.
int StoryLint::lines_in_box(const std::string& text, double width, bool thought) {
    TextStyle style{story_look::TEXT_SIZE, thought ? FontStyle::Oblique : FontStyle::Regular, story_look::text};
    // Checked before the layout, since without a font no width can be measured. The caller takes
    // the 0 as a missing font, not as a line that fits.
    if (!FontCache::font(style.font_size, style.font)) return 0;
    TextLayout layout(TextLayout::plain(text, style), width, style, story_look::LINE_SPACING);
    return layout.line_count();
}

}  // namespace qm
