#include "engine/StoryManager.h"

#include <iostream>

#include "diagnostics/Debug.h"
#include "engine/Choice.h"
#include "engine/ContentManager.h"
#include "engine/DialogueBox.h"
#include "engine/NAME_changer.h"
#include "engine/OutcomeManager.h"
#include "story/SceneKeys.h"
#include "engine/ReadingAids.h"
#include "engine/StoryHUD.h"
#include "engine/StoryReader.h"
#include "services/Globals.h"
#include "platform/controls/Button.h"
#include "platform/scene/SceneTree.h"
#include "services/Save.h"
#include "services/Sound.h"

namespace qm {

namespace {

constexpr const char* FROM_CONTENT_DONE = "_on_ContentManager_content_done()";
constexpr const char* FROM_NEXT = "_on_NEXT_pressed()";
constexpr const char* FROM_CHOICE = "_on_Choice_clicked";

constexpr const char* PLAYER_TAG = "PLAYER";
constexpr const char* VOID_TAG = "VOID";
constexpr const char* CLIENT_NAME = "CLIENT";

// The speaker's display name from the table of Globals; the game's own
// start values when there is no game-wide state.
std::optional<std::string> display_name(const std::string& tag) {
    if (Globals* globals = Globals::get()) {
        if (const Value* name = globals->names.find(tag); name && name->is_string()) return name->as_string();
        return std::nullopt;
    }
    if (tag == "PLAYER") return std::string("YOU");
    if (tag == "GRANDMOTHER") return std::string("GRANDMOTHER");
    return std::nullopt;
}

bool is_client_tag(const std::string& tag) { return scene_keys::is_client_name(tag); }

std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace

StoryManager::StoryManager() : Node("StoryManager") {
    READER = add<StoryReader>();
    CONTENT = add<ContentManager>();
    PARSER = CONTENT->parser();
    OUTCOME = add<OutcomeManager>();
    HUD = add<StoryHUD>();
    PARSER->set_cnode(HUD->DIALOGUEMAIN);
    AIDS = add<ReadingAids>(this);

    HUD->NEXT->pressed.connect(this, [this] { _on_NEXT_pressed(); });
    HUD->PREV->pressed.connect(this, [this] { _on_PREV_pressed(); });
    CONTENT->content_done.connect(this, [this] { _on_ContentManager_content_done(); });
    PARSER->single_done.connect(this, [this] { _on_ContentParser_single_done(); });
    PARSER->speaker_detected.connect(
        this, [this](const ContentParser::Tag& tag, ContentParser* p) { _on_ContentParser_speaker_detected(tag, p); });
    for (Choice* choice : HUD->choice_buttons())
        choice->choice_clicked.connect(this, [this](Choice* c) { _on_Choice_clicked(c); });
}

void StoryManager::_ready() {
    hide_dialogues();
    _process(0);
}

void StoryManager::_process(double) {
    if (held_end_) {
        HeldEnd end = std::move(*held_end_);
        held_end_.reset();
        blank_end_frame_ = tree() ? tree()->frame_count() : 0;
        auto alive = lifetime_token();
        scene_ended.emit(end.outcome, prev_key, end.source);
        if (alive.expired()) return;
    }
    // NEXT and PREV show while a scene plays its lines; choices take their place.
    bool lines = scene_running_ && !HUD->choices_visible();
    HUD->NEXT->set_visible(lines);
    HUD->PREV->set_visible(lines);
    HUD->PREV->set_disabled(CONTENT->idx == 0);
}

// --- starting ---

void StoryManager::initialize(const std::string& arc, const std::string& scene_key) {
    HUD->DIALOGUEMAIN->clear();
    initialized = true;
    prev_key = curr_key;
    curr_class = arc;
    curr_key = scene_key;
    start_scene();
}

void StoryManager::start_scene() {
    held_end_.reset();
    PARSER->stop();
    pending_response_wait = false;
    response_lines_.clear();

    if (!READER->has_scene(curr_class, curr_key)) {
        // Nothing may loop on a key that is not there: no start, no outcome.
        scene_running_ = false;
        CONTENT->active = false;
        HUD->toggle_choices(false);
        hide_dialogues();
        report_missing_scene();
        return;
    }

    scene_running_ = true;
    auto alive = lifetime_token();
    scene_started.emit(curr_key);
    if (alive.expired()) return;
    if (Save* save = Save::get()) save->update_scenes(curr_key);
    HUD->toggle_choices(false);
    READER->init_read(curr_class, curr_key);
    CONTENT->init_content(READER->get_story_content());
}

void StoryManager::report_missing_scene() {
    std::string message;
    if (!READER->story) {
        message = "Story scene \"" + curr_key +
                  "\" cannot start: no story table is loaded. Call load_story(week) on the story player first.";
    } else {
        const StoryTable& table = *READER->story;
        message = "Story scene \"" + curr_key + "\" has no entry in " + table.file_name() + " (week " +
                  std::to_string(table.week()) + ", arc \"" + curr_class +
                  "\"), so nothing plays and no outcome follows. Add \"=== " + curr_key +
                  "||\" to the story file, or start a scene that exists.";
    }
    dwarn(message);
}

// --- the player's input ---

void StoryManager::_on_NEXT_pressed() {
    if (Sound* sound = Sound::get()) sound->play_click();
    advance();
}

void StoryManager::advance() {
    if (!initialized) return;
    if (pending_response_wait) {
        pending_response_wait = false;
        if (type_next_response_line()) return;
        end_scene(pending_outcome.value_or(""), FROM_NEXT);
        return;
    }
    CONTENT->next_dialogue();
}

void StoryManager::_on_PREV_pressed() {
    if (!initialized) return;
    if (Sound* sound = Sound::get()) sound->play_click();
    CONTENT->prev_dialogue();
}

// --- the end of the lines, choices and responses ---

void StoryManager::_on_ContentManager_content_done() {
    if (auto outcome = READER->get_outcome()) {
        end_scene(*outcome, FROM_CONTENT_DONE);
        return;
    }
    show_choices();
}

void StoryManager::show_choices() {
    auto choices = READER->get_choices();
    if (choices.empty()) return;
    HUD->render_choices(choices);
    choices_shown.emit();
}

void StoryManager::_on_Choice_clicked(Choice* button) {
    auto alive = lifetime_token();
    auto button_alive = button->lifetime_token();
    if (initialized) {
        pending_outcome = button->outcome;
        pending_response = button->response;
        pending_response_wait = false;
        CONTENT->clear();
        HUD->toggle_choices(false);
        response_lines_ = button->response.empty() ? std::vector<std::string>{} : split_lines(button->response);
        // A response of cue lines alone shows nothing: the outcome follows.
        if (!type_next_response_line()) end_scene(button->outcome, FROM_CHOICE);
        if (alive.expired() || button_alive.expired()) return;
    }
    choice_clicked.emit(button);
}

bool StoryManager::type_next_response_line() {
    auto alive = lifetime_token();
    while (!response_lines_.empty()) {
        std::string line = response_lines_.front();
        response_lines_.erase(response_lines_.begin());
        PARSER->stop();
        if (ContentParser::is_cue(line)) {
            PARSER->announce_cue(line);
            if (alive.expired()) return true;
            continue;
        }
        PARSER->play_content(line, true);
        return true;
    }
    return false;
}

void StoryManager::_on_ContentParser_single_done() { pending_response_wait = true; }

void StoryManager::end_scene(const std::string& outcome, const char* source) {
    // Stray presses after the end must not replay the old lines; a listener
    // that starts the next scene resets the sequencer again.
    scene_running_ = false;
    CONTENT->active = false;
    response_lines_.clear();
    // A scene that ends without showing anything may start itself again at
    // once (cue lines only, naming itself): the second such end in a frame
    // waits for the next frame, so the chain never nests without bound and
    // the game keeps drawing and hearing input.
    if (!CONTENT->shown_a_line) {
        std::uint64_t frame = tree() ? tree()->frame_count() : 0;
        if (frame == blank_end_frame_ && tree()) {
            held_end_ = HeldEnd{outcome, source};
            if (tree()) tree()->request_frame();
            return;
        }
        blank_end_frame_ = frame;
    }
    scene_ended.emit(outcome, prev_key, source);
}

// --- speakers ---

void StoryManager::hide_dialogues(bool hide) {
    for (DialogueBox* box : {HUD->DIALOGUE, HUD->DIALOGUE2, HUD->DIALOGUEMAIN}) box->set_visible(!hide);
}

std::string StoryManager::plate_name(const std::string& tag, bool story_mode) {
    if (tag.empty() || tag == VOID_TAG) return "";
    if (!story_mode) {
        // The table wins over the client rule.
        if (auto shown = display_name(tag)) return *shown;
        return is_client_tag(tag) ? CLIENT_NAME : tag;
    }
    // The full-screen plates carry the client-name rule, which turns a
    // client's name into CLIENT on the next frame; it is applied here at once
    // so the history records what the plate shows.
    std::string name = display_name(tag).value_or(tag);
    return NAME_changer::is_client_name(name) ? std::string(CLIENT_NAME) : name;
}

void StoryManager::show_name(DialogueBox* box, const std::string& name) {
    box->name_label()->set_text(name);
    box->name_label()->show();
}

void StoryManager::_on_ContentParser_speaker_detected(const ContentParser::Tag& tag, ContentParser* parser) {
    hide_dialogues();
    HUD->DIALOGUEMAIN->name_label()->show();

    if (!story_mode) {
        if (!tag) return;
        if (*tag == VOID_TAG) {
            // A picture-only line hides the boxes in either layout.
            parser->set_cnode(HUD->DIALOGUE);
            return;
        }
        DialogueBox* box = *tag == PLAYER_TAG ? HUD->DIALOGUE2 : HUD->DIALOGUE;
        parser->set_cnode(box);
        show_name(box, plate_name(*tag, false));
        box->show();
        return;
    }

    DialogueBox* main = HUD->DIALOGUEMAIN;
    parser->set_cnode(main);
    main->show();
    if (!tag || tag->empty()) {
        main->name_label()->hide();
    } else if (*tag == VOID_TAG) {
        main->name_label()->hide();
        main->hide();
    } else {
        show_name(main, plate_name(*tag, true));
    }
}

}  // namespace qm
