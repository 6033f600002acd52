/*
 * Runs a chain of story scenes from a checked table and then hands the player back to the menu
 * screen. _ready loads the table first; start_scene then puts up a picture and starts the text of
 * the same key, and each outcome of the story player either names the next scene or ends the
 * chain. Once done_ is set, a click or next may leave, while leaving_ keeps the change of screen
 * from being asked for twice.
 */
#include "game/MainIntro.h"

#include <cstdio>
#include <memory>

#include "diagnostics/Debug.h"
#include "engine/ContentParser.h"
#include "story/SceneKeys.h"
#include "engine/StoryHUD.h"
#include "engine/StoryLook.h"
#include "engine/StoryManager.h"
#include "engine/StoryPlayer.h"
#include "engine/StoryChecker.h"
#include "story/StoryFileParser.h"
#include "engine/DialogueBox.h"
#include "story/StoryTable.h"
#include "services/Globals.h"
#include "game/SceneManager.h"
#include "platform/controls/Button.h"
#include "platform/controls/ColorRect.h"
#include "platform/controls/Label.h"
#include "platform/draw/Renderer.h"
#include "platform/files/Resources.h"
#include "platform/input/InputMap.h"
#include "platform/scene/SceneRegistry.h"
#include "platform/scene/SceneTree.h"
#include "scenes/scene_script.h"
#include "services/Sound.h"
#include "ui/WayBack.h"

namespace qm {

MainIntro::MainIntro() : Control("MainIntro") {
    const Rect2 canvas(0, 0, Renderer::CANVAS_WIDTH, Renderer::CANVAS_HEIGHT);
    set_rect(canvas);
    set_mouse_filter(MouseFilter::Ignore);
    add<ColorRect>("Background", Color(0.043, 0.063, 0.125))->set_rect(canvas);
    SCENE = add<Control>("Scene");
    SCENE->set_rect(canvas);
    SCENE->set_mouse_filter(MouseFilter::Ignore);
    STORYPLAYER = add<StoryPlayer>();
    STORYPLAYER->story_done.connect(this, [this](const std::string& o) { _on_StoryPlayer_story_done(o); });

    CONTINUE = add<Label>("Continue", "Press to continue");
    CONTINUE->set_rect(Rect2(0, 1000, Renderer::CANVAS_WIDTH, 50));
    CONTINUE->set_align(HAlign::Center);
    CONTINUE->set_font_size(30);
    CONTINUE->set_font_color(Color(1.0, 0.851, 0.541));
    CONTINUE->set_shadow_color({0, 0, 0, 0.7});
    CONTINUE->hide();

    // Where the scene manager keeps its own Skip, so both read alike.
    SKIP = add<Button>("Skip", SceneManager::SKIP_TEXT);
    SKIP->set_look(story_look::nav_button());
    SKIP->set_rect(SceneManager::SKIP_RECT);
    SKIP->set_focus_mode(FocusMode::None);
    SKIP->pressed.connect(this, [this] { _on_Skip_pressed(); });
}

bool MainIntro::load_prologue() {
    // A story_dir that is set holds the table directly; only the resource directory has a story
    // folder in between.
    std::filesystem::path file = STORYPLAYER->story_dir.empty() ? Resources::dir() / "story" / TABLE
                                                                 : STORYPLAYER->story_dir / TABLE;
    StoryFileParser::ParseResult result = StoryFileParser::load_file(file);
    std::vector<StoryError> gaps;
    if (result.ok()) {
        // The checks read *result.table, so they run only after a successful parse. Reference gaps
        // go in ahead of prologue gaps, and the message below names just the first of them.
        gaps = StoryChecker::check_references(*result.table);
        std::vector<StoryError> more = StoryChecker::check_prologue(*result.table);
        gaps.insert(gaps.end(), more.begin(), more.end());
    }
    if (!result.ok() || !gaps.empty()) {
        // A table that would stall is not played: the screen offers its way
        // out at once instead of an empty box.
        std::string message = "The prologue cannot be played: " +
                              (result.ok() ? gaps.front().to_string() : result.error.to_string()) +
                              ". Fix the story file (quillmoor --check-story lists every problem).";
        dwarn(message);
        return false;
    }
    // This moves the table out of result, so result.table must not be read afterwards.
    STORYPLAYER->use_story(std::make_shared<const StoryTable>(std::move(*result.table)));
    return true;
}

void MainIntro::_ready() {
    STORYPLAYER->STORYMANAGER->story_mode = true;
    if (!load_prologue()) {
        // Nothing to play: the prologue is over before it began.
        done_ = true;
        CONTINUE->show();
        return;
    }
    start_scene(scene);
}

// Runs once for each scene of the chain. The parser is given the HUD's main dialogue node before
// new_scene hands the key to the story player.
void MainIntro::start_scene(const std::string& key) {
    play_scene(key);
    StoryManager* manager = STORYPLAYER->STORYMANAGER;
    manager->PARSER->set_cnode(manager->HUD->DIALOGUEMAIN);
    STORYPLAYER->new_scene(key);
}

// Swaps the picture. One that is missing or of another type does not stop the chain: the function
// returns early and the text plays on over Background.
void MainIntro::play_scene(const std::string& key) {
    for (std::size_t i = 0; i < SCENE->child_count(); ++i) {
        Node* old = SCENE->child(i);
        // queue_free deletes later, so a picture from an earlier swap can still be listed;
        // skipping it avoids a second renaming.
        if (old->is_queued_for_deletion()) continue;
        old->set_name(old->name() + "@leaving");
        old->queue_free();
    }
    std::unique_ptr<Node> built = SceneRegistry::instance().instantiate("scenes/" + key);
    auto* picture = dynamic_cast<scene_script*>(built.get());
    if (!picture) {
        dprint("The prologue picture scenes/" + key + " is missing; the scene plays over the night backdrop.");
        return;
    }
    // built and picture name the same object, so built must let go before owned takes it, or it
    // would be deleted twice.
    built.release();
    std::unique_ptr<scene_script> owned(picture);
    picture->scene_done.connect(this, [this](scene_script* p) { scene_ended(p); });
    SCENE->add_child(std::move(owned));
}

// The end of a picture does not move the chain on; only story_done does.
void MainIntro::scene_ended(scene_script*) {}

void MainIntro::_on_StoryPlayer_story_done(const std::string& outcome) {
    if (scene_keys::is_intro_done(outcome)) {
        done_ = true;
        if (tree()) done_frame_ = tree()->frame_count();
        CONTINUE->show();
        return;
    }
    // Any outcome that is not an end marker serves as the next key: "main_intro2" would load
    // scenes/main_intro2 and start that scene's text.
    start_scene(outcome);
}

void MainIntro::_on_Skip_pressed() {
    if (!leaving_) leave();
}

void MainIntro::_unhandled_input(InputEvent& event) {
    // Tried before the done_ test, so the way back works while scenes are still playing.
    if (press_way_back(event, SKIP)) return;
    if (!done_ || leaving_) return;
    // The press that ended the last line is not also the one that leaves.
    if (tree() && tree()->frame_count() == done_frame_) return;
    bool click = event.is_left_click() && event.pressed;
    if (!click && !InputMap::instance().is_action_pressed(event, "next")) return;
    event.handled = true;
    leave();
}

void MainIntro::leave() {
    // Nothing lowers this flag again, so presses that arrive during the change of screen are
    // ignored.
    leaving_ = true;
    if (Sound* sound = Sound::get()) sound->play_click();
    Globals::leave_for(*this, "game/Menu");
}

}  // namespace qm
