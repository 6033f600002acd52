#pragma once
// Which moments of play reach which achievement. The scene manager reports
// the sequences it concludes and the scenes it starts; this table turns them
// into update_progress calls of Globals:
//   "youwin"   the good week ending concludes ("week1_end9_FINAL_END", or
//              Skip during the chain that began with "week1_end1");
//   "neutral"  the bad week ending concludes ("week1_end7_FINAL_END", or
//              Skip during the chain that began with "week1_badend1");
//   "caught2"  customer3's special chain concludes (its "_FINAL_END");
//   "neutral2" monster2's ending starts after he was lent more than he
//              asked (his received2 is "monster2_amount3").
// docs/achievements.md tells the same for players and writers.
#include <string>
#include <vector>

namespace qm {

class PlayAchievements {
public:
    // The achievement keys a concluded sequence reaches: `first_key` is the
    // key the sequence began with (may be empty), `last_key` the outcome or
    // key it concluded with.
    static std::vector<std::string> for_conclusion(const std::string& first_key, const std::string& last_key);
    // The achievement keys the start of a scene reaches, reading the week's
    // client records in the save data.
    static std::vector<std::string> for_scene_start(const std::string& scene_key);

    // Both, passed on to Globals.
    static void sequence_concluded(const std::string& first_key, const std::string& last_key);
    static void scene_started(const std::string& scene_key);
};

}  // namespace qm
