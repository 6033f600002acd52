/*
 * Runs story scenes one after another: each key goes through a fade, then starts its text in the
 * story player and its picture under SCENE, and the outcome the story reports picks the next key.
 * A key that ends the stage takes the picture down instead and tells listeners through
 * story_update. The same class serves as a stand-alone screen and, when portable, as a player
 * embedded in the office that waits for start_cutscene. Once a screen change is asked for,
 * leaving_ stays set and late signals from the fade, the story and the pictures are ignored.
 */
#include "game/SceneManager.h"

#include <cstdio>

#include "diagnostics/Debug.h"
#include "engine/ContentManager.h"
#include "engine/ContentParser.h"
#include "engine/DialogueBox.h"
#include "story/SceneKeys.h"
#include "engine/StoryHUD.h"
#include "engine/StoryLook.h"
#include "engine/StoryManager.h"
#include "engine/StoryPlayer.h"
#include "services/Globals.h"
#include "game/PauseMenu.h"
#include "platform/input/InputEvent.h"
#include "game/PlayAchievements.h"
#include "game/SceneTransitioner.h"
#include "platform/controls/Button.h"
#include "platform/controls/ColorRect.h"
#include "platform/controls/Label.h"
#include "platform/draw/Renderer.h"
#include "platform/scene/SceneRegistry.h"
#include "platform/scene/SceneTree.h"
#include "scenes/ScenePictures.h"
#include "scenes/scene_script.h"
#include "services/Save.h"
#include "services/Sound.h"
#include "ui/WayBack.h"

