/*
 * Finds the music of a scene in two steps: the scene key gives a track name, and the track name
 * gives an audio file. The constructor fills both tables, and the lookups only read them. Keys are
 * compared whole, and a key or track that is not listed gives an empty optional.
 */
#include "sound/SceneReference.h"

#include <algorithm>

namespace qm {

namespace {

// The post-end scenes of week 1; the Endings track lists each of them and the
// same key followed by "_end".
const std::vector<std::string>& post_end_keys() {
    static const std::vector<std::string> keys = {
        "post_end_week1_c1_necklace_1",        "post_end_week1_m1_amount0_1",
        "post_end_week1_c2_interest2_1",       "post_end_week1_m2_amount1_1",
        "post_end_week1_c3_amount2_1",         "post_end_week1_c4_wedding_ring_1",
        "post_end_week1_c4_part2_wedding_ring_1", "post_end_week1_m3_amount0_1",
        "post_end_week1_m3_part2_amount0_1",   "post_end_week1_m3_part3_amount0_1",
        "post_end_week1_c5_amount2_1",
    };
    return keys;
}

std::vector<std::string> endings_keys() {
    // Starts from a copy and loops over the original list, so appending never disturbs the loop.
    // The 11 keys become 22, e.g. "post_end_week1_c5_amount2_1" and
    // "post_end_week1_c5_amount2_1_end".
    std::vector<std::string> keys = post_end_keys();
    for (const std::string& key : post_end_keys()) keys.push_back(key + "_end");
    return keys;
}

}  // namespace

SceneReference::SceneReference() {
    // Each track name here needs an entry spelled the same in bgm_path below; without one,
    // music_for() finds the track but returns no file.
    sound_path = {
        {"BGM", {""}},
        {"BGM2", {""}},
        {"BGM3", {"week1_intro1", "week1_intro2", "week1_intro3", "week1_intro4", "week1_intro5"}},
        {"HAPPY",
         {"customer3_end_s1_2", "customer3_end_s1_3", "customer3_end_s1_4", "customer3_end_s1_5",
          "customer3_end_s2_1", "customer3_end_s2_1$$$2", "customer3_end_s2_1$$$3", "customer3_end_s2_1a_last",
          "customer3_end_s2_1b_last", "customer3_end_s1_1", "customer1_end_a_1", "monster1_end_a_1",
          "customer2_end_a_1", "monster2_end_a_1", "customer3_end_a_1", "customer4_end_a_1", "monster3_end_a_1",
          "customer5_end_a_1"}},
        {"ANGRY",
         {"customer1_end_b_1", "monster1_end_b_1", "customer2_end_b_1", "monster2_end_b_1", "customer3_end_b_1",
          "customer4_end_b_1", "monster3_end_b_1", "customer5_end_b_1"}},
        {"MC_Outside", {"week1_end9"}},
        {"GoodEnding", {"week1_end1", "week1_end2", "week1_end3", "week1_end4"}},
        {"GoodEnding2", {"week1_end5", "week1_end6", "week1_end7", "week1_end8"}},
        {"Endings", endings_keys()},
        {"Bad_Ending_Mc",
         {"week1_badend1", "week1_badend2", "week1_badend3", "week1_badend4", "week1_badend5", "week1_badend6",
          "week1_badend7"}},
    };
    // Two tracks may share a file, as HAPPY and GoodEnding do, so a file does not tell which track
    // it came from.
    bgm_path = {
        {"BGM", "assets/audio/BGM/BGM1.mp3"},
        {"BGM2", "assets/audio/BGM/BGM2.mp3"},
        {"BGM3", "assets/audio/BGM/BGM3.mp3"},
        {"HAPPY", "assets/audio/BGM/Good_Ending_MC.mp3"},
        {"ANGRY", "assets/audio/BGM/BGM4.mp3"},
        {"MC_Outside", "assets/audio/BGM/Mc-outside-ending.mp3"},
        {"GoodEnding", "assets/audio/BGM/Good_Ending_MC.mp3"},
        {"GoodEnding2", "assets/audio/BGM/Good_Ending_MC_2.mp3"},
        {"Endings", "assets/audio/BGM/Bad_Ending_Angry.mp3"},
        {"Bad_Ending_Mc", "assets/audio/BGM/Bad_Ending_Scenes.mp3"},
    };
}

// Searches the lists in the order sound_path is iterated and stops at the first hit, so a key
// should stand under one track.
std::optional<std::string> SceneReference::track_for(std::string_view scene_key) const {
    for (const auto& [track, keys] : sound_path)
        if (std::find(keys.begin(), keys.end(), scene_key) != keys.end()) return track;
    return std::nullopt;
}

std::optional<std::string> SceneReference::file_of(std::string_view track) const {
    for (const auto& [name, file] : bgm_path)
        if (name == track) return file;
    return std::nullopt;
}

// For example "week1_end6" is listed under GoodEnding2, which gives
// "assets/audio/BGM/Good_Ending_MC_2.mp3".
std::optional<std::string> SceneReference::music_for(std::string_view scene_key) const {
    auto track = track_for(scene_key);
    return track ? file_of(*track) : std::nullopt;
}

}  // namespace qm
