#pragma once
// The pause menu of the office and of the story screens: Esc (or a
// controller's Start) with no panel open holds the game still under a dim
// shade and offers Resume, Save as…, Load…, Settings, History, Main menu and
// Quit. While it is open nothing advances (the tree is paused, as under the
// office's notice); only the menu and the panels it opens run. Save as… and
// Load… open the slot panel, Settings the same settings panel the title
// uses. Main menu and Quit ask first when leaving would cost something: the
// screen that holds the menu tells what through leave_warning. Esc closes
// the panel on top, and with none, the menu itself. Keys, the mouse and a
// controller reach every entry, and the focus shows.
// Nodes: Shade, Panel (Title, Entries with Resume, SaveAs, Load, Settings,
// History, MainMenu, Quit), LeaveConfirm (the office's question: Question,
// Leave, Stay), LoadMenu, Settings, Anim.
#include <functional>
#include <string>

#include "platform/draw/CanvasItem.h"

namespace qm {

class AnimationPlayer;
class Button;
class ColorRect;
class Control;
class Label;
class LeaveConfirm;
class LoadMenu;
class Settings;
struct InputEvent;

class PauseMenu : public CanvasLayer {
public:
    // Above the office's HUD, below the game-wide fade and notifications.
    static constexpr int LAYER = 20;
    static constexpr double INTRO_SECONDS = 0.18;

    PauseMenu();
    ~PauseMenu() override;

    bool showing = false;

    // Set by the screen that holds the menu: what leaving now would cost, in
    // one line, or "" when it costs nothing (then Main menu and Quit leave
    // at once).
    std::function<std::string()> leave_warning;

    // Whether the event is the one that opens and closes the menu.
    static bool is_toggle(const InputEvent& event);

    void open();
    void close();

    void _on_Resume_pressed();
    void _on_SaveAs_pressed();
    void _on_Load_pressed();
    void _on_Settings_pressed();
    void _on_History_pressed();
    void _on_MainMenu_pressed();
    void _on_Quit_pressed();
    void _on_Leave_pressed();
    void _on_Stay_pressed();

    LoadMenu* load_menu() const { return LOADMENU; }
    Settings* settings() const { return SETTINGS; }
    LeaveConfirm* leave_confirm() const { return LEAVE; }
    // The question before leaving is up.
    bool asking() const;
    Label* leave_message() const;
    Button* entry(const std::string& name) const;

protected:
    void _unhandled_input(InputEvent& event) override;
    void _process(double delta) override;
    void _exit_tree() override;

private:
    Button* add_entry(const std::string& name, const std::string& text);
    void lay_out_entries();
    void ask_before(bool quitting);
    void leave(bool quitting);
    void hold(bool on);

    Control* ROOT = nullptr;
    ColorRect* SHADE = nullptr;
    ColorRect* PANEL = nullptr;
    Label* TITLE = nullptr;
    Control* ENTRIES = nullptr;
    LeaveConfirm* LEAVE = nullptr;
    LoadMenu* LOADMENU = nullptr;
    Settings* SETTINGS = nullptr;
    AnimationPlayer* ANIM = nullptr;
    // The entry that opened the panel now on top; it takes the focus back.
    Button* opener_ = nullptr;
    bool quitting_ = false;
    bool holding_ = false;
    bool leaving_ = false;
};

}  // namespace qm
