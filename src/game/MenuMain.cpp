/*
 * Slides the launcher, the link column and the menu list in and out by running short tweens of
 * position and alpha on one shared Tween. launcher_toggle pairs a show with a hide, and each of
 * these returns early if its visible flag already agrees, unless override is set. The flags change
 * when a slide starts, not when it ends. The Return entry must be added before _ready, which
 * connects it and sets the opening state.
 */
#include "game/MenuMain.h"

#include "engine/StoryLook.h"
#include "platform/controls/Button.h"
#include "platform/controls/Label.h"
#include "platform/draw/Renderer.h"
#include "platform/scene/Tween.h"

namespace qm {

namespace {

constexpr double W = Renderer::CANVAS_WIDTH;
constexpr double H = Renderer::CANVAS_HEIGHT;
constexpr Vec2 LAUNCH_SIZE{360, 56};
constexpr Vec2 ENTRY_SIZE{440, 62};
// Counted from the top of one entry to the top of the next: entries 62 high leave 14 free between
// them, and links 54 high with LINK_GAP leave 12.
constexpr double ENTRY_GAP = 76;
constexpr Vec2 LINK_SIZE{240, 54};
constexpr double LINK_GAP = 66;

ButtonLook launcher_look() {
    ButtonLook b = story_look::choice_button();
    b.font = FontStyle::Bold;
    b.font_size = 30;
    b.padding = {24, 8};
    return b;
}

ButtonLook link_look() {
    ButtonLook b = story_look::nav_button();
    b.font = FontStyle::Regular;
    b.font_size = 22;
    b.padding = {16, 6};
    return b;
}

}  // namespace

MenuMain::MenuMain() : Control("MenuMain") {
    set_rect(Rect2(0, 0, W, H));
    set_mouse_filter(MouseFilter::Ignore);

    // The launcher sits low in the middle, under the title.
    START = add<Control>("Start");
    // The height is 63 + 56 = 119, which just holds both buttons at rest. floor keeps the left
    // edge on a whole unit.
    START->set_rect(Rect2(std::floor((W - LAUNCH_SIZE.x) / 2), 700, LAUNCH_SIZE.x, QUIT_Y + LAUNCH_SIZE.y));
    START->set_mouse_filter(MouseFilter::Ignore);
    LAUNCH = START->add<Button>("Launch", "Start");
    QUIT = START->add<Button>("QuitGame", "Quit");
    for (Button* b : {LAUNCH, QUIT}) b->set_look(launcher_look());
    LAUNCH->set_rect(Rect2(0, LAUNCH_Y, LAUNCH_SIZE.x, LAUNCH_SIZE.y));
    QUIT->set_rect(Rect2(0, QUIT_Y, LAUNCH_SIZE.x, LAUNCH_SIZE.y));

    // The link column hugs the left edge and leaves the canvas when hidden.
    LINKS = add<Control>("Links");
    LINKS->set_rect(Rect2(10, 420, LINK_SIZE.x, 5 * LINK_GAP));
    LINKS->set_mouse_filter(MouseFilter::Ignore);

    // The menu list stands right of centre, over the street.
    MENU = add<Control>("Menu");
    // Leaves room for ten entries, from 230 down to 230 + 760 = 990; a longer list needs new
    // numbers here.
    MENU->set_rect(Rect2(W - ENTRY_SIZE.x - 150, 230, ENTRY_SIZE.x, 10 * ENTRY_GAP));
    MENU->set_mouse_filter(MouseFilter::Ignore);

    VERSION = add<Label>("Version");
    VERSION->set_font_size(22);
    VERSION->set_font_color(theme::text_dim);
    VERSION->set_shadow_color({0, 0, 0, 0.7});
    VERSION->set_align(HAlign::Right);
    VERSION->set_rect(Rect2(W - 520, H - 50, 500, 30));

    TWEEN = add<Tween>("Tween");
}

MenuMain::~MenuMain() = default;

ButtonLook MenuMain::entry_look() {
    ButtonLook b = story_look::choice_button();
    b.font_size = 30;
    b.padding = {24, 8};
    return b;
}

Button* MenuMain::add_entry(const std::string& name, const std::string& text) {
    auto* b = MENU->add<Button>(name, text);
    b->set_look(entry_look());
    // child_count already includes the new button, hence the minus one: the first entry sits at 0,
    // the third at 2 * 76 = 152.
    b->set_rect(Rect2(0, (MENU->child_count() - 1) * ENTRY_GAP, ENTRY_SIZE.x, ENTRY_SIZE.y));
    return b;
}

Button* MenuMain::add_link(const std::string& name, const std::string& text) {
    auto* b = LINKS->add<Button>(name, text);
    b->set_look(link_look());
    b->set_rect(Rect2(0, (LINKS->child_count() - 1) * LINK_GAP, LINK_SIZE.x, LINK_SIZE.y));
    return b;
}

void MenuMain::_ready() {
    LAUNCH->pressed.connect(this, [this] { launcher_toggle(false); });
    if (auto* back = MENU->get<Button>("Return")) back->pressed.connect(this, [this] { launcher_toggle(true); });
    // The visible flags already hold these values at the start, so without override both calls
    // would return and leave the entries in view.
    hide_menu(0.01, true);
    show_launch(0.01, true);
}

// --- slides ---

void MenuMain::tween(CanvasItem* node, const std::string& property, double start, double end, double duration,
                     double delay) {
    std::function<void(double)> setter;
    // Each position setter reads the other coordinate at the time it is called, so tweens of x and
    // y on one node do not undo each other.
    if (property == "position:x")
        setter = [node](double x) { node->set_position({x, node->position().y}); };
    else if (property == "position:y")
        setter = [node](double y) { node->set_position({node->position().x, y}); };
    else if (property == "modulate:a")
        // Fully faded means gone: nothing a player cannot see takes a click.
        setter = [node](double a) {
            node->set_modulate({1, 1, 1, a});
            node->set_visible(a > 0);
        };
    else
        return;
    // Without a delay the start value applies at once. A delayed item is not moved here, so it
    // does not jump ahead of its turn.
    if (delay <= 0) setter(start);
    TWEEN->interpolate(node->name() + ":" + property, setter, start, end, duration, delay, node);
    TWEEN->start();
}

// speed is a duration in seconds, so a smaller value is faster. Going backwards, the last child
// starts at once and the first of ten waits 9 * 0.05 = 0.45 seconds, ending its move at 0.65 with
// the default 0.2.
void MenuMain::slide_column(Control* column, double from_x, double to_x, double from_a, double to_a, double speed,
                            bool always_pause) {
    const auto& kids = column->children();
    double delay = 0;
    // A forced call at exactly 0.01 moves the menu entries together; the links pass always_pause
    // and keep their stagger even then.
    bool pause = always_pause || speed > 0.01;
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* item = dynamic_cast<CanvasItem*>(it->get());
        if (!item) continue;
        tween(item, "position:x", from_x, to_x, speed, delay);
        tween(item, "modulate:a", from_a, to_a, speed / 2, delay);
        if (pause) delay += STAGGER;
    }
}

