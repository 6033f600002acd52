/*
 * Fills two ordered tables at construction and answers look-ups by scanning them from the top. A
 * scene key leads through track_for() to a track name, and that name leads through file_of() to an
 * asset path; music_for() chains the two. The track name is the only link between the tables, so a
 * name must be spelled the same in both. The look-ups change nothing.
 */
#include "services/SceneReference.h"

#include <algorithm>

#include "story/Roster.h"
#include "story/SceneKeys.h"

namespace qm {

namespace {

// Every client's good or bad ending picture, as the rosters list the clients.
std::vector<std::string> client_endings(char variant) {
    std::vector<std::string> keys;
    for (const RosterClient& client : Roster::all_clients()) keys.push_back(scene_keys::ending_key(client.id, variant));
    return keys;
}

// The fixed scenes come first, then the 'a' ending of each client in the rosters, so a client
// added there needs no entry here.
std::vector<std::string> happy_keys() {
    std::vector<std::string> keys = {"customer3_end_s1_2",      "customer3_end_s1_3",      "customer3_end_s1_4",
                                     "customer3_end_s1_5",      "customer3_end_s2_1",      "customer3_end_s2_1$$$2",
                                     "customer3_end_s2_1$$$3",  "customer3_end_s2_1a_last", "customer3_end_s2_1b_last",
                                     "customer3_end_s1_1"};
    for (std::string& key : client_endings('a')) keys.push_back(std::move(key));
    return keys;
}

// Shared by the table entry and the test in track_for(), so that the two cannot drift apart.
constexpr const char* ENDINGS = "Endings";

}  // namespace

SceneReference::SceneReference() {
    sound_path = {
        {"BGM", {""}},
        {"BGM2", {""}},
        {"BGM3", {"week1_intro1", "week1_intro2", "week1_intro3", "week1_intro4", "week1_intro5"}},
        {"HAPPY", happy_keys()},
        {"ANGRY", client_endings('b')},
        {"MC_Outside", {"week1_end9"}},
        {"GoodEnding", {"week1_end1", "week1_end2", "week1_end3", "week1_end4"}},
        {"GoodEnding2", {"week1_end5", "week1_end6", "week1_end7", "week1_end8"}},
        // Every post-end scene, its later parts and its closing "_end"
        // alike: see track_for().
        {ENDINGS, {}},
        {"Bad_Ending_Mc",
         {"week1_badend1", "week1_badend2", "week1_badend3", "week1_badend4", "week1_badend5", "week1_badend6",
          "week1_badend7"}},
    };
    // HAPPY and GoodEnding play the same file, so a path does not lead back to a single track.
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

// Order decides: a post-end key that is also listed under a track above Endings gets that track,
// while one listed only below it, as under Bad_Ending_Mc, gets Endings.
std::optional<std::string> SceneReference::track_for(std::string_view scene_key) const {
    for (const auto& [track, keys] : sound_path) {
        if (std::find(keys.begin(), keys.end(), scene_key) != keys.end()) return track;
        if (track == ENDINGS && scene_keys::is_post_end(scene_key)) return track;
    }
    return std::nullopt;
}

std::optional<std::string> SceneReference::file_of(std::string_view track) const {
    for (const auto& [name, file] : bgm_path)
        if (name == track) return file;
    return std::nullopt;
}

// For example "week1_intro2" gives track "BGM3" and then "assets/audio/BGM/BGM3.mp3". A key
// without a track, or a track without a file, gives nothing.
std::optional<std::string> SceneReference::music_for(std::string_view scene_key) const {
    auto track = track_for(scene_key);
    return track ? file_of(*track) : std::nullopt;
}

}  // namespace qm
