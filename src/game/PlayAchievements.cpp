/*
 * Turns scene keys into achievement keys by plain comparison, apart from one rule that reads the
 * save data, and hands the result to Globals; the lookups change nothing themselves.
 */
#include "game/PlayAchievements.h"

#include "story/SceneKeys.h"
#include "services/Globals.h"
#include "services/Save.h"

namespace qm {

namespace {

void reach(const std::vector<std::string>& keys) {
    Globals* globals = Globals::get();
    // Without Globals the achievement is dropped silently, with no later retry here.
    if (!globals) return;
    for (const std::string& key : keys) globals->update_progress(key);
}

}  // namespace

std::vector<std::string> PlayAchievements::for_conclusion(const std::string& first_key, const std::string& last_key) {
    // Skip reports the sequence's first key as its last one too, so ("week1_end1", "week1_end1")
    // counts as the ending seen, while "week1_end1" followed by some other last key does not.
    if (last_key == "week1_end9_FINAL_END" || (last_key == first_key && first_key == "week1_end1")) return {"youwin"};
    if (last_key == "week1_end7_FINAL_END" || (last_key == first_key && first_key == "week1_badend1"))
        return {"neutral"};
    if (scene_keys::is_special_ending_of(last_key, "customer3") && scene_keys::is_final_end(last_key)) return {"caught2"};
    return {};
}

std::vector<std::string> PlayAchievements::for_scene_start(const std::string& scene_key) {
    if (scene_key != "monster2_end_a_1" && scene_key != "monster2_end_b_1") return {};
    Save* save = Save::get();
    Globals* globals = Globals::get();
    if (!save || !globals) return {};
    const Value* progress = save->data.find("progress");
    const Value* goals = progress ? progress->find("goals") : nullptr;
    const Value* week = goals ? goals->find(globals->week) : nullptr;
    const Value* targets = week ? week->find("targets") : nullptr;
    const Value* record = targets ? targets->find("monster2") : nullptr;
    const Value* band = record ? record->find("received2") : nullptr;
    // A missing step anywhere on the path progress, goals, week, targets, monster2, received2
    // leaves band null, which simply reaches nothing.
    if (band && *band == Value("monster2_amount3")) return {"neutral2"};
    return {};
}

void PlayAchievements::sequence_concluded(const std::string& first_key, const std::string& last_key) {
    reach(for_conclusion(first_key, last_key));
}

void PlayAchievements::scene_started(const std::string& scene_key) { reach(for_scene_start(scene_key)); }

}  // namespace qm
