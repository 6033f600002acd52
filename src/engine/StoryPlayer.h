#pragma once
// The node through which every screen plays story scenes: it loads a week's
// story table, starts scenes by key, turns the "next" and "prev" input actions
// into NEXT and PREV, plays each scene's background music from the music table
// and reports the end of every scene with its final outcome (story_done),
// after the special-endings lookup. The office, the scene manager and the
// intro players each hold one, named StoryPlayer.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/scene/Node.h"
#include "platform/base/Signal.h"

namespace qm {

class AudioPlayer;
class StoryManager;
class StoryTable;

class StoryPlayer : public Node {
public:
    StoryPlayer();

    std::string current_arc = "sofia";
    // Asset path of the track BGmusic plays.
    std::optional<std::string> active_music;
    // Where the story files are read from; empty means the game's data/story.
    std::filesystem::path story_dir;

    StoryManager* STORYMANAGER = nullptr;
    AudioPlayer* BGmusic = nullptr;

    // Loads the story table of a week (1 to 3). False, with a developer
    // message and a line on standard error, when it cannot be read.
    bool load_story(int week = 1);
    // Uses a table made elsewhere (a test's fixture) as load_story would.
    void use_story(std::shared_ptr<const StoryTable> table);
    void new_scene(const std::string& scene_key);

    Signal<const std::string&> story_start;
    Signal<const std::string&> story_done;

    void _on_StoryManager_scene_started(const std::string& scene_key);
    void _on_StoryManager_scene_ended(const std::string& outcome);

protected:
    void _unhandled_input(InputEvent& event) override;
};

}  // namespace qm