// Both buttons rise from a common height of 180 to 0 and 63, while START fades in over half that
// time. The links leave in the same call, because they belong with the menu list.
void MenuMain::show_launch(double speed, bool override) {
    if (launcher_visible && !override) return;
    launcher_visible = true;
    tween(LAUNCH, "position:y", LAUNCH_HIDDEN_Y, LAUNCH_Y, speed);
    tween(QUIT, "position:y", LAUNCH_HIDDEN_Y, QUIT_Y, speed);
    tween(START, "modulate:a", 0, 1, speed / 2);
    slide_column(LINKS, 0, LINK_HIDDEN_X, 1, 0, speed, true);
}

void MenuMain::hide_launch(double speed, bool override) {
    if (!launcher_visible && !override) return;
    launcher_visible = false;
    tween(LAUNCH, "position:y", LAUNCH_Y, LAUNCH_HIDDEN_Y, speed);
    tween(QUIT, "position:y", QUIT_Y, LAUNCH_HIDDEN_Y, speed);
    // Alpha 0 also hides START, so at the default speed the buttons are gone after 0.1 seconds,
    // halfway down.
    tween(START, "modulate:a", 1, 0, speed / 2);
    slide_column(LINKS, LINK_HIDDEN_X, 0, 0, 1, speed, true);
}

void MenuMain::show_menu(double speed, bool override) {
    if (menu_visible && !override) return;
    menu_visible = true;
    slide_column(MENU, ENTRY_HIDDEN_X, 0, 0, 1, speed, false);
}

void MenuMain::hide_menu(double speed, bool override) {
    if (!menu_visible && !override) return;
    menu_visible = false;
    // The fade takes half the slide, so an entry vanishes after about 150 of its 300 units.
    slide_column(MENU, 0, ENTRY_HIDDEN_X, 1, 0, speed, false);
}

void MenuMain::launcher_toggle(bool show) {
    if (show) {
        show_launch();
        hide_menu();
    } else {
        hide_launch();
        show_menu();
    }
}

}  // namespace qm
