#include "game/PauseMenu.h"

#include <algorithm>
#include <cmath>

#include "engine/ReadingAids.h"
#include "engine/StoryLook.h"
#include "services/Globals.h"
#include "game/LeaveConfirm.h"
#include "game/LoadMenu.h"
#include "game/Settings.h"
#include "platform/controls/Button.h"
#include "platform/controls/ColorRect.h"
#include "platform/controls/Gui.h"
#include "platform/controls/HSlider.h"
#include "platform/controls/Label.h"
#include "platform/draw/Renderer.h"
#include "platform/input/InputMap.h"
#include "platform/scene/AnimationPlayer.h"
#include "platform/scene/SceneTree.h"
#include "services/Save.h"
#include "services/Sound.h"
#include "ui/PanelIntro.h"

namespace qm {

namespace {

constexpr double W = Renderer::CANVAS_WIDTH;
constexpr double H = Renderer::CANVAS_HEIGHT;
constexpr double PANEL_WIDTH = 560;
constexpr double ENTRY_WIDTH = 440;
constexpr double ENTRY_HEIGHT = 62;
constexpr double ENTRY_GAP = 14;
constexpr double TITLE_HEIGHT = 112;
constexpr double PANEL_PAD = 40;
constexpr int ENTRY_FONT = 30;
constexpr Color DIM{0.02, 0.03, 0.06, 0.62};

void click() {
    if (Sound* s = Sound::get()) s->play_click();
}

// The player's text size, as a factor.
double text_scale() {
    const Globals* g = Globals::get();
    return g ? static_cast<double>(Globals::valid_text_size(g->text_size)) / 100.0 : 1.0;
}

}  // namespace

PauseMenu::PauseMenu() : CanvasLayer("PauseMenu", LAYER) {
    // The one part of the screen that runs while the game is held.
    set_pause_mode(PauseMode::Process);

    SHADE = add<ColorRect>("Shade", DIM);
    SHADE->set_rect(Rect2(0, 0, W, H));

    PANEL = add<ColorRect>("Panel");
    PANEL->set_style(story_look::menu_panel());
    TITLE = PANEL->add<Label>("Title", "PAUSED");
    TITLE->set_font(FontStyle::Bold);
    TITLE->set_font_size(48);
    TITLE->set_font_color(theme::accent_bright);
    TITLE->set_shadow_color({0, 0, 0, 0.6});
    TITLE->set_align(HAlign::Center);
    ENTRIES = PANEL->add<Control>("Entries");
    ENTRIES->set_mouse_filter(Control::MouseFilter::Ignore);
    add_entry("Resume", "Resume")->pressed.connect(this, [this] { _on_Resume_pressed(); });
    add_entry("SaveAs", "Save as…")->pressed.connect(this, [this] { _on_SaveAs_pressed(); });
    add_entry("Load", "Load…")->pressed.connect(this, [this] { _on_Load_pressed(); });
    add_entry("Settings", "Settings")->pressed.connect(this, [this] { _on_Settings_pressed(); });
    add_entry("History", "History")->pressed.connect(this, [this] { _on_History_pressed(); });
    add_entry("MainMenu", "Main menu")->pressed.connect(this, [this] { _on_MainMenu_pressed(); });
    add_entry("Quit", "Quit")->pressed.connect(this, [this] { _on_Quit_pressed(); });
    lay_out_entries();

    // Asked before leaving when leaving costs something: the office's own
    // question, which answers while the game is held.
    LEAVE = add<LeaveConfirm>();
    LEAVE->leave.connect(this, [this] { _on_Leave_pressed(); });
    LEAVE->stay.connect(this, [this] { _on_Stay_pressed(); });

    LOADMENU = add<LoadMenu>();
    LOADMENU->saved.connect(this, [this](bool ok) {
        if (!ok) return;
        // Held through the fade, so the old screen cannot save over the
        // slot just loaded; the new screen starts running.
        leaving_ = true;
        if (Globals* g = Globals::get()) g->change_scene("game/Game");
    });
    SETTINGS = add<Settings>();

    ANIM = add<AnimationPlayer>("Anim");
    add_panel_intro(*ANIM, *PANEL, PANEL->position(), {0, 16}, INTRO_SECONDS);

    set_visible(false);
    set_process(false);
}

PauseMenu::~PauseMenu() = default;

Button* PauseMenu::add_entry(const std::string& name, const std::string& text) {
    auto* b = ENTRIES->add<Button>(name, text);
    b->set_look(story_look::nav_button());
    return b;
}

Button* PauseMenu::entry(const std::string& name) const { return ENTRIES->get<Button>(name); }

Label* PauseMenu::leave_message() const { return LEAVE->question(); }

bool PauseMenu::asking() const { return LEAVE->showing; }

void PauseMenu::lay_out_entries() {
    // The entries grow with the player's text size, and the panel with them.
    const double k = std::clamp(text_scale(), 1.0, 2.0);
    const double h = std::round(ENTRY_HEIGHT * k);
    const double w = std::round(ENTRY_WIDTH * std::min(k, 1.25));
    const double panel_w = std::max(PANEL_WIDTH, w + 2 * PANEL_PAD);
    std::size_t n = ENTRIES->child_count();
    const double list_h = static_cast<double>(n) * h + static_cast<double>(n - 1) * ENTRY_GAP;
    const double panel_h = TITLE_HEIGHT + list_h + PANEL_PAD;
    PANEL->set_rect(Rect2(std::floor((W - panel_w) / 2), std::floor((H - panel_h) / 2), panel_w, panel_h));
    TITLE->set_rect(Rect2(0, 30, panel_w, 64));
    ENTRIES->set_rect(Rect2(std::floor((panel_w - w) / 2), TITLE_HEIGHT, w, list_h));
    for (std::size_t i = 0; i < n; ++i) {
        auto* b = static_cast<Button*>(ENTRIES->child(i));
        ButtonLook look = story_look::nav_button();
        look.font_size = static_cast<int>(std::round(ENTRY_FONT * k));
        b->set_look(look);
        b->set_rect(Rect2(0, static_cast<double>(i) * (h + ENTRY_GAP), w, h));
    }
}

bool PauseMenu::is_toggle(const InputEvent& event) {
    const InputMap& map = InputMap::instance();
    return map.is_action_pressed(event, "cancel") || map.is_action_pressed(event, "menu");
}

// --- opening and closing ---

void PauseMenu::hold(bool on) {
    SceneTree* t = tree();
    if (!t) return;
    if (on && !holding_ && !t->paused()) {
        t->set_paused(true);
        holding_ = true;
    } else if (!on && holding_) {
        t->set_paused(false);
        holding_ = false;
    }
}

void PauseMenu::open() {
    if (showing || leaving_) return;
    // A picture a save asked for shows the game, not this menu.
    if (Save* save = Save::get()) save->take_picture_now();
    hold(true);
    showing = true;
    lay_out_entries();
    const Globals* g = Globals::get();
    Save* save = Save::get();
    // Only a game in a slot can be saved as another; a scene replayed from
    // the gallery has none.
    entry("SaveAs")->set_disabled(!save || !save->has_slot_data() || (g && g->gallery_mode));
    entry("History")->set_disabled(ReadingAids::active() == nullptr);
    LEAVE->close();
    set_visible(true);
    set_process(true);
    play_panel_intro(*ANIM, *PANEL, true);
    SHADE->show();
    click();
    entry("Resume")->grab_focus();
}

void PauseMenu::close() {
    if (!showing) return;
    showing = false;
    opener_ = nullptr;
    if (Gui* gui = Gui::of(tree())) gui->release_focus();
    set_visible(false);
    set_process(false);
    hold(false);
}

void PauseMenu::_exit_tree() {
    // Whatever the way out, the next screen runs.
    hold(false);
}

// --- the entries ---

void PauseMenu::_on_Resume_pressed() {
    click();
    close();
}

void PauseMenu::_on_SaveAs_pressed() {
    LOADMENU->save_mode = true;
    LOADMENU->new_mode = false;
    LOADMENU->copy_mode = true;
    LOADMENU->show_panel();
    click();
    opener_ = entry("SaveAs");
}

void PauseMenu::_on_Load_pressed() {
    LOADMENU->save_mode = false;
    LOADMENU->new_mode = false;
    LOADMENU->copy_mode = false;
    LOADMENU->show_panel();
    click();
    opener_ = entry("Load");
}

void PauseMenu::_on_Settings_pressed() {
    click();
    if (!SETTINGS->showing) SETTINGS->show_settings(true);
    if (Gui* gui = Gui::of(tree()); gui && gui->focus_visible()) SETTINGS->master_slider()->grab_focus();
    opener_ = entry("Settings");
}

void PauseMenu::_on_History_pressed() {
    // The history is read over the game it belongs to, which stays still
    // behind it as long as it is open.
    click();
    ReadingAids* aids = ReadingAids::active();
    close();
    if (aids) aids->toggle_history();
}

void PauseMenu::_on_MainMenu_pressed() { ask_before(false); }

void PauseMenu::_on_Quit_pressed() { ask_before(true); }

void PauseMenu::ask_before(bool quitting) {
    click();
    std::string warning = leave_warning ? leave_warning() : std::string();
    if (warning.empty()) {
        leave(quitting);
        return;
    }
    quitting_ = quitting;
    LEAVE->ask(warning);
}

void PauseMenu::_on_Leave_pressed() {
    click();
    LEAVE->close();
    leave(quitting_);
}

void PauseMenu::_on_Stay_pressed() {
    click();
    LEAVE->close();
    entry(quitting_ ? "Quit" : "MainMenu")->grab_focus();
}

void PauseMenu::leave(bool quitting) {
    if (quitting) {
        if (SceneTree* t = tree()) t->quit(0);
        return;
    }
    // Held through the fade, as for a load.
    leaving_ = true;
    if (Globals* g = Globals::get()) g->change_scene("game/Menu");
}

// --- keys ---

void PauseMenu::_process(double /*delta*/) {
    // A panel opened from an entry gives the focus back to it once closed.
    if (!opener_ || LOADMENU->showing || SETTINGS->showing) return;
    Button* back = opener_;
    opener_ = nullptr;
    lay_out_entries();
    back->grab_focus();
}

void PauseMenu::_unhandled_input(InputEvent& event) {
    if (!showing) return;
    if (is_toggle(event)) {
        event.handled = true;
        // The panel on top closes first, as its own close button would.
        if (asking())
            LEAVE->close();
        else if (LOADMENU->cshowing)
            LOADMENU->_on_ConfirmationNo_pressed();
        else if (LOADMENU->showing)
            LOADMENU->_on_Close_pressed();
        else if (SETTINGS->showing)
            SETTINGS->_on_Close_pressed();
        else
            _on_Resume_pressed();
        return;
    }
    // Up and down walk the list as Tab does; the controller's D-pad already does.
    if (event.kind == InputEvent::Kind::Key && event.pressed && (event.key == SDLK_UP || event.key == SDLK_DOWN)) {
        if (Gui* gui = Gui::of(tree())) event.key == SDLK_UP ? gui->focus_previous() : gui->focus_next();
        event.handled = true;
        return;
    }
    // Nothing else reaches the held game.
    if (event.kind == InputEvent::Kind::Key || event.kind == InputEvent::Kind::PadButton) event.handled = true;
}

}  // namespace qm
