/*
 * Builds the front screen and turns its button presses into open panels, opened links and changes
 * of scene. The constructor creates the nodes and connects their signals; _ready then reads
 * Globals and the save slots, which decide whether the list shows at once and which load entries
 * can be pressed. Presses of Launch and Return are heard twice: MenuMain slides the buttons while
 * this class runs the title animation, so both move together. The menu_list_on_return flag in
 * Globals carries the wish to reopen the list across a change of scene.
 */
#include "game/Menu.h"

#include "services/Globals.h"
#include "game/LoadMenu.h"
#include "game/MenuMain.h"
#include "game/Settings.h"
#include "marketing/Ads.h"
#include "platform/input/InputMap.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/controls/Button.h"
#include "platform/controls/Label.h"
#include "platform/draw/Renderer.h"
#include "platform/draw/Sprite.h"
#include "platform/files/OS.h"
#include "platform/scene/AnimationPlayer.h"
#include "platform/scene/SceneTree.h"
#include "services/Links.h"
#include "services/Save.h"
#include "services/Sound.h"
#include "ui/WayBack.h"

namespace qm {

namespace {

constexpr double W = Renderer::CANVAS_WIDTH;
constexpr double H = Renderer::CANVAS_HEIGHT;
constexpr Vec2 LETTERING_SIZE{1280, 360};
// The title rests large in the middle for the launcher and moves up and to
// the left, smaller, to make room for the menu list.
constexpr Vec2 TITLE_LAUNCHER{W / 2, 400};
constexpr Vec2 TITLE_MENU{560, 250};
// At this scale the 1280 by 360 lettering measures 921.6 by 259.2.
constexpr double TITLE_MENU_SCALE = 0.72;

void click() {
    // Without a Sound service this does nothing, so callers need no check of their own.
    if (Sound* s = Sound::get()) s->play_click();
}

void go_to(const std::string& scene_id) {
    if (Globals* g = Globals::get()) g->change_scene(scene_id);
}

// A screen of the menu list that leads only back here.
void go_from_list_to(const std::string& scene_id) {
    // Set before the change of scene, because the next Menu to start reads it in its _ready and
    // clears it there.
    if (Globals* g = Globals::get()) g->menu_list_on_return = true;
    go_to(scene_id);
}

// Some links are held as a Value. Anything but a string becomes an empty string, which open_link
// takes as no page to open.
std::string link_text(const Value& v) { return v.is_string() ? v.as_string() : std::string(); }

}  // namespace

Menu::Menu() : Control("Menu") {
    set_rect(Rect2(0, 0, W, H));
    set_mouse_filter(MouseFilter::Ignore);

    auto* backdrop = add<Sprite>("Background", "game/menu_city.svg");
    backdrop->set_centered(false);
    // The street has no outlines to keep sharp: at two thirds and scaled up
    // it looks the same and rasterises in less than half the time.
    backdrop->set_picture_size({W * 2.0 / 3.0, H * 2.0 / 3.0});
    // Two thirds times 1.5 is 1, so the picture covers the canvas exactly; the two factors must
    // change together.
    backdrop->set_scale({1.5, 1.5});
    backdrop->set_raster_boost(1.5);

    build_title();

    MENUMAIN = add<MenuMain>();
    // The order of these calls is the order on screen, since add_entry places each button below
    // the ones already there.
    CONTINUE = MENUMAIN->add_entry("Continue", "Continue");
    Button* start = MENUMAIN->add_entry("Start", "New Game");
    LOADGAME2 = MENUMAIN->add_entry("LoadGame2", "Load Game");
    Button* prologue = MENUMAIN->add_entry("Prologue", "Prologue");
    Button* settings = MENUMAIN->add_entry("Settings", "Settings");
    Button* achievements = MENUMAIN->add_entry("Achievements", "Achievements");
    Button* gallery = MENUMAIN->add_entry("Gallery", "Gallery");
    Button* more = MENUMAIN->add_entry("Moregames", "More Games");
    Button* support = MENUMAIN->add_entry("SupportUs", "Support Us");
    // MenuMain::_ready and _unhandled_input below both look this button up by the name Return, so
    // a new name has to be changed in all three places.
    Button* back = MENUMAIN->add_entry("Return", "Back");

    Button* patreon = MENUMAIN->add_link("LinkPatreon", "Members");
    Button* itch = MENUMAIN->add_link("LinkItch", "Our Store");
    Button* ss = MENUMAIN->add_link("LinkSubscribestar", "Members+");
    Button* discord = MENUMAIN->add_link("LinkDiscord", "Community");
    Button* twitter = MENUMAIN->add_link("LinkTwitter", "Follow Us");

    auto* download = MENUMAIN->add<Button>("DownloadPage", "Download page");
    download->set_flat(true);
    download->set_font_size(20);
    download->set_font_color(theme::text_dim);
    download->set_rect(Rect2(W - 230, H - 96, 210, 40));

    ADS = add<Ads>();
    ADS->set_position({W - 640, Ads::REST_Y});

    LOADMENU = add<LoadMenu>();
    SETTINGS = add<Settings>();

    SFX = add<AudioPlayer>("Sfx");
    SFX->set_stream("assets/audio/click.wav");
    SFX->set_bus("effects");
    SFX2 = add<AudioPlayer>("Sfx2");
    SFX2->set_stream("assets/audio/hover.wav");
    SFX2->set_bus("effects");

    CONTINUE->pressed.connect(this, [this] { _on_Continue_pressed(); });
    start->pressed.connect(this, [this] { _on_Start_pressed(); });
    LOADGAME2->pressed.connect(this, [this] { _on_LoadGame_pressed(); });
    prologue->pressed.connect(this, [this] { _on_Prologue_pressed(); });
    settings->pressed.connect(this, [this] { _on_Settings_pressed(); });
    achievements->pressed.connect(this, [this] { _on_Achievements_pressed(); });
    gallery->pressed.connect(this, [this] { _on_Gallery_pressed(); });
    back->pressed.connect(this, [this] { _on_Return2_pressed(); });
    MENUMAIN->launch_button()->pressed.connect(this, [this] { _on_Launch_pressed(); });
    MENUMAIN->quit_button()->pressed.connect(this, [this] { _on_QuitGame_pressed(); });

    // Each link is read when pressed, from the one Links of the run.
    auto links = [] { return Links::get(); };
    // Several buttons share a page: support opens the same link as patreon, while download and
    // more open the same one as itch. With no Links, open_link gets an empty string and only the
    // click is heard.
    patreon->pressed.connect(this, [this, links] { open_link(links() ? link_text(links()->patreon_link) : ""); });
    support->pressed.connect(this, [this, links] { open_link(links() ? link_text(links()->patreon_link) : ""); });
    itch->pressed.connect(this, [this, links] { open_link(links() ? link_text(links()->itch_link) : ""); });
    download->pressed.connect(this, [this, links] { open_link(links() ? link_text(links()->itch_link) : ""); });
    more->pressed.connect(this, [this, links] { open_link(links() ? link_text(links()->itch_link) : ""); });
    ss->pressed.connect(this, [this, links] { open_link(links() ? link_text(links()->ss_link) : ""); });
    discord->pressed.connect(this, [this, links] { open_link(links() ? links()->discord_link : ""); });
    twitter->pressed.connect(this, [this, links] { open_link(links() ? links()->twitter_link : ""); });

    LOADMENU->saved.connect(this, [this](bool ok) { _on_LoadMenu_saved(ok); });
    LOADMENU->close_pressed.connect(this, [this] { _on_Close_pressed(); });

    // Has to run after the last add_entry and add_link, as it wires only the children present now.
    // The cast passes over children that are not buttons; download is a child of MENUMAIN itself,
    // so it is named by hand below.
    for (const auto& child : MENUMAIN->menu()->children())
        if (auto* b = dynamic_cast<Button*>(child.get())) wire_sounds(b);
    for (const auto& child : MENUMAIN->links()->children())
        if (auto* b = dynamic_cast<Button*>(child.get())) wire_sounds(b);
    for (Button* b : {MENUMAIN->launch_button(), MENUMAIN->quit_button(), download}) wire_sounds(b);
}

Menu::~Menu() = default;

void Menu::build_title() {
    auto* title = add<Control>("Title");
    title->set_mouse_filter(MouseFilter::Ignore);
    title->set_position(TITLE_LAUNCHER);
    auto* lettering = title->add<Sprite>("Lettering", "game/title.svg");
    lettering->set_picture_size(LETTERING_SIZE);
    auto* tagline = title->add<Label>("Tagline", "NIGHT SHIFT AT THE LENDING OFFICE");
    tagline->set_font(FontStyle::Bold);
    tagline->set_font_size(30);
    tagline->set_font_color({0.435, 0.561, 0.722});
    tagline->set_shadow_color({0, 0, 0, 0.8});
    tagline->set_align(HAlign::Center);
    // The children are laid out around the title's origin, so moving or scaling that one node
    // carries them all. Here the left edge is -640 and the top is 180 + 4 = 184, just below half
    // the lettering's height.
    tagline->set_rect(Rect2(-LETTERING_SIZE.x / 2, LETTERING_SIZE.y / 2 + 4, LETTERING_SIZE.x, 40));
    tagline->set_mouse_filter(MouseFilter::Ignore);
    TRANS = title->add<AnimationPlayer>("MonsterTrans");
    // Position and scale share one length, so the title arrives and reaches its smaller size at
    // the same moment. Played forwards it goes from launcher to list, backwards from list to
    // launcher.
    TRANS->add_animation("trans1", TRANS_SECONDS)
        .track_vec2([title](Vec2 p) { title->set_position(p); }, {{0, TITLE_LAUNCHER}, {TRANS_SECONDS, TITLE_MENU}})
        .track([title](double s) { title->set_scale({s, s}); }, {{0, 1.0}, {TRANS_SECONDS, TITLE_MENU_SCALE}});
}

void Menu::wire_sounds(Button* button) {
    button->button_down.connect(this, [this] { SFX->play(); });
    button->mouse_entered.connect(this, [this] { SFX2->play(); });
}

void Menu::_ready() {
    Globals* g = Globals::get();
    if (g) g->gallery_mode = false;
    if (g && g->menu_list_on_return) {
        // Back from a screen the list opened: the list, as the player left it.
        g->menu_list_on_return = false;
        // Counts on MenuMain::_ready having run, since that puts up the launcher and hides the
        // list. The override forces both slides whatever the visible flags say, and at 0.01 the
        // entries move together without their stagger.
        MENUMAIN->hide_launch(0.01, true);
        MENUMAIN->show_menu(0.01, true);
        TRANS->play("trans1");
        // Jumps to the end, so the title stands at its place beside the list without travelling
        // there, and Return can play the way back from that point.
        TRANS->advance_to_end();
    }
    ADS->anim()->play("intro-top");
    MENUMAIN->version()->set_text((g ? g->version : std::string()) + " (" + OS::name() + ")");
    // The entries are set from save_count, so the slots are listed first.
    LOADMENU->load_save_buttons();
    sync_load_entries();
}

void Menu::sync_load_entries() {
    if (LOADMENU->save_count <= 0) LOADGAME2->set_disabled(true);
    CONTINUE->set_disabled(LOADMENU->save_count <= 0);
}

// --- reactions ---

void Menu::_on_Continue_pressed() {
    Save* save = Save::get();
    // An empty name covers both a missing Save service and a game with no slot saved yet; either
    // way the press ends with a click.
    std::string newest = save ? save->newest_slot() : std::string();
    if (newest.empty()) {
        click();
        return;
    }
    // Start leaves save_mode set, and _on_Close_pressed here clears only new_mode, so all three
    // modes are reset before the slot's click is acted out.
    LOADMENU->save_mode = false;
    LOADMENU->new_mode = false;
    LOADMENU->copy_mode = false;
    LOADMENU->_on_save_clicked(newest);
}

void Menu::_on_Start_pressed() {
    click();
    // A new game begins with the choice of a slot, so the load panel opens with both modes on. The
    // title is written after show_panel, so it stands whatever the panel does while opening.
    LOADMENU->save_mode = true;
    LOADMENU->new_mode = true;
    LOADMENU->show_panel();
    LOADMENU->title()->set_text("NEW GAME");
}

void Menu::_on_LoadGame_pressed() {
    click();
    // A panel that is already open keeps its mode; otherwise this press would switch save_mode off
    // under a New Game choice.
    if (LOADMENU->showing) return;
    LOADMENU->save_mode = false;
    LOADMENU->show_panel();
}

void Menu::_on_Settings_pressed() {
    click();
    if (!SETTINGS->showing) SETTINGS->show_settings(true);
}

void Menu::_on_Achievements_pressed() { go_from_list_to("game/AchievementsGallery"); }

void Menu::_on_Gallery_pressed() {
    click();
    go_from_list_to("ui/gallery");
}

void Menu::_on_Prologue_pressed() {
    click();
    go_from_list_to("game/MainIntro");
}

void Menu::_on_QuitGame_pressed() {
    click();
    if (SceneTree* t = tree()) t->quit(0);
}

void Menu::_on_Launch_pressed() { TRANS->play("trans1"); }

// Runs the same 0.45 seconds in reverse, back to the middle at full scale.
void Menu::_on_Return2_pressed() { TRANS->play_backwards("trans1"); }

void Menu::_on_LoadMenu_saved(bool saved) {
    // Uses go_to and not go_from_list_to, so entering the game does not ask for the list on
    // return. A false result leaves the player on this screen.
    if (saved) go_to("game/Game");
}

void Menu::_on_Close_pressed() {
    // The slots may have changed while the panel was open, so they are listed again before the
    // entries are set. Clearing new_mode keeps a later Load Game from opening as a new game.
    LOADMENU->load_save_buttons();
    sync_load_entries();
    LOADMENU->new_mode = false;
}

void Menu::open_link(const std::string& url) {
    click();
    // An empty url has already had its click by now and opens nothing.
    if (!url.empty()) Links::open(url);
}

void Menu::_unhandled_input(InputEvent& event) {
    // Esc, or B on a controller: the panel on top closes; with none open,
    // the menu list goes back to the launcher as its Back entry does.
    if (!InputMap::instance().is_action_pressed(event, "cancel")) return;
    // Asked before showing, so that one press answers No to the question instead of closing the
    // panel that asked it.
    if (LOADMENU->cshowing) {
        event.handled = true;
        LOADMENU->_on_ConfirmationNo_pressed();
    } else if (LOADMENU->showing) {
        event.handled = true;
        LOADMENU->_on_Close_pressed();
    } else if (SETTINGS->showing) {
        event.handled = true;
        SETTINGS->_on_Close_pressed();
    } else if (MENUMAIN->menu_visible) {
        // Goes through the Return button, whose press both slides the buttons and runs the title
        // back. With only the launcher up no branch applies, and the event stays unhandled here.
        press_way_back(event, MENUMAIN->menu()->get<Button>("Return"));
    }
}

}  // namespace qm
