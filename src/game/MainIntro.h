#pragma once
// The prologue (game/MainIntro), offered by the main menu: a short chain of
// story scenes from "main_intro1", each in front of its own picture, with no
// fade between them, until an outcome ending in "_INTRO_DONE" leaves the last
// picture on screen. Then a press of next, or a click, leads to the main
// menu; Skip (or Esc) leads there at any time. The chain lives in a story
// table of its own, data/story/MainIntro.txt, loaded when the screen starts.
// Nodes: Scene (the picture holder), StoryPlayer (story mode), Skip,
// Continue (the hint shown once the prologue is over).
#include <cstdint>
#include <string>

#include "platform/controls/Control.h"

namespace qm {

class Button;
class Label;
class StoryPlayer;
class scene_script;

class MainIntro : public Control {
public:
    static constexpr const char* SCENE_ID = "game/MainIntro";
    static constexpr const char* TABLE = "MainIntro.txt";

    MainIntro();

    std::string scene = "main_intro1";
    StoryPlayer* STORYPLAYER = nullptr;
    Control* SCENE = nullptr;
    Label* CONTINUE = nullptr;
    Button* SKIP = nullptr;

    // Loads the prologue's own table into the story player; false when it
    // cannot be read.
    bool load_prologue();
    void start_scene(const std::string& key);
    void play_scene(const std::string& key);
    void scene_ended(scene_script* picture);
    void _on_StoryPlayer_story_done(const std::string& outcome);
    void _on_Skip_pressed();
    bool done() const { return done_; }

protected:
    void _ready() override;
    void _unhandled_input(InputEvent& event) override;

private:
    void leave();
    bool done_ = false;
    bool leaving_ = false;
    std::uint64_t done_frame_ = ~std::uint64_t{0};
};

}  // namespace qm
