#pragma once
// The two faces of the main menu and how they slide into each other: the
// launcher (Start/Launch and Start/QuitGame), the menu list (Menu) and the
// column of links to the makers' pages (Links), which comes in with the
// menu list. Every slide runs on the one property tween (Tween); links and
// menu entries move one after another, the last child first, 0.05 s apart.
// The buttons' own reactions (a click, a new screen) belong to Menu; this
// class only moves things. Nodes: Start (Launch, QuitGame), Links, Menu,
// Version, Tween.
#include <string>

#include "platform/controls/Control.h"
#include "platform/draw/Theme.h"

namespace qm {

class Button;
class CanvasItem;
class Label;
class Tween;

class MenuMain : public Control {
public:
    // The pause between one link or entry and the next.
    static constexpr double STAGGER = 0.05;
    static constexpr double LAUNCH_Y = 0;
    static constexpr double QUIT_Y = 63;
    static constexpr double LAUNCH_HIDDEN_Y = 180;
    static constexpr double LINK_HIDDEN_X = -250;
    static constexpr double ENTRY_HIDDEN_X = 300;

    MenuMain();
    ~MenuMain() override;

    bool launcher_visible = true;
    bool menu_visible = false;

    void launcher_toggle(bool show = true);
    void show_launch(double speed = 0.2, bool override = false);
    void hide_launch(double speed = 0.2, bool override = false);
    void show_menu(double speed = 0.2, bool override = false);
    void hide_menu(double speed = 0.2, bool override = false);
    // One linear tween of `property` ("position:x", "position:y" or
    // "modulate:a") of the node from start to end over `duration`, started
    // on the shared tween after `delay`.
    void tween(CanvasItem* node, const std::string& property, double start, double end, double duration,
               double delay = 0);

    Control* start() const { return START; }
    Control* links() const { return LINKS; }
    Control* menu() const { return MENU; }
    Button* launch_button() const { return LAUNCH; }
    Button* quit_button() const { return QUIT; }
    Label* version() const { return VERSION; }
    Tween* shared_tween() const { return TWEEN; }

    // The look of the menu list's entries, which the screens the list opens
    // use for their way back too.
    static ButtonLook entry_look();

    // Adds an entry to the menu list or the link column, in list order.
    Button* add_entry(const std::string& name, const std::string& text);
    Button* add_link(const std::string& name, const std::string& text);

protected:
    void _ready() override;

private:
    void slide_column(Control* column, double from_x, double to_x, double from_a, double to_a, double speed,
                      bool always_pause);

    Control* START = nullptr;
    Button* LAUNCH = nullptr;
    Button* QUIT = nullptr;
    Control* LINKS = nullptr;
    Control* MENU = nullptr;
    Label* VERSION = nullptr;
    Tween* TWEEN = nullptr;
};

}  // namespace qm
