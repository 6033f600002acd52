#pragma once
// The main menu screen game/Menu: a night street behind the game's title,
// the launcher and the menu list (MenuMain), the promotion strip (Ads), and
// over it all the save slot panel (LoadMenu) and the settings panel
// (Settings). Menu owns the buttons' reactions: clicks, opening panels,
// links to the makers' pages and the changes of screen. Esc closes the
// panel on top as its close button would and does nothing else here.
// Nodes: Background, Title (Lettering, Tagline, MonsterTrans), MenuMain, Ads,
// LoadMenu, Settings, Sfx, Sfx2.
#include <string>

#include "platform/controls/Control.h"

namespace qm {

class AnimationPlayer;
class AudioPlayer;
class Ads;
class Button;
class LoadMenu;
class MenuMain;
class Settings;

class Menu : public Control {
public:
    static constexpr const char* SCENE_ID = "game/Menu";
    static constexpr double TRANS_SECONDS = 0.45;

    Menu();
    ~Menu() override;

    LoadMenu* load_menu() const { return LOADMENU; }
    Settings* settings() const { return SETTINGS; }
    MenuMain* menu_main() const { return MENUMAIN; }
    Ads* ads() const { return ADS; }
    AnimationPlayer* title_anim() const { return TRANS; }
    Button* load_button() const { return LOADGAME2; }
    Button* continue_button() const { return CONTINUE; }

    // The reactions, by the names of their buttons.
    // Continue loads the slot saved last, as its click in the load panel would.
    void _on_Continue_pressed();
    void _on_Start_pressed();
    void _on_LoadGame_pressed();
    void _on_Settings_pressed();
    void _on_Achievements_pressed();
    void _on_Gallery_pressed();
    void _on_Prologue_pressed();
    void _on_QuitGame_pressed();
    void _on_Launch_pressed();
    void _on_Return2_pressed();
    void _on_LoadMenu_saved(bool saved);
    void _on_Close_pressed();
    // Opens one of the makers' pages after the click.
    void open_link(const std::string& url);

protected:
    void _ready() override;
    void _unhandled_input(InputEvent& event) override;

private:
    void build_title();
    void wire_sounds(Button* button);
    // Load and Continue follow what the last listing of the slots found.
    void sync_load_entries();

    MenuMain* MENUMAIN = nullptr;
    LoadMenu* LOADMENU = nullptr;
    Settings* SETTINGS = nullptr;
    Ads* ADS = nullptr;
    AnimationPlayer* TRANS = nullptr;
    Button* LOADGAME2 = nullptr;
    Button* CONTINUE = nullptr;
    AudioPlayer* SFX = nullptr;
    AudioPlayer* SFX2 = nullptr;
};

}  // namespace qm
