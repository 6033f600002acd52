#pragma once
// The music table: which background track each story scene starts. A track
// name maps to the scene keys that start it (`sound_path`) and to the file it
// plays (`bgm_path`), both kept in the order the tracks are listed. The story
// player asks it for the track of every scene that starts; a scene listed
// nowhere leaves the music as it is. A plain table, cheap to make, built
// afresh for each look-up.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qm {

class SceneReference {
public:
    using TrackScenes = std::vector<std::pair<std::string, std::vector<std::string>>>;
    using TrackFiles = std::vector<std::pair<std::string, std::string>>;

    SceneReference();

    TrackScenes sound_path;
    TrackFiles bgm_path;

    // The first track, in table order, whose list holds the key exactly; the
    // Endings track answers for every post-end key by its shape.
    std::optional<std::string> track_for(std::string_view scene_key) const;
    // The asset path of a track.
    std::optional<std::string> file_of(std::string_view track) const;
    // The asset path of the track that the key starts, if any.
    std::optional<std::string> music_for(std::string_view scene_key) const;
};

}  // namespace qm
