#pragma once
// Plays story scenes full-screen, each in front of its own scene picture,
// with a fade from one to the next. Two uses, chosen by `portable`:
// - the screen game/SceneManager (portable false) plays a sequence handed
//   over through Globals — a week's intro, a client's ending, the week
//   ending, the post-end scenes, or one scene replayed from the gallery —
//   and then changes to the office, the completion screen or the gallery;
// - the node CutsceneManager inside the office (portable true) plays the
//   office's cutscenes over it and hands the closing outcome back through
//   story_update(false, key), or, when the cutscene has turned into a final
//   chain ("FINAL_END" or "_last" outcomes), saves and leaves for a fresh
//   office itself.
// Nodes: Black, Scene (holds the picture on show), StoryPlayer (story mode,
// every line in HUD/DIALOGUEMAIN), SceneTransitioner, Skip, EndScene.
#include <string>

#include "platform/controls/Control.h"
#include "platform/files/Value.h"

namespace qm {

class Button;
class ColorRect;
class PauseMenu;
class SceneTransitioner;
class StoryPlayer;
class scene_script;

class SceneManager : public Control {
public:
    static constexpr const char* SCENE_ID = "game/SceneManager";
    static constexpr const char* PLACEHOLDER = "_placeholder";
    static constexpr const char* PICTURES = "scenes/";
    static constexpr const char* DEFAULT_SCENE = "monster1_end_a_1";
    static constexpr const char* SKIP_TEXT = "SKIP";
    static constexpr const char* GALLERY_TEXT = "Gallery";
    // Top right, where every composition keeps its corner free for it.
    static constexpr Rect2 SKIP_RECT{1704, 36, 180, 56};

    explicit SceneManager(bool portable = false, std::string name = "SceneManager");
    ~SceneManager() override;

    // --- fields ---
    bool portable = false;
    std::string scene = DEFAULT_SCENE;
    scene_script* active_scene = nullptr;
    Value temp_scene;
    bool cutscene_active = false;
    bool _final = false;

    StoryPlayer* STORYPLAYER = nullptr;
    SceneTransitioner* TRANSITIONER = nullptr;
    Button* SKIP = nullptr;
    Button* ENDSCENE = nullptr;
    Control* SCENE = nullptr;
    ColorRect* BLACK = nullptr;
    // The stand-alone screen's pause menu; the office holds its own.
    PauseMenu* PAUSE = nullptr;

    // The picture key of a scene key: cut at the first "$$$" that does not
    // open the key, every cutscene prefix "%%_" removed.
    static std::string picture_key(const std::string& scene_key);
    // The scene id of the picture shown for a scene key: scenes/<picture key>
    // when that picture exists, else the placeholder.
    static std::string picture_scene_id(const std::string& scene_key);

    // --- operations ---
    void start_cutscene(const std::string& key);
    void end_cutscene(const std::string& key);
    void start_scene(const std::string& key);
    void play_scene(const std::string& key);
    void end_scene(const std::string& key);
    void scene_ended(scene_script* picture);
    void scene_concluded();
    void transition_start(const std::string& key);

    // Handlers.
    void _on_StoryPlayer_story_done(const std::string& outcome);
    void _on_SceneTransitioner_trans_play(const std::string& key);
    void _on_SceneTransitioner_trans_state(bool state);
    void _on_Skip_pressed();
    void _on_EndScene_pressed();

    // Sent with true and the cutscene's key (prefix removed) when a cutscene
    // opens, with false and the end key when it closes.
    Signal<bool, const std::string&> story_update;

protected:
    void _ready() override;
    // Esc or Start holds the scene under the pause menu; in a gallery
    // replay, which has no night to hold, Esc does what its button does,
    // and so in the office's cutscene player (Skip on a final chain).
    void _unhandled_input(InputEvent& event) override;

private:
    bool standalone_or_final() const { return !portable || _final; }
    // The post-end list of Globals, when one is handed over (empty or not).
    bool post_end_sequence() const;
    // The goals record of the current week in the save data, or null.
    Value week_record() const;
    void set_week_flag(const char* flag);
    void change_screen(const std::string& scene_id);
    void retire_picture();
    void play_click();

    // A change of screen has been asked for: the sequence is over, and a
    // second Skip must not save and change again.
    bool leaving_ = false;
};

}  // namespace qm
