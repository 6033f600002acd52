/*
 * Walks a parsed story table for places where play would stall or a name leads nowhere, and
 * collects each finding as a StoryError with the line of its entry, or 0 when no entry fits. The
 * checks keep no state and do not depend on each other, but share scene_named_by, which reduces an
 * outcome to the scene it asks for, or to an empty string when none is expected. The two flow
 * walks follow outcomes with a work list and a set of visited scenes, so a story that loops still
 * ends the walk. Beyond stalled entries, completeness is judged for week 1 only.
 */
#include "engine/StoryChecker.h"

#include <array>
#include <set>

#include "story/Roster.h"
#include "story/SceneKeys.h"

namespace qm {

namespace {

// Outcomes that the week-1 table reports although no scene answers to them:
// the office takes the band scenes' own outcomes as the end of the stage and
// never starts these.
constexpr std::array<std::string_view, 2> OUTCOMES_WITHOUT_ENTRY = {"monster2_amount0_end_final",
                                                                    "monster2_interest2_end_final"};

// Compares whole strings: a key that carries "||" matches only an item written with it.
template <std::size_t N>
bool is_one_of(std::string_view text, const std::array<std::string_view, N>& list) {
    for (std::string_view item : list) {
        if (text == item) {
            return true;
        }
    }
    return false;
}

// Takes the outcome as written, so the writer can find it in the file, and the scene reduced from
// it, which is the entry to add. The two can differ.
std::string missing_scene_message(const std::string& what, std::string_view outcome, const std::string& scene) {
    return what + " names the scene " + "\"" + std::string(outcome) + "\", which has no entry; add an entry \"=== " +
           scene + "||\" or correct the outcome.";
}

// The keys the code of the first night starts by name: the special endings,
// the scene manager's direct starts and the office's follow-ups. The keys
// that come from the roster (intro, welcome, week endings, post-end rules)
// are added by roster_keys().
const std::vector<std::string>& week1_keys_named_in_code() {
    // Built once, on the first call. The "$$$2" and "$$$3" forms are keys of their own here, so
    // each is looked up beside the plain one.
    static const std::vector<std::string> keys = {
        "customer3_final", "customer3_collateral_yourself", "customer3_end_s1_1", "customer3_end_s1_5",
        "customer3_amount3_2b", "customer3_end_s2_1", "customer3_end_s2_1$$$2", "customer3_end_s2_1$$$3",
        "monster1_end_a_1", "customer5_a_choice", "customer5_b_choice", "customer5_a1_choice",
    };
    return keys;
}

// The keys a week's roster makes the game start by name: the week intro,
// the office welcome, both week endings and every post-end rule's scene and
// the decision that earns it.
std::vector<std::string> roster_keys(const Roster& roster) {
    // The list may name a scene twice, for example when two clients' rules share one; the caller
    // reports each name once.
    std::vector<std::string> keys = {scene_keys::week_intro_key(roster.week()), scene_keys::welcome_key(roster.week()),
                                     roster.good_ending(), roster.bad_ending()};
    for (const RosterClient& client : roster.clients())
        if (client.post_end) {
            keys.push_back(client.post_end->scene);
            keys.push_back(client.post_end->value);
        }
    return keys;
}

// The scenes of a client's encounter that the office starts by stage name.
constexpr std::array<std::string_view, 17> STAGE_SCENES = {
    "intro",    "infostart", "postinfo",  "amount0",   "amount1",       "amount2",
    "amount3",  "collateralintro", "interestintro", "interest0", "interest1", "interest2",
    "deadlineintro", "final", "rejected", "end_a_1", "end_b_1"};
// The stages that offer one button per entry of their group.
constexpr std::array<std::string_view, 4> QUESTION_STAGES = {"info", "collateral", "deadline", "reason"};
// The scenes the office starts when the player idles or clicks an object.
constexpr std::array<std::string_view, 6> OFFICE_SCENES = {"idle_day1",  "mirror_day1",   "cashregister_day1",
                                                           "door_day1",  "windows_day1", "shelf_day1"};
// Entries of the week-1 special ending chains that end on their last line
// by design: no rule starts those chains.
constexpr std::array<std::string_view, 5> ENDS_ON_LAST_LINE = {
    "monster1_end_s1_4||", "customer2_end_s1_1||", "customer2_end_s1_2||", "customer2_end_s1_3||",
    "customer5_end_s1_5||"};
// A content line that begins with this counts as showing nothing to the player.
constexpr std::string_view CUE_PREFIX = "[animation]";

// An entry without any content line also gives false.
bool shows_a_line(const StoryEntry& entry) {
    for (const std::string& line : entry.content)
        if (!line.starts_with(CUE_PREFIX)) return true;
    return false;
}

// A scan of all keys, because has_scene needs a full name and the last part of a question's key is
// the writer's choice.
bool has_scene_with_prefix(const StoryTable& table, const std::string& prefix) {
    for (const StoryEntry& entry : table.entries())
        if (entry.key.starts_with(prefix)) return true;
    return false;
}

// Follows a chain from `first` through outcomes and choices; true when some
// path reaches an outcome ending in "_FINAL_END". `stop` gets the last scene
// of a path that ends anywhere else.
bool reaches_final_end(const StoryTable& table, const std::string& first, std::string* stop) {
    std::set<std::string> seen;
    std::vector<std::string> todo{first};
    while (!todo.empty()) {
        std::string scene = todo.back();
        todo.pop_back();
        // A scene reached a second time is dropped; without this a chain that leads back to itself
        // would never end.
        if (!seen.insert(scene).second) continue;
        // A scene can have several entries, and each is followed, as the table alone does not tell
        // which one will play.
        auto variants = table.variants_of(scene);
        if (variants.empty()) {
            *stop = scene;
            continue;
        }
        for (const StoryEntry* entry : variants) {
            std::vector<std::string> outcomes;
            bool chosen = false;
            // Records with an empty caption offer nothing to take and are passed over.
            for (const ChoiceRecord& c : entry->choices)
                if (!c.choice.empty()) {
                    outcomes.push_back(c.outcome);
                    chosen = true;
                }
            // Captioned choices come before the entry's own outcome, which is followed only when
            // there are none.
            if (!chosen && entry->outcome) outcomes.push_back(*entry->outcome);
            if (outcomes.empty()) *stop = scene;
            for (const std::string& outcome : outcomes) {
                // One good path is enough, even if another path has already set `stop`; the caller
                // reads `stop` only after a false result. The ending is tested on the outcome as
                // written, before it is reduced to a scene.
                if (outcome.ends_with("_FINAL_END")) return true;
                std::string next = StoryChecker::scene_named_by(outcome);
                if (next.empty()) {
                    *stop = scene;
                    continue;
                }
                // Pushed without asking whether the scene exists: a missing one comes back with no
                // variants and becomes the stop itself.
                todo.push_back(next);
            }
        }
    }
    return false;
}

}  // namespace

std::vector<StoryError> StoryChecker::check_completeness(const StoryTable& table, const Roster* roster) {
    std::vector<StoryError> errors;
    // A missing entry has no line to point at, hence 0.
    auto missing = [&](const std::string& message) { errors.push_back(StoryError{table.file_name(), 0, message}); };
    auto add_entry = [](const std::string& key) { return " Add an entry \"=== " + key + "||\"."; };

    for (const StoryEntry& entry : table.entries()) {
        bool offers = false;
        for (const ChoiceRecord& c : entry.choices) offers = offers || !c.choice.empty();
        // The excused keys are stored with their "||", so the entry's full key is compared and not
        // its scene name.
        if (entry.outcome || offers || is_one_of(std::string_view(entry.key), ENDS_ON_LAST_LINE)) continue;
        errors.push_back(StoryError{table.file_name(), entry.source_line,
                                    "entry \"" + entry.key +
                                        "\" ends in neither an outcome nor a choice, so its scene stalls on its "
                                        "last line; add \"-> OUTCOME\" or a choice \"?1 Caption -> OUTCOME\"."});
    }
    // The name lists used from here on belong to the first week, so other weeks get only the stall
    // check above.
    if (table.week() != 1) return errors;

    // There is no return here: an empty table also gets each missing scene listed below.
    if (table.entries().empty()) missing("the week-1 table holds no entry at all; the week cannot be played.");
    std::vector<std::string> named = week1_keys_named_in_code();
    // Without a roster only the names written in the code are checked.
    if (roster) {
        std::vector<std::string> more = roster_keys(*roster);
        named.insert(named.end(), more.begin(), more.end());
    }
    // The names in code and those of the roster can overlap, and a missing scene should give one
    // error.
    std::set<std::string> reported;
    for (const std::string& key : named)
        if (!table.has_scene(key) && reported.insert(key).second)
            missing("the table has no scene \"" + key + "\", which the game starts by name." + add_entry(key));
    // With no roster the list is empty and the checks for each client drop out.
    std::vector<std::string> clients = roster ? roster->arrival_order() : std::vector<std::string>{};
    for (const std::string& client : clients) {
        // Each client is held to 17 scenes and 4 question groups, so three clients mean 51 scene
        // lookups and 12 group scans.
        for (std::string_view stage : STAGE_SCENES) {
            std::string key = scene_keys::stage_key(client, stage);
            if (!table.has_scene(key))
                missing("client " + client + " has no scene \"" + key + "\" for its encounter." + add_entry(key));
        }
        for (std::string_view stage : QUESTION_STAGES) {
            // The stages checked above need an exact key; here one entry of any name under the
            // group's prefix is enough.
            std::string prefix = scene_keys::group_prefix(scene_keys::stage_key(client, stage));
            if (!has_scene_with_prefix(table, prefix))
                missing("client " + client + " has no question for its \"" + std::string(stage) +
                        "\" stage; add at least one entry \"=== " + prefix + "NAME||\".");
        }
    }
    for (std::string_view scene : OFFICE_SCENES)
        if (!table.has_scene(scene))
            missing("the table has no scene \"" + std::string(scene) + "\", which the office starts." +
                    add_entry(std::string(scene)));
    // Borrows its text: the strings behind both pointers must outlive the loop that uses them.
    struct Chain {
        const char* what;
        const char* first;
    };
    // Kept as named strings because the chains hold only their c_str() pointers; temporaries would
    // be gone before the loop reads them.
    const std::string intro = scene_keys::week_intro_key(table.week());
    const std::string good = roster ? roster->good_ending() : "";
    const std::string bad = roster ? roster->bad_ending() : "";
    for (Chain chain : {Chain{"the week intro", intro.c_str()}, Chain{"the good week ending", good.c_str()},
                        Chain{"the bad week ending", bad.c_str()}}) {
        if (!table.has_scene(chain.first)) continue;  // reported above
        std::string stop;
        if (!reaches_final_end(table, chain.first, &stop)) {
            const StoryEntry* at = stop.empty() ? nullptr : table.find(stop + "||");
            errors.push_back(StoryError{table.file_name(), at ? at->source_line : 0,
                                        std::string(chain.what) + " from \"" + chain.first +
                                            "\" never reaches an outcome ending in \"_FINAL_END\"" +
                                            (stop.empty() ? std::string() : " (it stops at \"" + stop + "\")") +
                                            "; end its last scene with \"-> " + chain.first +
                                            "_FINAL_END\" or link the chain on."});
        }
    }
    return errors;
}

std::vector<StoryError> StoryChecker::check_prologue(const StoryTable& table) {
    std::vector<StoryError> errors;
    if (table.entries().empty()) {
        errors.push_back(StoryError{table.file_name(), 0, "the prologue table holds no entry at all; add its first "
                                                          "scene \"=== " + std::string(PROLOGUE_FIRST) + "||\"."});
        // Without a first scene there is nothing to walk, and further errors would only repeat
        // this one.
        return errors;
    }
    if (!table.has_scene(PROLOGUE_FIRST)) {
        errors.push_back(StoryError{table.file_name(), 0,
                                    "the prologue has no scene \"" + std::string(PROLOGUE_FIRST) +
                                        "\", where it starts; add an entry \"=== " + PROLOGUE_FIRST + "||\"."});
        return errors;
    }
    // Every way through, not just one: the player takes any choice.
    std::set<std::string> seen;
    std::vector<std::string> todo{PROLOGUE_FIRST};
    while (!todo.empty()) {
        std::string scene = todo.back();
        todo.pop_back();
        // A scene that several choices lead to is checked, and reported, once.
        if (!seen.insert(scene).second) continue;
        for (const StoryEntry* entry : table.variants_of(scene)) {
            // Made anew for each entry, so the message carries that entry's key and line. It
            // records the dead end and lets the walk go on, so one run lists them all.
            auto stop = [&](const std::string& message) {
                errors.push_back(StoryError{table.file_name(), entry->source_line,
                                            "the prologue stops at \"" + entry->key + "\": " + message});
            };
            std::vector<std::string> outcomes;
            for (const ChoiceRecord& c : entry->choices)
                if (!c.choice.empty()) outcomes.push_back(c.outcome);
            // As in reaches_final_end, the entry's own outcome counts only when no captioned
            // choice is offered.
            if (outcomes.empty() && entry->outcome) outcomes.push_back(*entry->outcome);
            if (outcomes.empty())
                stop("it ends in neither an outcome nor a choice; end the last scene with \"-> " + scene +
                     PROLOGUE_DONE + "\" or name the next scene.");
            // An outcome ends the prologue, leads to a scene or stops the walk. It is looked up as
            // written, so a name that scene_named_by would shorten does not count as a scene here.
            // One that it leaves unchanged is a plain missing name, passed over so that it is not
            // reported twice.
            for (const std::string& outcome : outcomes) {
                if (scene_keys::is_intro_done(outcome)) continue;
                if (table.has_scene(outcome)) {
                    todo.push_back(outcome);
                } else if (scene_named_by(outcome) != outcome) {
                    // A plain missing scene is check_references' to report.
                    stop("\"" + outcome + "\" is no scene of the prologue; name one of its scenes, or end with \"" +
                         scene + PROLOGUE_DONE + "\".");
                }
            }
        }
    }
    return errors;
}

// Warnings share the error type and are told apart only by the "warning:" that begins their
// message.
std::vector<StoryError> StoryChecker::check_warnings(const StoryTable& table) {
    std::vector<StoryError> warnings;
    for (const StoryEntry& entry : table.entries()) {
        if (shows_a_line(entry)) continue;
        std::string scene = StoryTable::scene_key_of(entry.key);
        // Both sides are reduced to scene names before they are compared, so extra parts of the
        // key or the outcome do not hide a match. Only a direct return counts, not one by way of
        // another scene.
        bool names_itself = entry.outcome && scene_named_by(*entry.outcome) == scene;
        // One choice that leads back is enough, whether or not it has a caption.
        for (const ChoiceRecord& c : entry.choices) names_itself = names_itself || scene_named_by(c.outcome) == scene;
        if (!names_itself) continue;
        warnings.push_back(StoryError{table.file_name(), entry.source_line,
                                      "warning: entry \"" + entry.key +
                                          "\" has only cue lines and names itself as what follows, so it restarts "
                                          "once a frame with nothing shown; give it a line or another outcome."});
    }
    return warnings;
}

std::string StoryChecker::scene_named_by(std::string_view outcome) {
    // An empty result means that no scene is expected, not that one is missing.
    // "monster2_amount0_end_final" is on the list and gives an empty string, so check_references
    // accepts it.
    if (scene_keys::names_no_scene(outcome) || is_one_of(outcome, OUTCOMES_WITHOUT_ENTRY)) return {};
    return scene_keys::without_cutscene(outcome);
}
std::vector<StoryError> StoryChecker::check_references(const StoryTable& table) {
    std::vector<StoryError> errors;
    // Serves outcomes and choices alike; `what` tells the writer which of them to correct.
    auto check = [&](const StoryEntry& entry, const std::string& what, const std::string& outcome) {
        std::string scene = scene_named_by(outcome);
        if (!scene.empty() && !table.has_scene(scene)) {
            errors.push_back(StoryError{table.file_name(), entry.source_line,
                                        missing_scene_message(what, outcome, scene)});
        }
    };
    for (const StoryEntry& entry : table.entries()) {
        if (entry.outcome) {
            check(entry, "the outcome of entry \"" + entry.key + "\"", *entry.outcome);
        }
        // Choices are numbered from 1 in the message, so the record at index 0 is "?1". Records
        // with an empty caption are checked as well, unlike in the flow walks.
        for (std::size_t i = 0; i < entry.choices.size(); ++i) {
            check(entry, "choice ?" + std::to_string(i + 1) + " of entry \"" + entry.key + "\"",
                  entry.choices[i].outcome);
        }
    }
    return errors;
}

}  // namespace qm
