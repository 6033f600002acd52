/*
 * Lays out the achievements screen and fills its grid with one panel per achievement. The
 * constructor builds the fixed parts: the backdrop, a band sized from the number of achievements,
 * the title, the empty grid and the Menu button. _ready() then walks the static achievement table,
 * asks the store which keys are unlocked and hands each row to create_entry(). Clicking the Menu
 * button leaves for the menu scene.
 */
#include "game/AchievementsGallery.h"

#include <cmath>

#include "services/Achievements.h"
#include "services/Globals.h"
#include "game/MenuMain.h"
#include "platform/controls/Button.h"
#include "platform/controls/ColorRect.h"
#include "platform/controls/GridContainer.h"
#include "platform/controls/Label.h"
#include "platform/draw/Renderer.h"
#include "platform/files/Resources.h"
#include "platform/scene/SceneRegistry.h"
#include "platform/scene/SceneTree.h"
#include "platform/draw/Theme.h"
#include "services/NotifUI.h"
#include "ui/WayBack.h"

namespace qm {

namespace {

constexpr double W = Renderer::CANVAS_WIDTH;
constexpr Vec2 ENTRY_SIZE{760, 150};
constexpr Vec2 GRID_GAP{40, 36};
constexpr int COLUMNS = 2;
constexpr double TITLE_TOP = 146;
constexpr double GRID_TOP = 386;
constexpr double BAND_MARGIN = 60;
constexpr Vec2 MENU_SIZE{320, 72};
constexpr double MENU_TOP = 862;

constexpr Color BACKDROP{0.055, 0.063, 0.098};
constexpr Color BAND{0.085, 0.095, 0.145};

}  // namespace

AchievementsGallery::AchievementsGallery() : Control("AchievementsGallery") {
    set_rect(Rect2(0, 0, W, Renderer::CANVAS_HEIGHT));
    set_mouse_filter(MouseFilter::Ignore);

    auto* background = add<ColorRect>("Background", BACKDROP);
    background->set_rect(Rect2(0, 0, W, Renderer::CANVAS_HEIGHT));

    // A darker band behind the grid holds the entries together.
    auto* band = add<ColorRect>("Band", BAND);
    // The cast keeps the division from dropping the remainder before ceil sees it: three
    // achievements in two columns give 1.5, hence 2 rows.
    const double rows = std::ceil(static_cast<double>(Achievements::achievements_static().size()) / COLUMNS);
    // Gaps lie only between rows, while the margin counts above and below. Two rows make 2 * 150 +
    // 1 * 36 + 2 * 60 = 456.
    const double band_height = rows * ENTRY_SIZE.y + (rows - 1) * GRID_GAP.y + 2 * BAND_MARGIN;
    band->set_rect(Rect2(0, GRID_TOP - BAND_MARGIN, W, band_height));
    band->set_mouse_filter(MouseFilter::Ignore);
    // The rules lie along the band's top and bottom edges; taking off 2, their own thickness,
    // keeps the lower one inside the band.
    for (double y : {0.0, band_height - 2}) {
        auto* rule = band->add<ColorRect>("Rule", Color(theme::accent.r, theme::accent.g, theme::accent.b, 0.45));
        rule->set_rect(Rect2(0, y, W, 2));
        rule->set_mouse_filter(MouseFilter::Ignore);
    }

    auto* title = add<Label>("Title", "Achievements");
    title->set_font(FontStyle::Bold);
    title->set_font_size(72);
    title->set_font_color(theme::accent_bright);
    title->set_shadow_color({0, 0, 0, 0.6});
    title->set_align(HAlign::Center);
    title->set_rect(Rect2(0, TITLE_TOP, W, 100));

    CONTAINER = add<GridContainer>("CONTAINER");
    CONTAINER->set_columns(COLUMNS);
    CONTAINER->set_separation(GRID_GAP.x, GRID_GAP.y);
    CONTAINER->set_mouse_filter(MouseFilter::Ignore);
    // Two columns and one gap come to 2 * 760 + 40 = 1560; the floor below keeps the centred grid
    // on a whole pixel.
    double grid_width = COLUMNS * ENTRY_SIZE.x + (COLUMNS - 1) * GRID_GAP.x;
    CONTAINER->set_position({std::floor((W - grid_width) / 2), GRID_TOP});

    MENU = add<Button>("Menu", "Menu");
    MENU->set_look(MenuMain::entry_look());
    MENU->set_rect(Rect2(std::floor((W - MENU_SIZE.x) / 2), MENU_TOP, MENU_SIZE.x, MENU_SIZE.y));
    MENU->set_font_size(30);
    MENU->pressed.connect(this, [this] { _on_Menu_pressed(); });
}

AchievementsGallery::~AchievementsGallery() = default;

void AchievementsGallery::_ready() {
    Globals* globals = Globals::get();
    // With no Globals or no store, every achievement is shown as locked.
    Achievements* store = globals ? globals->ACHIEVEMENTS : nullptr;
    for (const Achievements::Achievement& a : Achievements::achievements_static())
        create_entry(a.content, a.title, store && store->is_unlocked(a.key));
}

void AchievementsGallery::create_entry(const std::string& content, const std::string& title, bool unlocked) {
    std::unique_ptr<Node> built = SceneRegistry::instance().instantiate(notif);
    // For a moment both pointers hold the same node, so `built` must let go once the cast succeeds
    // or the node would be deleted twice. If the cast fails, `built` still owns the node and frees
    // it, and a plain NotifUI takes its place.
    std::unique_ptr<NotifUI> entry(dynamic_cast<NotifUI*>(built.get()));
    if (entry)
        built.release();
    else
        entry = std::make_unique<NotifUI>();
    entry->set_custom_minimum_size(ENTRY_SIZE);
    entry->set_font_sizes(32, 24);
    entry->set_title(Value(title));
    if (unlocked) {
        entry->set_content(content);
    } else {
        // The real text is never given to a locked entry, though its title still shows.
        entry->set_content(LOCKED_TEXT);
        entry->set_icon(LOCK_ICON);
        entry->set_modulate(LOCKED_TINT);
    }
    CONTAINER->add_child(std::move(entry));
}

void AchievementsGallery::_unhandled_input(InputEvent& event) { press_way_back(event, MENU); }

void AchievementsGallery::_on_Menu_pressed() {
    Globals::leave_for(*this, "game/Menu");
}

}  // namespace qm
