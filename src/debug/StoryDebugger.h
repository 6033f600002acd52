#pragma once
// The story runner (developer screen debug/StoryDebugger): plays every scene
// of the week-1 story table one after another, unattended and at twenty
// times normal speed, by pressing NEXT on its own story manager once a tick.
// A scene that ends in an outcome, in choices or in nothing at all lets the
// next one start at the following tick; no choice is ever clicked. Leaving
// the screen puts the time scale back as it was.
#include <deque>
#include <filesystem>
#include <string>

#include "platform/controls/Control.h"

namespace qm {

class Label;
class StoryManager;
class Timer;

class StoryDebugger : public Control {
public:
    StoryDebugger();

    double test_speed = 20.0;
    std::string test_class;
    std::deque<std::string> test_queue;
    bool scene_active = false;
    // Where Story1.txt is read from; empty means the game's data/story.
    std::filesystem::path story_dir;

    StoryManager* STORYMANAGER = nullptr;
    Timer* TIMER = nullptr;

    // Scenes started so far, and scenes queued at the start.
    int scenes_played() const { return played_; }
    int scenes_queued() const { return queued_; }

    void _on_Timer_timeout();

protected:
    void _ready() override;
    void _exit_tree() override;

private:
    void end_current_scene();
    void show_status();

    Label* STATUS = nullptr;
    double previous_time_scale_ = 1.0;
    bool scale_set_ = false;
    int played_ = 0;
    int queued_ = 0;
};

}  // namespace qm
