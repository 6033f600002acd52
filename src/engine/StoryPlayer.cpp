#include "engine/StoryPlayer.h"

#include <iostream>

#include "diagnostics/Debug.h"
#include "engine/ContentManager.h"
#include "engine/ContentParser.h"
#include "engine/DialogueBox.h"
#include "engine/OutcomeManager.h"
#include "engine/StoryHUD.h"
#include "engine/StoryManager.h"
#include "engine/StoryReader.h"
#include "story/StoryTable.h"
#include "services/Globals.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/input/InputMap.h"
#include "platform/files/Resources.h"
#include "platform/scene/SceneTree.h"
#include "services/SceneReference.h"

namespace qm {

StoryPlayer::StoryPlayer() : Node("StoryPlayer") {
    STORYMANAGER = add<StoryManager>();
    BGmusic = add<AudioPlayer>("BGmusic");
    BGmusic->set_bus("background");
    // The scene's music streams as it plays: decoding it whole cost the
    // first frame tens of milliseconds and megabytes.
    BGmusic->set_streamed(true);
    BGmusic->set_loop(true);

    STORYMANAGER->scene_started.connect(this, [this](const std::string& key) { _on_StoryManager_scene_started(key); });
    STORYMANAGER->scene_ended.connect(
        this, [this](const std::string& outcome, const std::optional<std::string>&, const std::string&) {
            _on_StoryManager_scene_ended(outcome);
        });
}

bool StoryPlayer::load_story(int week) {
    std::filesystem::path dir = story_dir.empty() ? Resources::dir() / "story" : story_dir;
    std::string error;
    auto table = StoryTable::load_week(dir, week, &error);
    if (!table) {
        std::string message = "The story of week " + std::to_string(week) + " cannot be loaded: " + error +
                              ". Fix the story file (quillmoor --check-story lists every problem).";
        dwarn(message);
        return false;
    }
    use_story(std::move(table));
    return true;
}

void StoryPlayer::use_story(std::shared_ptr<const StoryTable> table) {
    if (!table) return;
    if (Globals* globals = Globals::get()) {
        // Every load appends: the list only answers whether a key is known.
        if (current_arc == StoryReader::ARC)
            for (const StoryEntry& entry : table->entries())
                globals->story_keys.push_back(StoryTable::scene_key_of(entry.key));
    }
    STORYMANAGER->READER->story = std::move(table);
    STORYMANAGER->PARSER->set_cnode(STORYMANAGER->HUD->DIALOGUEMAIN);
}

void StoryPlayer::new_scene(const std::string& scene_key) {
    STORYMANAGER->initialize(current_arc, scene_key);
    dprint(scene_key);
}

void StoryPlayer::_on_StoryManager_scene_started(const std::string& scene_key) {
    auto alive = lifetime_token();
    story_start.emit(scene_key);
    if (alive.expired()) return;
    // A track that already plays goes on; a scene of no track changes nothing.
    auto music = SceneReference().music_for(scene_key);
    if (!music || music == active_music) return;
    BGmusic->set_stream(*music);
    BGmusic->play();
    active_music = *music;
}

void StoryPlayer::_on_StoryManager_scene_ended(const std::string& outcome) {
    std::string final_outcome = STORYMANAGER->OUTCOME->get_final_outcome(outcome);
    STORYMANAGER->hide_dialogues();
    story_done.emit(final_outcome);
}

void StoryPlayer::_unhandled_input(InputEvent& event) {
    // The event is left for others: a screen may hold a second story player
    // (the office's cutscene player), and the idle one simply ignores it.
    const InputMap& map = InputMap::instance();
    if (map.is_action_pressed(event, "next")) STORYMANAGER->_on_NEXT_pressed();
    else if (map.is_action_pressed(event, "prev")) STORYMANAGER->_on_PREV_pressed();
    if (map.is_action_pressed(event, "refresh")) {
        event.handled = true;
        if (SceneTree* t = tree()) t->reload_current_scene();
    }
}

}  // namespace qm
