/*
 * Follows the signals of one story manager to record, voice and mark its lines, and moves that
 * manager on by itself while auto or skip is on. Showing a line stores its id, completing it marks
 * the id as seen, and _process uses both to choose between typing out, advancing and waiting. The
 * two switches and the active instance are shared by the whole file, while the line's age, the
 * hidden state and the held Ctrl key belong to each instance. _input deals with Ctrl, the hidden
 * boxes and the open panel, _unhandled_input with the switch actions.
 */
#include "engine/ReadingAids.h"

#include <algorithm>

#include "engine/Choice.h"
#include "engine/ContentManager.h"
#include "engine/ContentParser.h"
#include "engine/DialogueBox.h"
#include "engine/HistoryPanel.h"
#include "engine/LineHistory.h"
#include "engine/NAME_changer.h"
#include "engine/SeenLines.h"
#include "engine/StoryHUD.h"
#include "engine/StoryManager.h"
#include "engine/StoryReader.h"
#include "services/Globals.h"
#include "services/SelfVoicing.h"
#include "platform/audio/Speech.h"
#include "platform/controls/Button.h"
#include "platform/controls/Label.h"
#include "platform/controls/RichTextLabel.h"
#include "platform/draw/TextLayout.h"
#include "platform/input/InputMap.h"
#include "platform/scene/SceneTree.h"

