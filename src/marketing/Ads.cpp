/*
 * Builds two clickable tiles that open store pages, each paired with a close button that is its
 * sibling rather than its child. The constructor makes the nodes and stores the bare addresses;
 * entering the tree turns those into the tracked links that the press handlers open. Closing a
 * tile only hides it and its button, and the layout pass works from tile visibility, so that flag
 * decides the arrangement.
 */
#include "marketing/Ads.h"

#include "platform/controls/Button.h"
#include "platform/controls/ColorRect.h"
#include "platform/controls/Label.h"
#include "platform/controls/TextureButton.h"
#include "platform/files/OS.h"
#include "platform/scene/AnimationPlayer.h"
#include "services/Links.h"
#include "services/Sound.h"

#ifndef QM_BUILD_LINK_BRISK
#error "The store pages are build settings; build through CMakeLists.txt, which defines them."
#endif

namespace qm {

namespace {

constexpr Vec2 TILE_SIZE{300, 132};
constexpr double CLOSE_SIZE = 34;
constexpr double CAPTION_H = 62;
constexpr double GAP = 20;
constexpr double INTRO_TOP_SECONDS = 0.45;

void click() {
    // Without a sound service the press still does its work, just silently.
    if (Sound* s = Sound::get()) s->play_click();
}

ButtonLook close_look() {
    // Starts from the theme's button, so whatever is not set below keeps the theme's value.
    ButtonLook b = theme::button();
    b.normal = {{0.055, 0.065, 0.11, 0.9}, {0.89, 0.70, 0.36, 0.6}, 1.5, CLOSE_SIZE / 2};
    b.hover = {{0.16, 0.15, 0.17, 0.97}, theme::accent_bright, 2, CLOSE_SIZE / 2};
    b.pressed = b.hover;
    b.font_size = 18;
    b.font = FontStyle::Bold;
    b.padding = {0, 0};
    return b;
}

}  // namespace

Ads::Ads() : Control("Ads") {
    set_mouse_filter(MouseFilter::Ignore);
    base_brisk_link = Links::build_addresses().brisk;
    base_hollin_link = Links::build_addresses().hollin;

    BRISK = make_tile("Brisk", "marketing/brisk.svg", "BRISK", "A courier's night, one street at a time",
                      &BRISK_CLOSE);
    HOLLIN = make_tile("Hollin", "marketing/hollin.svg", "HOLLIN", "Keep the lighthouse lit until dawn",
                       &HOLLIN_CLOSE);
    BRISK->pressed.connect(this, [this] { _on_Brisk_pressed(); });
    HOLLIN->pressed.connect(this, [this] { _on_Hollin_pressed(); });
    BRISK_CLOSE->pressed.connect(this, [this] { _on_BriskClose_pressed(); });
    HOLLIN_CLOSE->pressed.connect(this, [this] { _on_HollinClose_pressed(); });

    ANIM = add<AnimationPlayer>("Anim");
    // Both tracks run over the same 0.45 seconds. With a tile height of 132 the strip starts at y
    // = -172, its lower edge 40 above the parent's top, and ends at REST_Y. Only y is animated; x
    // is read back at each step, so horizontal placement set elsewhere survives.
    ANIM->add_animation("intro-top", INTRO_TOP_SECONDS)
        .track([this](double y) { set_position({position().x, y}); },
               {{0, -(TILE_SIZE.y + 40)}, {INTRO_TOP_SECONDS, REST_Y}})
        .track([this](double a) { set_modulate({1, 1, 1, a}); }, {{0, 0}, {INTRO_TOP_SECONDS, 1}});
}

Ads::~Ads() = default;

// Returns the tile and hands its close button back through `close`, which must point to a valid
// variable. The button's node name is the tile's name plus "Close".
TextureButton* Ads::make_tile(const std::string& name, const std::string& picture, const std::string& title,
                              const std::string& line, Button** close) {
    auto* tile = add<TextureButton>(name);
    tile->set_normal_picture(picture);
    tile->set_expand(true);
    tile->set_custom_minimum_size(TILE_SIZE);
    tile->set_size(TILE_SIZE);
    tile->set_accessible_name(title + ", another game of ours: " + line + ". Opens its store page.");

    // The words stand on a strip of night at the foot of the tile, inside
    // its edge, so the picture above stays clear.
    auto* strip = tile->add<ColorRect>("Caption", Color(0.043, 0.063, 0.125, 0.84));
    // With the current sizes this spans y = 70 to 130, leaving 2 units clear at the sides and
    // foot.
    strip->set_rect(Rect2(2, TILE_SIZE.y - CAPTION_H, TILE_SIZE.x - 4, CAPTION_H - 2));
    // The caption and both labels ignore the pointer so that a click on the words still presses
    // the tile.
    strip->set_mouse_filter(MouseFilter::Ignore);
    auto* heading = tile->add<Label>("Title", title);
    heading->set_font(FontStyle::Bold);
    heading->set_font_size(20);
    heading->set_font_color(theme::accent_bright);
    heading->set_rect(Rect2(12, TILE_SIZE.y - CAPTION_H + 2, TILE_SIZE.x - 24, 24));
    heading->set_mouse_filter(MouseFilter::Ignore);
    auto* tagline = tile->add<Label>("Line", line);
    tagline->set_font_size(13);
    tagline->set_font_color(theme::text);
    tagline->set_autowrap(true);
    // Begins at y = 96, where the heading's box ends, and stops at 130 with the strip; a taller
    // heading needs both offsets changed.
    tagline->set_rect(Rect2(12, TILE_SIZE.y - CAPTION_H + 26, TILE_SIZE.x - 24, CAPTION_H - 28));
    tagline->set_mouse_filter(MouseFilter::Ignore);

    *close = add<Button>(name + "Close", "X");
    (*close)->set_look(close_look());
    (*close)->set_size({CLOSE_SIZE, CLOSE_SIZE});
    (*close)->set_accessible_name("Hide the " + name + " tile");
    return tile;
}

// The links are empty until this runs.
void Ads::_enter_tree() { update_links(); }

void Ads::_layout_children() {
    double x = 0;
    const std::pair<TextureButton*, Button*> tiles[] = {{BRISK, BRISK_CLOSE}, {HOLLIN, HOLLIN_CLOSE}};
    for (const auto& [tile, close] : tiles) {
        // Hiding a tile does not hide its sibling button, so the button copies the tile's
        // visibility here.
        close->set_visible(tile->visible());
        // A hidden tile leaves x alone, so the next one takes its slot: Hollin sits at x = 320
        // beside Brisk, or at 0 once Brisk is closed.
        if (!tile->visible()) continue;
        tile->set_position({x, 0});
        close->set_position({x + TILE_SIZE.x - CLOSE_SIZE - 6, 6});
        x += TILE_SIZE.x + GAP;
    }
}

// Always room for both tiles, 620 by 132, even after one is closed.
Vec2 Ads::_minimum_size() const { return {2 * TILE_SIZE.x + GAP, TILE_SIZE.y}; }

// Rebuilds from the untouched base addresses, so repeated calls never stack queries. Call it again
// after changing a base address or a utm field; utm_medium is overwritten here with the system's
// name.
void Ads::update_links() {
    utm_medium = OS::name();
    utm_link = Links::query_string(utm_source, utm_medium, utm_campaign, utm_content);
    brisk_link = base_brisk_link + utm_link;
    hollin_link = base_hollin_link + utm_link;
}

void Ads::_on_Brisk_pressed() {
    click();
    Links::open(brisk_link);
}

void Ads::_on_Hollin_pressed() {
    click();
    Links::open(hollin_link);
}

void Ads::_on_BriskClose_pressed() {
    click();
    BRISK->hide();
    BRISK_CLOSE->hide();
}

void Ads::_on_HollinClose_pressed() {
    click();
    HOLLIN->hide();
    HOLLIN_CLOSE->hide();
}

}  // namespace qm