namespace qm {

namespace {

// The two answers of customer3's last choice show the picture they were
// chosen on again, from its start, with no fade between.
constexpr const char* NO_FADE_KEYS[] = {"customer3_end_s2_1$$$2", "customer3_end_s2_1$$$3"};

constexpr Rect2 ENDSCENE_RECT{660, 60, 600, 72};

int current_week() { return Globals::week_in_play("the scene manager"); }

}  // namespace

SceneManager::SceneManager(bool portable_, std::string name) : Control(std::move(name)), portable(portable_) {
    const Rect2 canvas(0, 0, Renderer::CANVAS_WIDTH, Renderer::CANVAS_HEIGHT);
    set_rect(canvas);
    // Embedded in the office, an idle scene manager must not take its clicks.
    set_mouse_filter(MouseFilter::Ignore);

    // Behind the picture: what shows through while the screen changes.
    BLACK = add<ColorRect>("Black", Color(0.043, 0.063, 0.125));
    BLACK->set_rect(canvas);
    BLACK->set_mouse_filter(MouseFilter::Ignore);
    BLACK->hide();

    SCENE = add<Control>("Scene");
    SCENE->set_rect(canvas);
    SCENE->set_mouse_filter(MouseFilter::Ignore);

    STORYPLAYER = add<StoryPlayer>();
    TRANSITIONER = add<SceneTransitioner>();

    SKIP = add<Button>("Skip", SKIP_TEXT);
    SKIP->set_look(story_look::nav_button());
    SKIP->set_rect(SKIP_RECT);
    SKIP->set_focus_mode(FocusMode::None);

    ENDSCENE = add<Button>("EndScene", "Not saved. Try again");
    ENDSCENE->set_look(story_look::nav_button());
    ENDSCENE->set_rect(ENDSCENE_RECT);
    ENDSCENE->hide();

    // An embedded player has no pause menu of its own, so PAUSE has to be tested before use, as
    // _unhandled_input does.
    if (!portable) PAUSE = add<PauseMenu>();

    STORYPLAYER->story_done.connect(this, [this](const std::string& o) { _on_StoryPlayer_story_done(o); });
    TRANSITIONER->trans_play.connect(this, [this](const std::string& k) { _on_SceneTransitioner_trans_play(k); });
    TRANSITIONER->trans_state.connect(this, [this](bool s) { _on_SceneTransitioner_trans_state(s); });
    SKIP->pressed.connect(this, [this] { _on_Skip_pressed(); });
    ENDSCENE->pressed.connect(this, [this] { _on_EndScene_pressed(); });
}

SceneManager::~SceneManager() = default;

// --- pictures ---

std::string SceneManager::picture_key(const std::string& scene_key) { return picture_key_of(scene_key); }

std::string SceneManager::picture_scene_id(const std::string& scene_key) {
    std::string id = PICTURES + picture_key(scene_key);
    Save* save = Save::get();
    // Save is asked first and the registry only when there is no Save; an unknown picture becomes
    // the placeholder's id, whose own existence is not checked until play_scene builds it.
    bool exists = save ? save->path_exists(id) : SceneRegistry::instance().exists(id);
    return exists ? id : std::string(PICTURES) + PLACEHOLDER;
}

// --- start ---

void SceneManager::_unhandled_input(InputEvent& event) {
    const Globals* globals = Globals::get();
    // With no pause menu, or in a gallery replay, the event goes to press_way_back together with
    // Skip instead of opening a menu.
    if (!PAUSE || (globals && globals->gallery_mode)) {
        press_way_back(event, SKIP);
        return;
    }
    if (!PauseMenu::is_toggle(event)) return;
    // Marked handled before opening because the menu, once showing, answers the same key by
    // closing.
    event.handled = true;
    PAUSE->open();
}

void SceneManager::_ready() {
    SKIP->set_text(SKIP_TEXT);
    STORYPLAYER->STORYMANAGER->story_mode = true;
    ENDSCENE->hide();
    Globals* globals = Globals::get();
    const int week = current_week();

    // The embedded player only loads the week's story here; its fade and Skip stay hidden and no
    // scene starts until start_cutscene is called.
    if (portable) {
        STORYPLAYER->load_story(week);
        TRANSITIONER->hide();
        SKIP->hide();
        return;
    }

    // Gallery mode is the stand-alone screen's: the office's cutscene player
    // never replays a gallery scene over the office.
    if (globals && globals->gallery_mode) {
        start_cutscene(globals->current_scene.is_string() ? globals->current_scene.as_string() : scene);
        SKIP->set_text(GALLERY_TEXT);
    }

    STORYPLAYER->load_story(week);
    TRANSITIONER->show();
    // The first scene is chosen by rank: the head of a waiting post-end list, else the scene named
    // in temp_scene, else this object's own scene.
    std::string first = scene;
    if (globals && globals->temp_scene.is_string()) first = globals->temp_scene.as_string();
    if (globals && globals->temp_post_end_scenes.is_array() && !globals->temp_post_end_scenes.empty()) {
        Value list = globals->temp_post_end_scenes;
        first = list.at(0).is_string() ? list.at(0).as_string() : first;
        list.erase_at(0);
    }
    // In gallery mode the fade asked for above is under way and this request
    // is dropped: only the gallery's scene plays.
    start_scene(first);
    if (globals) {
        // Kept in the member before the global is cleared: end_scene and Skip later need the key
        // the sequence began with, while the next screen must not start from it again.
        temp_scene = globals->temp_scene;
        globals->temp_scene = Value();
    }
}

// --- scenes and fades ---

void SceneManager::start_scene(const std::string& key) {
    if (_final) SKIP->show();
    StoryManager* manager = STORYPLAYER->STORYMANAGER;
    // Done ahead of both routes below, so the parser's node is reset whether the scene fades in or
    // not.
    manager->PARSER->set_cnode(manager->HUD->DIALOGUEMAIN);
    for (const char* no_fade : NO_FADE_KEYS) {
        if (key == no_fade) {
            // Calls the fade's own handler directly, so a key such as "customer3_end_s2_1$$$2"
            // gets the same treatment as any other, only at once and without the transitioner.
            _on_SceneTransitioner_trans_play(key);
            return;
        }
    }
    transition_start(key);
}

void SceneManager::transition_start(const std::string& key) { TRANSITIONER->transition_start(key); }

void SceneManager::_on_SceneTransitioner_trans_play(const std::string& key) {
    if (leaving_) return;
    if (scene_keys::ends_stage(key)) {
        // end_cutscene emits story_update, and a listener may destroy this manager; the token,
        // taken beforehand, tells whether members can still be touched afterwards.
        auto alive = lifetime_token();
        end_cutscene(key);
        if (alive.expired()) return;
        Globals* globals = Globals::get();
        if (!portable && globals && globals->gallery_mode) change_screen("ui/gallery");
        return;
    }
    STORYPLAYER->new_scene(key);
    play_scene(key);
    PlayAchievements::scene_started(key);
}

void SceneManager::_on_SceneTransitioner_trans_state(bool state) { BLACK->set_visible(state); }

void SceneManager::play_scene(const std::string& key) {
    // The old picture is retired before the new one is built, which frees its name and leaves
    // active_scene null until the new picture is in the tree.
    if (active_scene) retire_picture();
    std::string id = picture_scene_id(key);
    std::string error;
    std::unique_ptr<Node> built = SceneRegistry::instance().instantiate(id, &error);
    std::unique_ptr<scene_script> picture;
    if (auto* as_picture = dynamic_cast<scene_script*>(built.get())) {
        // Ownership moves over only after the cast succeeds; a node of another type stays with
        // built and is destroyed with it.
        built.release();
        picture.reset(as_picture);
    } else {
        // Without even the placeholder the scene still plays, over a bare
        // picture that names its key.
        dprint("The picture " + id + " for the scene \"" + key + "\" could not be built" +
               (error.empty() ? std::string(" as a scene picture") : ": " + error) +
               ". Add data/scenes/_placeholder.svg or register the scenes/ family.");
        picture = std::make_unique<scene_script>(picture_key(key));
        auto* label = picture->add<Label>("Label");
        label->set_rect(Rect2(0, 420, Renderer::CANVAS_WIDTH, 120));
        label->set_align(HAlign::Center);
        label->set_font_size(48);
    }
    // Connected before add_child, since the move empties the local pointer and the picture then
    // belongs to SCENE.
    picture->scene_done.connect(this, [this](scene_script* p) { scene_ended(p); });
    active_scene = static_cast<scene_script*>(SCENE->add_child(std::move(picture)));
}

// --- cutscenes ---

void SceneManager::start_cutscene(const std::string& key) {
    cutscene_active = true;
    // Everything after this works with the bare key, including listeners of story_update, so they
    // must compare against the key without its cutscene mark.
    std::string bare = scene_keys::without_cutscene(key);
    TRANSITIONER->show();
    ENDSCENE->hide();
    start_scene(bare);
    story_update.emit(true, bare);
}

void SceneManager::end_cutscene(const std::string& key) {
    TRANSITIONER->hide();
    // Cleared before the signal, so a listener that starts another cutscene from within it keeps
    // its flag set.
    cutscene_active = false;
    auto alive = lifetime_token();
    story_update.emit(false, key);
    if (alive.expired()) return;
    if (active_scene) retire_picture();
}

void SceneManager::retire_picture() {
    // The leaving picture stays in the tree until the end of the frame; it
    // gives up its name at once, so the next picture is found by its key
    // (Scene/<key>) rather than by a numbered name.
    active_scene->set_name(active_scene->name() + "@leaving");
    active_scene->queue_free();
    // The node lives on until the frame ends, but the pointer is dropped now; scene_ended reads a
    // null here as no picture having followed.
    active_scene = nullptr;
}

// --- the end of scenes and sequences ---

void SceneManager::_on_StoryPlayer_story_done(const std::string& story_outcome) {
    // Once the sequence has concluded, nothing more starts while the screen
    // fades away: a skipped scene must not count as seen.
    if (leaving_) return;
    // Judged on the outcome as the story reported it, before get_special_endings can put another
    // in its place. It can only become true in an embedded player.
    _final = portable && (scene_keys::is_final_end(story_outcome) || scene_keys::is_last_picture(story_outcome));
    std::string outcome = story_outcome;
    if (Globals* globals = Globals::get()) outcome = globals->get_special_endings(outcome);
    if (!standalone_or_final()) {
        start_scene(outcome);
        return;
    }
    Globals* globals = Globals::get();
    // Waiting post-end scenes come before the normal end: an outcome that ends the stage is
    // swapped for the next key in the list, and end_scene is reached only when this branch does
    // not apply.
    if (globals && globals->temp_post_end_scenes.is_array() && !globals->temp_post_end_scenes.empty() &&
        scene_keys::ends_stage(outcome)) {
        Value list = globals->temp_post_end_scenes;
        std::string next = list.at(0).is_string() ? list.at(0).as_string() : outcome;
        list.erase_at(0);
        start_scene(next);
    } else if (scene_keys::is_final_end(outcome)) {
        end_scene(outcome);
    } else {
        start_scene(outcome);
    }
}

void SceneManager::end_scene(const std::string& key) {
    if (!standalone_or_final() || leaving_) return;
    // Achievements and week flags come before scene_concluded because that is where the slot is
    // written; moved after it, they would miss this save.
    PlayAchievements::sequence_concluded(temp_scene.is_string() ? temp_scene.as_string() : std::string(), key);
    if (scene_keys::marks_week_intro(key, current_week())) set_week_flag("intro");
    Globals* globals = Globals::get();
    // With no completion index set the player returns to the office and the week's "end" flag is
    // not considered; the intro flag above is handled in both cases.
    if (!globals || globals->temp_comp_index.is_null()) {
        scene_concluded();
        change_screen("game/Game");
        return;
    }
    if (scene_keys::marks_week_end(key, current_week())) set_week_flag("end");
    scene_concluded();
    change_screen("ui/CompletionIndex");
}

void SceneManager::scene_ended(scene_script* picture) {
    // Only the picture closed by the last end key ends a post-end sequence;
    // one replaced by the next scene's picture leaves while another is on
    // show, and one taken down with the screen leaves after the change.
    if (leaving_ || !post_end_sequence() || active_scene || !picture) return;
    set_week_flag("end");
    if (Globals* globals = Globals::get()) globals->temp_post_end_scenes = Value();
    change_screen("game/Game");
}

void SceneManager::scene_concluded() {
    Save* save = Save::get();
    // A missing Save counts as a failed save, so the retry button appears in that case as well.
    bool saved = save && save->save_game();
    if (!saved) {
        dprint("The slot could not be saved at the end of the sequence; EndScene offers another try.");
        ENDSCENE->show();
    }
}

// --- buttons ---

void SceneManager::_on_Skip_pressed() {
    if (leaving_) return;
    play_click();
    Globals* globals = Globals::get();
    if (!portable && globals && globals->gallery_mode) {
        change_screen("ui/gallery");
    } else if (post_end_sequence()) {
        set_week_flag("end");
        // globals needs no test here, because post_end_sequence is true only when it exists.
        globals->temp_post_end_scenes = Value();
        change_screen("game/Game");
    } else if (_final) {
        STORYPLAYER->STORYMANAGER->CONTENT->report_content_done();
    } else {
        // Passing the first key as the outcome marks a skipped chain: with temp_scene
        // "week1_end1", end_scene reports that key as both first and last, which reaches "youwin".
        end_scene(temp_scene.is_string() ? temp_scene.as_string() : scene);
    }
}

void SceneManager::_on_EndScene_pressed() {
    play_click();
    scene_concluded();
    if (!standalone_or_final()) return;
    leaving_ = true;
    if (SceneTree* t = tree(); t && !t->change_scene("game/Game"))
        dwarn(t->last_error());
}

// --- helpers ---

bool SceneManager::post_end_sequence() const {
    Globals* globals = Globals::get();
    // An array that has run empty still counts as a post-end sequence; only replacing it with a
    // null Value, as Skip and scene_ended do, finishes it.
    return !portable && globals && globals->temp_post_end_scenes.is_array();
}

Value SceneManager::week_record() const {
    Save* save = Save::get();
    if (!save) return Value();
    const Value* progress = save->data.find("progress");
    const Value* goals = progress ? progress->find("goals") : nullptr;
    const Value* record = goals ? goals->find(current_week()) : nullptr;
    // Any missing level, or a record that is not a dictionary, comes back as a null Value, so
    // callers need the single is_dict test.
    return record && record->is_dict() ? *record : Value();
}

void SceneManager::set_week_flag(const char* flag) {
    Value record = week_record();
    if (!record.is_dict()) {
        dprint(std::string("The week's ") + flag + " flag was not set: the save data holds no goals for week " +
               std::to_string(current_week()) + ". Start or load a slot first.");
        return;
    }
    record.set(flag, true);
}

void SceneManager::change_screen(const std::string& scene_id) {
    // Set before the change is requested, so that a signal arriving while the screen fades already
    // meets the guards in the handlers.
    leaving_ = true;
    Globals::leave_for(*this, scene_id);
}

void SceneManager::play_click() {
    if (Sound* sound = Sound::get()) sound->play_click();
}

}  // namespace qm