namespace qm {

namespace {
bool g_auto = false;
bool g_skip = false;
ReadingAids* g_active = nullptr;

// Releases and key repeats do not count, so a held key acts once.
bool is_press(const InputEvent& e) {
    if (!e.pressed || e.echo) return false;
    return e.kind == InputEvent::Kind::Key || e.kind == InputEvent::Kind::MouseButton ||
           e.kind == InputEvent::Kind::PadButton;
}

bool is_ctrl(const InputEvent& e) {
    return e.kind == InputEvent::Kind::Key && (e.key == SDLK_LCTRL || e.key == SDLK_RCTRL);
}
}  // namespace

ReadingAids::ReadingAids(StoryManager* manager) : Node("ReadingAids"), MANAGER(manager) {
    MANAGER->PARSER->line_shown.connect(this, [this](const std::string& text) { _on_line_shown(text); });
    // The flag lets a shown line be marked once; a further completion signal for it does nothing.
    MANAGER->PARSER->line_completed.connect(this, [this] {
        if (!line_pending_seen_) return;
        SeenLines::instance().mark(line_id_);
        line_pending_seen_ = false;
    });
    MANAGER->scene_started.connect(this, [this](const std::string&) { _on_scene_started(); });
    MANAGER->scene_ended.connect(this, [](const std::string&, const std::optional<std::string>&, const std::string&) {
        SeenLines::instance().flush();
    });
    MANAGER->choice_clicked.connect(this, [](Choice* choice) { LineHistory::instance().add_choice(choice->text()); });
    MANAGER->choices_shown.connect(this, [this] {
        // The HUD's list can hold hidden buttons, and only the captions on show are read out.
        std::vector<std::string> captions;
        for (Choice* c : MANAGER->HUD->choice_buttons())
            if (c->visible()) captions.push_back(LineHistory::plain_text(c->text()));
        SelfVoicing::say_choices(captions);
    });

    StoryHUD* hud = MANAGER->HUD;
    hud->LOG->pressed.connect(this, [this] { toggle_history(); });
    hud->AUTO->toggled.connect(this, [this](bool on) { set_auto(on); });
    hud->SKIP->toggled.connect(this, [this](bool on) { set_skip(on); });
}

ReadingAids::~ReadingAids() {
    // Another instance may have become active since, and its claim must survive the end of this
    // one.
    if (g_active == this) g_active = nullptr;
    // Lines marked in a scene that never reached its end are written here.
    SeenLines::instance().flush();
}

bool ReadingAids::auto_on() { return g_auto; }
bool ReadingAids::skip_on() { return g_skip; }
ReadingAids* ReadingAids::active() { return g_active; }

void ReadingAids::_ready() {
    // The first instance ready holds the role only until a scene starts, which takes it over
    // unconditionally.
    if (!g_active) g_active = this;
    refresh_markers();
}

void ReadingAids::set_auto(bool on) {
    if (g_auto == on) return;
    g_auto = on;
    // Without the reset, time counted before an earlier switch-off would shorten the wait of the
    // line on show.
    line_age_ = 0;
    refresh_markers();
}

void ReadingAids::set_skip(bool on) {
    if (g_skip == on) return;
    g_skip = on;
    refresh_markers();
}

// The buttons are set without their signal, as toggled would call the setters again. Held Ctrl
// lights the skip marker but leaves the SKIP button up, since it changes no switch.
void ReadingAids::refresh_markers() {
    StoryHUD* hud = MANAGER->HUD;
    hud->show_markers(g_auto, g_skip || ctrl_held_);
    hud->AUTO->set_pressed_no_signal(g_auto);
    hud->SKIP->set_pressed_no_signal(g_skip);
}

void ReadingAids::toggle_history() {
    HistoryPanel* panel = MANAGER->HUD->HISTORY;
    if (panel->is_open()) panel->close();
    else panel->open();
}

void ReadingAids::set_hidden(bool hidden) {
    if (hidden_ == hidden) return;
    hidden_ = hidden;
    MANAGER->HUD->set_visible(!hidden);
}

void ReadingAids::_on_scene_started() { g_active = this; }

void ReadingAids::_on_line_shown(const std::string& text) {
    ContentParser* parser = MANAGER->PARSER;
    // The key the reader began with comes first, the manager's current key only when there is
    // none. Together with the index, this keeps equal texts at different places apart.
    std::string entry = MANAGER->READER->init_key.value_or(MANAGER->curr_key);
    std::string place = parser->single ? "r" : std::to_string(MANAGER->CONTENT->idx);
    line_id_ = SeenLines::line_id(entry, place, text);
    line_text_ = text;
    line_pending_seen_ = true;
    line_age_ = 0;

    // Stays empty when there is no dialogue box, or when the box or its plate is hidden.
    std::string speaker;
    bool thought = false;
    if (auto* box = dynamic_cast<DialogueBox*>(parser->cnode())) {
        // The plate's own rule (clients stay "CLIENT") now, not next frame,
        // so the history and the voice give the name the plate shows.
        box->name_label()->apply_rule();
        if (box->visible() && box->name_label()->visible()) speaker = box->name_label()->text();
        thought = box->thought();
    }
    LineHistory::instance().add_line(speaker, text);
    SelfVoicing::say_line(speaker, LineHistory::plain_text(text), thought);
}

bool ReadingAids::current_line_seen() const { return !line_id_.empty() && SeenLines::instance().seen(line_id_); }

bool ReadingAids::reading() const {
    if (hidden_ || MANAGER->HUD->HISTORY->is_open()) return false;
    if (!MANAGER->scene_running() || MANAGER->HUD->choices_visible()) return false;
    if (MANAGER->PARSER->playing) return false;
    SceneTree* t = tree();
    return t && !t->paused();
}

void ReadingAids::_process(double delta) {
    ContentParser* parser = MANAGER->PARSER;
    StoryHUD* hud = MANAGER->HUD;
    // This comes before the active check, so the three buttons of an inactive manager follow its
    // NEXT too.
    bool nav = hud->NEXT->visible();
    for (Button* b : {hud->LOG, hud->AUTO, hud->SKIP}) b->set_visible(nav);
    if (g_active != this || !MANAGER->scene_running()) return;

    // Ctrl skips like the switch but is not ended by set_skip(false): it goes on once the choices
    // or the panel are gone. An unseen line under Ctrl types out at its own pace and is left when
    // complete.
    if (g_skip || ctrl_held_) {
        if (hud->choices_visible() || hidden_ || hud->HISTORY->is_open()) {
            set_skip(false);
        } else if (parser->playing) {
            // A line this machine has never shown in full is read, not skipped.
            if (line_pending_seen_ && !current_line_seen()) set_skip(false);
            else parser->force_content();
        } else if (reading()) {
            MANAGER->advance();
        }
        // Each pass takes at most one step, so another frame is requested to keep the skipping
        // going.
        if (SceneTree* t = tree()) t->request_frame();
        return;
    }

    if (!g_auto) return;
    if (parser->playing) {
        // The wait begins when the typing ends, not when the line appears.
        line_age_ = 0;
        return;
    }
    // The age is kept, not reset, while a pause or an open panel holds the story, so the wait
    // resumes where it stopped.
    if (!reading()) return;
    line_age_ += delta;
    // As long as the line the player sees, markup not counted.
    RichTextLabel* label = parser->cnode();
    // A line of 40 characters waits 1.0 + 0.03 * 40 = 2.2 seconds; an auto_wait of 1.5 makes that
    // 3.3.
    double wait = auto_delay(label ? label->get_total_character_count() : parser->get_length(line_text_));
    if (Globals* g = Globals::get()) wait *= g->access.auto_wait;
    // A line read aloud is left when the voice has finished it.
    if (SelfVoicing::on() && Speech::speaking()) {
        // The voice can lengthen the wait but not shorten it: if it stops early, the rest of the
        // wait still runs. The timed wake-up looks again whether it has stopped.
        line_age_ = std::min(line_age_, wait);
        if (SceneTree* t = tree()) t->wake_in(SelfVoicing::DUCK_POLL_SECONDS);
        return;
    }
    if (line_age_ >= wait) {
        // If advance() shows no new line at once, the next pass waits again instead of advancing
        // every frame.
        line_age_ = 0;
        MANAGER->advance();
    } else if (SceneTree* t = tree()) {
        // At an age of 0.7 in a wait of 2.2 seconds, this asks to be woken in 1.5.
        t->wake_in(wait - line_age_);
    }
}

// Keeps a click on AUTO from first switching auto off in _input and then toggling it on again
// through the button.
bool ReadingAids::on_own_button(const InputEvent& event) const {
    if (event.kind != InputEvent::Kind::MouseButton) return false;
    StoryHUD* hud = MANAGER->HUD;
    for (Button* b : {hud->LOG, hud->AUTO, hud->SKIP})
        if (b->is_visible_in_tree() && b->has_point(event.position)) return true;
    return false;
}

void ReadingAids::_input(InputEvent& event) {
    // Tracked before the active check, so an instance that becomes active later knows whether Ctrl
    // is down and no release is missed.
    if (is_ctrl(event) && !event.echo) {
        ctrl_held_ = event.pressed;
        refresh_markers();
        if (ctrl_held_)
            if (SceneTree* t = tree()) t->request_frame();
    }
    if (g_active != this) return;
    const InputMap& map = InputMap::instance();

    if (hidden_) {
        if (is_press(event)) {
            set_hidden(false);
            // The press that brings the boxes back is used up and does nothing else.
            event.handled = true;
        }
        return;
    }
    HistoryPanel* panel = MANAGER->HUD->HISTORY;
    if (panel->is_open()) {
        bool right_click = event.kind == InputEvent::Kind::MouseButton && event.pressed && event.button == SDL_BUTTON_RIGHT;
        if (map.is_action_pressed(event, "history") || map.is_action_pressed(event, "cancel") || right_click) {
            panel->close();
            event.handled = true;
        } else if ((event.kind == InputEvent::Kind::Key || event.kind == InputEvent::Kind::PadButton) &&
                   !map.is_action(event, "fullscreen") && !map.is_action(event, "screenshot")) {
            // The panel is open: nothing behind it moves on. The window's
            // own keys still work.
            event.handled = true;
        }
        return;
    }
    if (map.is_action_pressed(event, "hide") && MANAGER->scene_running()) {
        set_hidden(true);
        event.handled = true;
        return;
    }
    // A press by the player takes over from auto but is not marked handled, so it still does its
    // own work. The auto action is left out because its toggle would otherwise find auto off and
    // turn it on again.
    if (g_auto && is_press(event) && !map.is_action(event, "auto") && !is_ctrl(event) && !on_own_button(event))
        set_auto(false);
}

void ReadingAids::_unhandled_input(InputEvent& event) {
    if (g_active != this) return;
    const InputMap& map = InputMap::instance();
    if (map.is_action_pressed(event, "history")) {
        toggle_history();
        event.handled = true;
    } else if (map.is_action_pressed(event, "auto")) {
        set_auto(!g_auto);
        event.handled = true;
    } else if (map.is_action_pressed(event, "skip")) {
        set_skip(!g_skip);
        event.handled = true;
    }
}

}  // namespace qm
