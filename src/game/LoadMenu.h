#pragma once
// The save slot panel over the main menu and the pause menu: four slot
// cards (save1 to save4) for a new game, a save, a save-as or a load, chosen
// by save_mode, new_mode and copy_mode that the owner sets before
// show_panel(). In the save and load uses a filled slot can be moved to the
// system trash (with its picture) after a confirmation; a new game or a
// save-as over a filled slot asks first too. A finished start or load is
// reported with saved(true); the owner then opens the office. The file work
// is the save store's; the panel only names slots.
// Nodes: Shade, SavesPanel (Title, Saves, Close), Confirmation (Shade, Box
// with Title and Message, ConfirmationYes, ConfirmationNo, Anim), Anim.
#include <string>

#include "platform/controls/Control.h"

namespace qm {

class AnimationPlayer;
class Button;
class ColorRect;
class Label;
class SaveEntry;
class VBoxContainer;

class LoadMenu : public Control {
public:
    static constexpr int SLOT_COUNT = 4;
    static constexpr double INTRO_SECONDS = 0.4;

    LoadMenu();
    ~LoadMenu() override;

    bool save_mode = false;
    bool new_mode = false;
    // Save as: a click copies the slot in use, picture and all, into the
    // clicked slot; the slot in use stays the one the game saves into.
    bool copy_mode = false;
    bool showing = false;
    bool cshowing = false;
    SaveEntry* active_save_node = nullptr;
    int save_count = 0;

    Signal<bool> saved;

    void load_save_buttons();
    void show_panel(bool show = true);
    void show_confirmation(bool show);

    // What the confirmation box asks about.
    enum class Asking { Delete, NewGame, SaveOver };
    Asking asking() const { return asking_; }
    Label* confirmation_title() const { return CTITLE; }
    Label* confirmation_message() const { return CMESSAGE; }

    // The entry of slot 1 to 4 in the list now shown, or null.
    SaveEntry* entry(int slot) const;
    Label* title() const { return TITLE; }
    Button* close_button() const { return CLOSE; }
    AnimationPlayer* anim() const { return ANIM; }

    // The reactions, public so the menu can route Esc to them.
    void _on_save_clicked(const std::string& name);
    void _on_save_trashed(SaveEntry* entry);
    void _on_Close_pressed();
    void _on_ConfirmationYes_pressed();
    void _on_ConfirmationNo_pressed();

    Signal<> close_pressed;

private:
    void ask(Asking what, SaveEntry* entry);
    void start_new_game(const std::string& name);
    void save_as(const std::string& name);
    void trash_slot(SaveEntry* entry);

    ColorRect* SHADE = nullptr;
    ColorRect* PANEL = nullptr;
    Label* TITLE = nullptr;
    VBoxContainer* SAVES = nullptr;
    Button* CLOSE = nullptr;
    Control* CONFIRMATION = nullptr;
    AnimationPlayer* CANIM = nullptr;
    AnimationPlayer* ANIM = nullptr;
    Label* CTITLE = nullptr;
    Label* CMESSAGE = nullptr;
    Button* YES = nullptr;
    Button* NO = nullptr;
    std::weak_ptr<void> active_alive_;
    Asking asking_ = Asking::Delete;
};

}  // namespace qm
