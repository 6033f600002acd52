/*
 * Draws a panel of save slot cards and turns a click on a card into a load, a new game or a copy,
 * with a confirmation box in front of the choices that would destroy something. The constructor
 * builds the nodes once, while load_save_buttons() replaces the cards from the save store whenever
 * the panel opens or a slot may have changed. Card signals lead to _on_save_clicked() or
 * _on_save_trashed(), which act at once or go through ask(). ask() remembers the card and the kind
 * of question, and _on_ConfirmationYes_pressed() reads both back to pick the action.
 */
#include "game/LoadMenu.h"

#include <cmath>
#include <filesystem>
#include <memory>

#include "diagnostics/Debug.h"
#include "engine/StoryLook.h"
#include "platform/controls/BoxContainer.h"
#include "platform/controls/Button.h"
#include "platform/controls/ColorRect.h"
#include "platform/controls/Gui.h"
#include "platform/controls/Label.h"
#include "platform/draw/Renderer.h"
#include "platform/files/Trash.h"
#include "platform/scene/AnimationPlayer.h"
#include "platform/scene/SceneRegistry.h"
#include "services/Save.h"
#include "services/Sound.h"
#include "ui/SaveEntry.h"
#include "ui/SlotCard.h"

namespace qm {

namespace {

constexpr double W = Renderer::CANVAS_WIDTH;
constexpr double H = Renderer::CANVAS_HEIGHT;
constexpr Vec2 PANEL_SIZE{1320, 940};
constexpr Vec2 BOX_SIZE{900, 350};
constexpr const char* NEW_GAME_QUESTION = "Start a new game here? The save in this slot will be lost.";
constexpr const char* SAVE_OVER_QUESTION = "Save here? The save in this slot will be replaced.";
constexpr double CONFIRM_SECONDS = 0.3;

void click() {
    if (Sound* s = Sound::get()) s->play_click();
}

// Ownership moves from the base pointer to the typed one only after the cast has succeeded, so
// release() cannot lose a node. If the registry gives nothing, or a node of another type, that
// result is destroyed on return and a plain SaveEntry takes its place.
std::unique_ptr<SaveEntry> make_entry() {
    std::unique_ptr<Node> built = SceneRegistry::instance().instantiate(SaveEntry::SCENE_ID);
    if (auto* e = dynamic_cast<SaveEntry*>(built.get())) {
        built.release();
        return std::unique_ptr<SaveEntry>(e);
    }
    return std::make_unique<SaveEntry>();
}

// The rectangle is centred on the canvas, not on the parent, so the parent has to cover the canvas
// from its origin. The floor keeps the position on whole pixels when the free space is odd.
ColorRect* panel(Node* parent, const std::string& name, Vec2 size) {
    auto* p = parent->add<ColorRect>(name);
    p->set_style(story_look::menu_panel());
    p->set_rect(Rect2(std::floor((W - size.x) / 2), std::floor((H - size.y) / 2), size.x, size.y));
    return p;
}

Label* heading(Node* parent, const std::string& text, double width) {
    auto* l = parent->add<Label>("Title", text);
    l->set_font(FontStyle::Bold);
    l->set_font_size(48);
    l->set_font_color(theme::accent_bright);
    l->set_shadow_color({0, 0, 0, 0.6});
    l->set_align(HAlign::Center);
    l->set_rect(Rect2(0, 34, width, 64));
    return l;
}

}  // namespace

// The parts are added from back to front: shade, panel, then the confirmation with a shade of its
// own.
LoadMenu::LoadMenu() : Control("LoadMenu") {
    set_rect(Rect2(0, 0, W, H));
    set_mouse_filter(MouseFilter::Ignore);

    // Dims the menu and keeps its buttons from being pressed through the panel.
    SHADE = add<ColorRect>("Shade", Color(0.02, 0.03, 0.06, 0.6));
    SHADE->set_rect(Rect2(0, 0, W, H));

    PANEL = panel(this, "SavesPanel", PANEL_SIZE);
    TITLE = heading(PANEL, "LOAD GAME", PANEL_SIZE.x);
    SAVES = PANEL->add<VBoxContainer>("Saves");
    SAVES->set_separation(16);
    SAVES->set_mouse_filter(MouseFilter::Ignore);
    // The height is four cards plus three gaps of 16, so the 16 here has to match the separation
    // set above.
    SAVES->set_rect(Rect2(std::floor((PANEL_SIZE.x - SaveEntry::SIZE.x) / 2), 118, SaveEntry::SIZE.x,
                          SLOT_COUNT * SaveEntry::SIZE.y + (SLOT_COUNT - 1) * 16));
    CLOSE = PANEL->add<Button>("Close", "Close");
    CLOSE->set_look(story_look::nav_button());
    // Centred at floor((1320 - 260) / 2) = 530. The top is at 940 - 96 = 844 and the bottom at
    // 912, which leaves 28 below the button.
    CLOSE->set_rect(Rect2(std::floor((PANEL_SIZE.x - 260) / 2), PANEL_SIZE.y - 96, 260, 68));
    CLOSE->pressed.connect(this, [this] { _on_Close_pressed(); });

    ANIM = add<AnimationPlayer>("Anim");
    // This repeats the y that panel() worked out. The two must agree, or the intro would come to
    // rest somewhere other than where the panel was built.
    const double rest_y = std::floor((H - PANEL_SIZE.y) / 2);
    // The step track shows the menu just after time 0. Played backwards, the same tracks fade the
    // panel out and hide the menu at the very end, which is why show_panel(false) has no hide() of
    // its own.
    ANIM->add_animation("intro", INTRO_SECONDS)
        .track_step([this](double v) { set_visible(v > 0.5); }, {{0, 0}, {0.001, 1}})
        .track([this](double a) { set_modulate({1, 1, 1, a}); }, {{0, 0}, {INTRO_SECONDS, 1}})
        .track([this](double y) { PANEL->set_position({PANEL->position().x, y}); },
               {{0, rest_y + 120}, {INTRO_SECONDS, rest_y}});

    // The confirmation box lies over the panel.
    CONFIRMATION = add<Control>("Confirmation");
    CONFIRMATION->set_rect(Rect2(0, 0, W, H));
    CONFIRMATION->set_mouse_filter(MouseFilter::Ignore);
    auto* cshade = CONFIRMATION->add<ColorRect>("Shade", Color(0.02, 0.03, 0.06, 0.55));
    cshade->set_rect(Rect2(0, 0, W, H));
    ColorRect* box = panel(CONFIRMATION, "Box", BOX_SIZE);
    CTITLE = heading(box, "DELETE SAVE?", BOX_SIZE.x);
    auto* message = box->add<Label>("Message", Trash::what_deleting_does());
    message->set_font_size(28);
    message->set_font_color(story_look::text);
    message->set_align(HAlign::Center);
    message->set_autowrap(true);
    message->set_rect(Rect2(40, 116, BOX_SIZE.x - 80, 100));
    CMESSAGE = message;
    // The buttons belong to the box itself, laid over the panel, so they are
    // Confirmation/ConfirmationYes and Confirmation/ConfirmationNo.
    auto* yes = CONFIRMATION->add<Button>("ConfirmationYes", "Delete");
    auto* no = CONFIRMATION->add<Button>("ConfirmationNo", "Keep");
    YES = yes;
    NO = no;
    yes->set_look(story_look::nav_button());
    no->set_look(story_look::nav_button());
    const Vec2 box_at = box->position();
    // Measured from the box's left edge, Yes starts at 450 - 260 - 20 = 170 and No at 450 + 20 =
    // 470, a gap of 40 around the middle. Both stand 250 below the box's top.
    const Vec2 yes_at{box_at.x + BOX_SIZE.x / 2 - 260 - 20, box_at.y + BOX_SIZE.y - 100};
    const Vec2 no_at{box_at.x + BOX_SIZE.x / 2 + 20, box_at.y + BOX_SIZE.y - 100};
    yes->set_rect(Rect2(yes_at.x, yes_at.y, 260, 68));
    no->set_rect(Rect2(no_at.x, no_at.y, 260, 68));
    yes->pressed.connect(this, [this] { _on_ConfirmationYes_pressed(); });
    no->pressed.connect(this, [this] { _on_ConfirmationNo_pressed(); });
    CANIM = CONFIRMATION->add<AnimationPlayer>("Anim");
    CANIM->add_animation("intro", CONFIRM_SECONDS)
        .track_step([this](double v) { CONFIRMATION->set_visible(v > 0.5); }, {{0, 0}, {0.001, 1}})
        .track([this](double a) { CONFIRMATION->set_modulate({1, 1, 1, a}); }, {{0, 0}, {CONFIRM_SECONDS, 1}})
        .track(
            [box, yes, no, box_at, yes_at, no_at](double dy) {
                // The buttons are siblings of the box, not its children, so they don't follow it.
                // All three are moved by the same dy to slide as one piece.
                box->set_position({box_at.x, box_at.y + dy});
                yes->set_position({yes_at.x, yes_at.y + dy});
                no->set_position({no_at.x, no_at.y + dy});
            },
            {{0, 60}, {CONFIRM_SECONDS, 0}});

    // Both start hidden, as placed on the menu.
    hide();
    CONFIRMATION->hide();
}

LoadMenu::~LoadMenu() = default;

// Finds the card by node name, so it depends on load_save_buttons() having renamed the outgoing
// cards first. The cast gives null for a node that is not a card.
SaveEntry* LoadMenu::entry(int slot) const {
    Save* save = Save::get();
    std::string prefix = save ? save->save_prefix : "save";
    return dynamic_cast<SaveEntry*>(SAVES->get_node(prefix + std::to_string(slot)));
}

// --- listing ---

void LoadMenu::load_save_buttons() {
    // A player on keys keeps the focus on the slot they were on.
    Gui* gui = Gui::of(tree());
    // The focus may sit on a control inside a card, so the loop climbs from the focus owner
    // towards the list and notes the card it passes. With the focus elsewhere the name stays empty
    // and no new card grabs it.
    std::string focused_slot;
    if (gui && gui->focus_visible())
        for (Node* n = gui->focus_owner(); n && n != SAVES; n = n->parent())
            if (auto* e = dynamic_cast<SaveEntry*>(n)) focused_slot = e->savecode;
    // The old entries go at the end of the frame; until then they are out of
    // sight and out of the way of the new entries' names.
    for (const auto& child : SAVES->children()) {
        auto* old = dynamic_cast<SaveEntry*>(child.get());
        // Cards already on their way out are skipped, so a second rebuild within a frame does not
        // turn "Oldsave1" into "OldOldsave1".
        if (!old || old->is_queued_for_deletion()) continue;
        old->hide();
        old->set_name("Old" + old->name());
        old->queue_free();
    }
    save_count = 0;
    Save* save = Save::get();
    const std::string prefix = save ? save->save_prefix : "save";
    for (int i = 1; i <= SLOT_COUNT; ++i) {
        std::string name = prefix + std::to_string(i);
        std::unique_ptr<SaveEntry> made = make_entry();
        made->set_name(name);
        // The savecode is how the rest of the panel knows the slot: the focus is restored by it,
        // clicks are matched against it, and Yes takes its target from it.
        made->savecode = name;
        auto* e = static_cast<SaveEntry*>(SAVES->add_child(std::move(made)));
        // _on_save_clicked() takes a caption equal to default_text for an empty slot, so a card
        // outside the tree is given that caption by hand.
        if (!e->is_inside_tree()) e->set_text(e->default_text);
        // A damaged file is moved aside here and its card says so.
        Save::SlotRead read = save ? save->read_slot(name) : Save::SlotRead();
        e->set_card(SlotCard::of(read), save ? save->picture_path(name) : std::filesystem::path());
        if (read.state == Save::SlotRead::State::Filled) ++save_count;
        e->sync_ui();
        e->trash()->set_visible(!new_mode);
        e->save_clicked.connect(this, [this](const std::string& slot) { _on_save_clicked(slot); });
        e->save_trashed.connect(this, [this](SaveEntry* which) { _on_save_trashed(which); });
        if (name == focused_slot) e->grab_focus();
    }
    // A question still open refers to a card that is now being deleted, so its target is dropped
    // and a late Yes does nothing.
    active_save_node = nullptr;
    active_alive_.reset();
}

// --- showing ---

void LoadMenu::show_panel(bool show) {
    // copy_mode wins when save_mode is set as well, in the same order as the branches of
    // _on_save_clicked().
    TITLE->set_text(copy_mode ? "SAVE AS" : save_mode ? "SAVE GAME" : "LOAD GAME");
    if (show) {
        ANIM->play("intro");
        load_save_buttons();
        // A player on keys or a controller lands on the first slot.
        if (Gui* gui = Gui::of(tree()); gui && gui->focus_visible())
            if (SaveEntry* first = entry(1)) first->grab_focus();
    } else {
        ANIM->play_backwards("intro");
    }
    showing = show;
}

// cshowing changes at once, not when the animation ends, so a press on Yes while the box is still
// fading out is turned away.
void LoadMenu::show_confirmation(bool show) {
    if (show)
        CANIM->play("intro");
    else
        CANIM->play_backwards("intro");
    cshowing = show;
}

// --- reactions ---

void LoadMenu::_on_save_clicked(const std::string& name) {
    Save* save = Save::get();
    // A filled slot is never overwritten without a question.
    SaveEntry* clicked = nullptr;
    for (int i = 1; i <= SLOT_COUNT; ++i)
        if (SaveEntry* e = entry(i); e && e->savecode == name) clicked = e;
    // A damaged slot does not count as filled, since its file has already been moved aside and
    // there is nothing left in the slot to overwrite.
    bool filled = clicked && !clicked->damaged && clicked->text() != clicked->default_text;
    if (save && copy_mode) {
        // The slot in use is saved over without a question. While playing in save2, a click on
        // save2 saves directly, but a click on a filled save3 asks first.
        if (filled && name != save->save_name) {
            click();
            ask(Asking::SaveOver, clicked);
            return;
        }
        save_as(name);
    } else if (save && save_mode) {
        if (filled && new_mode) {
            click();
            ask(Asking::NewGame, clicked);
            return;
        }
        start_new_game(name);
        return;
    } else if (save) {
        // save_name moves to the new slot only after a successful load, and before saved is
        // emitted, so listeners see the slot now in play. A failed load keeps the panel open, and
        // the rebuild below reads the slots again.
        if (save->load_save(name)) {
            show_panel(false);
            dprint("Save successfully loaded.");
            save->save_name = name;
            saved.emit(true);
        } else {
            dprint("Save failed to load.");
        }
    }
    click();
    load_save_buttons();
}

// Reached straight from a click or from Yes. The menu is still used after saved is emitted, so a
// listener must not destroy it inside the signal.
void LoadMenu::start_new_game(const std::string& name) {
    if (Save* save = Save::get()) {
        save->start_slot(name);
        saved.emit(true);
    }
    click();
    load_save_buttons();
}

// A failed copy is only logged. The cards are rebuilt either way, so they show what the store
// really holds.
void LoadMenu::save_as(const std::string& name) {
    Save* save = Save::get();
    if (!save) return;
    if (name == save->save_name) {
        // Into the slot in use: a plain save. Its picture stays the one taken
        // in play, not one of this panel.
        save->save_game();
        save->pictures().cancel(save->picture_path(name));
    } else if (save->copy_slot(name)) {
        dprint("Saved a copy in " + name + ".");
    } else {
        dprint("Failed to save a copy in " + name + ".");
    }
    load_save_buttons();
}

// The card must not be null. Its lifetime token is kept beside the pointer because a rebuild can
// free the card while the question is open, and the token tells that without touching the card.
void LoadMenu::ask(Asking what, SaveEntry* which) {
    asking_ = what;
    active_save_node = which;
    active_alive_ = which->lifetime_token();
    switch (what) {
    case Asking::Delete:
        CTITLE->set_text("DELETE SAVE?");
        // Set again although the constructor did so, because the other two questions overwrite
        // these texts.
        CMESSAGE->set_text(Trash::what_deleting_does());
        YES->set_text("Delete");
        break;
    case Asking::NewGame:
        CTITLE->set_text(which->text());
        CMESSAGE->set_text(NEW_GAME_QUESTION);
        YES->set_text("Start");
        break;
    case Asking::SaveOver:
        CTITLE->set_text(which->text());
        CMESSAGE->set_text(SAVE_OVER_QUESTION);
        YES->set_text("Save");
        break;
    }
    show_confirmation(true);
    // The focus starts on No, so a hasty Enter leaves the save as it is.
    NO->grab_focus();
}

void LoadMenu::_on_save_trashed(SaveEntry* which) { ask(Asking::Delete, which); }

void LoadMenu::_on_ConfirmationYes_pressed() {
    // Three cases end here: the question was answered or its card replaced, the card was freed, or
    // the box is already closing. The pointer is not followed before these checks.
    if (!active_save_node || active_alive_.expired() || !cshowing) return;
    SaveEntry* target_entry = active_save_node;
    // A copy, because start_new_game() and save_as() rebuild the list and queue the card that
    // holds the original string for deletion.
    const std::string target = target_entry->savecode;
    active_save_node = nullptr;
    active_alive_.reset();
    show_confirmation(false);
    switch (asking_) {
    case Asking::Delete:
        trash_slot(target_entry);
        break;
    case Asking::NewGame:
        start_new_game(target);
        break;
    case Asking::SaveOver:
        click();
        save_as(target);
        break;
    }
}

void LoadMenu::trash_slot(SaveEntry* target_entry) {
    const std::string target = target_entry->savecode;
    Save* save = Save::get();
    std::filesystem::path file = save ? save->get_save_path(target) : std::filesystem::path();
    // A damaged slot's file was moved aside; what goes to the trash is the
    // copy kept of it.
    std::error_code ec;
    // symlink_status does not follow links, so a link whose target is gone still counts as a file
    // to trash. A non-empty path also means there is a store, so save is used below without
    // another check.
    if (target_entry->damaged && !file.empty() && !std::filesystem::exists(std::filesystem::symlink_status(file, ec)))
        if (Save::SlotRead read = save->read_slot(target); !read.detail.empty() &&
                                                          read.state == Save::SlotRead::State::Damaged)
            file = file.parent_path() / read.detail;
    std::string error;
    bool moved = false;
    if (!file.empty()) {
        // absolute() overwrites whatever the check above left in ec, so only its own failure stops
        // the move.
        std::filesystem::path absolute = std::filesystem::absolute(file, ec);
        moved = !ec && Trash::move_to_trash(absolute, &error);
    }
    if (moved) {
        // The picture goes with the slot: to the trash beside it, or, where
        // that fails, away.
        std::filesystem::path picture = save->picture_path(target);
        // Cancelled before looking on disk, so a picture still pending is not left to a slot that
        // is gone.
        save->pictures().cancel(picture);
        if (std::filesystem::exists(picture, ec)) {
            std::string picture_error;
            std::filesystem::path absolute = std::filesystem::absolute(picture, ec);
            // By now the slot's file is in the trash, so a picture that cannot be removed does not
            // turn the deletion into a failure.
            if (ec || !Trash::move_to_trash(absolute, &picture_error)) std::filesystem::remove(picture, ec);
        }
        save->forget_slot(target);
        // The card is emptied in place rather than by a rebuild, which leaves the other cards and
        // their focus alone.
        target_entry->set_card(SlotCard::of(Save::SlotRead()), {});
        target_entry->sync_ui();
        dprint(target + " successfully deleted.");
    } else {
        dprint("Faield to delete " + target + ".");
        if (!error.empty()) dprint(error);
    }
}

void LoadMenu::_on_ConfirmationNo_pressed() {
    show_confirmation(false);
    active_save_node = nullptr;
    active_alive_.reset();
}

// showing is already false when close_pressed is emitted, so a listener sees the panel as closed.
void LoadMenu::_on_Close_pressed() {
    click();
    show_panel(false);
    close_pressed.emit();
}

}  // namespace qm
