/*
 * Builds scene keys and tests keys and outcomes purely by their text: prefixes, suffixes and the
 * parts between underscores. No function keeps state or looks a key up in a table, so a true
 * answer speaks of the shape of a key and not of a scene that exists. The tests build on one
 * another: ends_stage() serves the reason, rejection and welcome tests, and names_no_scene() joins
 * several of them. Letters must match in case, except in is_client_name().
 */
#include "story/SceneKeys.h"

#include <array>
#include <cstddef>

namespace qm::scene_keys {

namespace {

constexpr std::string_view END = "_end";
constexpr std::string_view FINAL_END = "_FINAL_END";
constexpr std::string_view INTRO_DONE = "_INTRO_DONE";
constexpr std::string_view LAST = "_last";
constexpr std::string_view SAME_PICTURE = "$$$";
constexpr std::string_view FOLLOW_UP = "_choice";
constexpr std::string_view SKIP_QUESTIONS = "skip_questions";
constexpr std::string_view WELCOME = "game_intro";
constexpr std::string_view POST_END = "post_end_week";
constexpr std::string_view OFFICE_REMARK = "_day1";
// What the office's idle and object scenes report instead of a scene.
constexpr std::array<std::string_view, 2> OFFICE_SIGNALS = {"idle_done", "object_done"};

std::string joined(std::string_view a, std::string_view b) {
    std::string out(a);
    out += b;
    return out;
}

std::string week_name(int week) { return "week" + std::to_string(week); }

}  // namespace

bool is_cutscene(std::string_view key) { return key.starts_with(CUTSCENE_PREFIX); }

std::string without_cutscene(std::string_view key) {
    // The view is a copy of the caller's, so shortening it here leaves the caller's key whole.
    if (is_cutscene(key)) key.remove_prefix(CUTSCENE_PREFIX.size());
    return std::string(key);
}

// Splits the key at each "_" and counts the parts. "%%_monster1_end_a_1" gives "%%", "monster1",
// "end", "a" and "1", five parts, and is true; "%%_monster1_end" has three and is false.
bool books_the_loan(std::string_view key) {
    // Parts of the key split at "_": "%%", client, "end", ...
    std::array<std::string_view, 3> first{};
    std::size_t parts = 0, at = 0;
    while (true) {
        std::size_t cut = key.find('_', at);
        std::string_view part = key.substr(at, cut == std::string_view::npos ? std::string_view::npos : cut - at);
        // Parts after the third are counted but not kept, so a long key cannot write past the
        // array.
        if (parts < first.size()) first[parts] = part;
        ++parts;
        if (cut == std::string_view::npos) break;
        at = cut + 1;
    }
    return parts > 3 && first[0] == "%%" && first[2] == "end";
}

std::string client_of(std::string_view scene) {
    for (std::string_view kind : {"customer", "monster"}) {
        if (!scene.starts_with(kind)) continue;
        std::size_t at = kind.size();
        std::size_t digits = at;
        while (digits < scene.size() && scene[digits] >= '0' && scene[digits] <= '9') ++digits;
        // At least one digit and a "_" behind the digits are required: "customer12_amount" gives
        // "customer12", while "customer_amount" and a bare "customer12" give "".
        if (digits > at && digits < scene.size() && scene[digits] == '_') return std::string(scene.substr(0, digits));
    }
    return {};
}

bool is_client_name(std::string_view name) {
    // Lowers the letters A to Z of the name but not those of the word, so the words passed in must
    // be in lower case.
    auto begins = [name](std::string_view word) {
        if (name.size() < word.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i) {
            char c = name[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != word[i]) return false;
        }
        return true;
    };
    return begins("customer") || begins("monster");
}

std::string stage_key(std::string_view client, std::string_view stage) {
    std::string key(client);
    key += '_';
    key += stage;
    return key;
}

bool is_stage(std::string_view key, std::string_view stage) {
    // The key must be longer than the stage, which keeps the index of the "_" in range and refuses
    // a bare "amount".
    return key.size() > stage.size() && key.ends_with(stage) && key[key.size() - stage.size() - 1] == '_';
}

std::string group_prefix(std::string_view stage_key) { return joined(stage_key, "_"); }

bool in_group(std::string_view key, std::string_view stage_key) {
    // The size test comes first because the last test reads the byte behind the stage key. The
    // stage key itself is not in its own group.
    return key.size() > stage_key.size() && key.starts_with(stage_key) && key[stage_key.size()] == '_';
}

std::string member_of(std::string_view key, std::string_view stage_key) {
    return std::string(in_group(key, stage_key) ? key.substr(stage_key.size() + 1) : key);
}

std::string band(std::string_view client, std::string_view stage, int band) {
    return stage_key(client, stage) + std::to_string(band);
}

bool is_skip_questions(std::string_view key) { return key.ends_with(SKIP_QUESTIONS); }

bool ends_stage(std::string_view outcome) { return outcome.ends_with(END); }

bool closes_questions(std::string_view outcome) { return outcome.ends_with(joined("_", joined(SKIP_QUESTIONS, END))); }

// "amount" must stand right before the 0: "monster1_amount0_end" matches, "monster1_amount10_end"
// does not.
bool nothing_lent(std::string_view outcome) { return outcome.ends_with("amount0_end"); }

bool is_reason_of(std::string_view outcome, std::string_view client) {
    // Without the test for an empty client, any outcome beginning with "_reason" and ending in
    // "_end" would pass.
    return !client.empty() && outcome.starts_with(stage_key(client, "reason")) && ends_stage(outcome);
}

bool is_rejection_of(std::string_view outcome, std::string_view client) {
    return !client.empty() && outcome.starts_with(stage_key(client, "rejected")) && ends_stage(outcome);
}

bool is_follow_up(std::string_view key) { return key.ends_with(FOLLOW_UP); }

std::string welcome_key(int week) { return std::string(WELCOME) + std::to_string(week); }

bool is_welcome_end(std::string_view outcome) { return outcome.starts_with(WELCOME) && ends_stage(outcome); }

std::string week_intro_key(int week) { return week_name(week) + "_intro1"; }

// The "_" behind the number keeps weeks apart: "week1_intro" is no prefix of "week10_intro1".
bool marks_week_intro(std::string_view key, int week) { return key.starts_with(week_name(week) + "_intro"); }

bool marks_week_end(std::string_view key, int week) {
    return key.starts_with(week_name(week) + "_end") || key.starts_with(week_name(week) + "_badend");
}

bool is_final_end(std::string_view outcome) { return outcome.ends_with(FINAL_END); }

bool is_intro_done(std::string_view outcome) { return outcome.ends_with(INTRO_DONE); }

bool is_last_picture(std::string_view outcome) { return outcome.ends_with(LAST); }

bool names_no_scene(std::string_view outcome) {
    outcome = outcome.starts_with(CUTSCENE_PREFIX) ? outcome.substr(CUTSCENE_PREFIX.size()) : outcome;
    // ends_stage() looks for "_end" in small letters and so misses "_FINAL_END", which needs its
    // own test.
    if (ends_stage(outcome) || is_final_end(outcome) || is_intro_done(outcome)) return true;
    for (std::string_view signal : OFFICE_SIGNALS)
        if (outcome == signal) return true;
    return false;
}

std::string picture_of(std::string_view key) {
    std::size_t cut = key.find(SAME_PICTURE);
    // A key that begins with "$$$" is kept whole, since cutting there would leave no picture name.
    std::string picture(cut != std::string_view::npos && cut > 0 ? key.substr(0, cut) : key);
    // Removes the prefix wherever it stands, not just in front, and searches afresh after each
    // removal.
    for (std::size_t at; (at = picture.find(CUTSCENE_PREFIX)) != std::string::npos;)
        picture.erase(at, CUTSCENE_PREFIX.size());
    return picture;
}

std::string ending_key(std::string_view client, char variant) {
    return std::string(client) + "_end_" + variant + "_1";
}

bool is_good_ending_picture(std::string_view key) { return key.ends_with("a_1"); }

bool is_bad_ending_picture(std::string_view key) { return key.ends_with("b_1"); }

bool is_post_end(std::string_view key) { return key.starts_with(POST_END); }

bool is_special_ending_of(std::string_view key, std::string_view client) {
    return key.starts_with(std::string(client) + "_end_s");
}

std::string object_scene(std::string_view item_code) { return joined(item_code, OFFICE_REMARK); }

bool is_office_remark(std::string_view key) { return key.ends_with(OFFICE_REMARK); }

}  // namespace qm::scene_keys
