#include "engine/StoryChecker.h"

#include <array>

namespace qm {

namespace {

constexpr std::string_view CUTSCENE_PREFIX = "%%_";
constexpr std::array<std::string_view, 3> SIGNAL_SUFFIXES = {"_end", "_FINAL_END", "_INTRO_DONE"};
constexpr std::array<std::string_view, 2> SIGNALS = {"idle_done", "object_done"};
// Outcomes that the week-1 table reports although no scene answers to them:
// the office takes the band scenes' own outcomes as the end of the stage and
// never starts these.
constexpr std::array<std::string_view, 2> OUTCOMES_WITHOUT_ENTRY = {"monster2_amount0_end_final",
                                                                    "monster2_interest2_end_final"};

template <std::size_t N>
bool is_one_of(std::string_view text, const std::array<std::string_view, N>& list) {
    for (std::string_view item : list) {
        if (text == item) {
            return true;
        }
    }
    return false;
}

std::string missing_scene_message(const std::string& what, std::string_view outcome, const std::string& scene) {
    return what + " names the scene " + "\"" + std::string(outcome) + "\", which has no entry; add an entry \"=== " +
           scene + "||\" or correct the outcome.";
}

}  // namespace

std::string StoryChecker::scene_named_by(std::string_view outcome) {
    if (outcome.starts_with(CUTSCENE_PREFIX)) {
        outcome.remove_prefix(CUTSCENE_PREFIX.size());
    }
    for (std::string_view suffix : SIGNAL_SUFFIXES) {
        if (outcome.ends_with(suffix)) {
            return {};
        }
    }
    if (is_one_of(outcome, SIGNALS) || is_one_of(outcome, OUTCOMES_WITHOUT_ENTRY)) {
        return {};
    }
    return std::string(outcome);
}

std::vector<StoryError> StoryChecker::check_references(const StoryTable& table) {
    std::vector<StoryError> errors;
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
        for (std::size_t i = 0; i < entry.choices.size(); ++i) {
            check(entry, "choice ?" + std::to_string(i + 1) + " of entry \"" + entry.key + "\"",
                  entry.choices[i].outcome);
        }
    }
    return errors;
}

}  // namespace qm
