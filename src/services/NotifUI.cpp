#include "services/NotifUI.h"

#include <algorithm>

#include "platform/controls/BoxContainer.h"
#include "platform/controls/Label.h"
#include "platform/draw/PictureCache.h"
#include "platform/draw/Renderer.h"
#include "platform/files/Resources.h"
#include "platform/draw/Sprite.h"
#include "platform/draw/Theme.h"

namespace qm {

namespace {

constexpr double PADDING = 18;
constexpr double ICON_GAP = 18;
constexpr double ICON_MAX = 120;

const BoxStyle& panel_style() {
    static const BoxStyle style{{0.075, 0.082, 0.125, 0.97}, theme::accent, 2, 12};
    return style;
}

}  // namespace

NotifUI::NotifUI() : Control("NotifUI") {
    set_mouse_filter(MouseFilter::Ignore);
    set_custom_minimum_size({DEFAULT_WIDTH, DEFAULT_HEIGHT});

    ICON = add<Sprite>("Icon");
    ICON->set_centered(false);

    VBOX = add<VBoxContainer>("VBox");
    VBOX->set_mouse_filter(MouseFilter::Ignore);
    VBOX->set_alignment(BoxContainer::Alignment::Center);
    VBOX->set_separation(4);

    TITLE = VBOX->add<Label>("Title");
    TITLE->set_font(FontStyle::Bold);
    TITLE->set_font_size(26);
    TITLE->set_font_color(theme::accent_bright);
    TITLE->set_clip_text(true);

    CONTENT = VBOX->add<Label>("Content");
    CONTENT->set_font_size(21);
    CONTENT->set_font_color(theme::text);
    CONTENT->set_autowrap(true);

    set_icon(DEFAULT_ICON);
}

NotifUI::~NotifUI() = default;

void NotifUI::set_title(const Value& title) {
    if (title.is_null()) {
        TITLE->set_text("");
        TITLE->hide();
    } else {
        TITLE->set_text(title.is_string() ? title.as_string() : title.to_text());
        TITLE->show();
    }
    update();
}

void NotifUI::set_content(const std::string& content) {
    CONTENT->set_text(content);
    update();
}

bool NotifUI::picture_loads(const std::string& path) {
    if (path.empty()) return false;
    // With a renderer the picture is really decoded: a damaged file comes back
    // as the placeholder, which must not be shown as an icon.
    if (PictureCache* cache = PictureCache::current()) {
        if (!cache->exists(path)) return false;
        auto picture = cache->get(path);
        return picture && !picture->placeholder;
    }
    return Resources::exists(path) || !Resources::picture_file(path).empty();
}

bool NotifUI::set_icon(const std::string& path) {
    bool loads = picture_loads(path);
    ICON->set_picture(loads ? path : std::string());
    ICON->set_visible(loads);
    update();
    return loads;
}

void NotifUI::set_font_sizes(int title, int content) {
    TITLE->set_font_size(title);
    CONTENT->set_font_size(content);
    update();
}

bool NotifUI::has_icon() const { return ICON->visible() && !ICON->picture().empty(); }

double NotifUI::text_left() const {
    double icon = std::min(ICON_MAX, custom_minimum_size().y - 2 * PADDING);
    return has_icon() && icon > 0 ? PADDING + icon + ICON_GAP : PADDING;
}

void NotifUI::fit_to_content() {
    double text_w = std::max(0.0, size().x - text_left() - PADDING);
    // The wrapped text is measured at the width it will be drawn at.
    CONTENT->set_size({text_w, 0});
    TITLE->set_size({text_w, 0});
    double needed = VBOX->minimum_size().y + 2 * PADDING;
    set_size({size().x, std::max(custom_minimum_size().y, std::ceil(needed))});
}

void NotifUI::_layout_children() {
    Vec2 s = size();
    // The icon keeps the size the panel's minimum height gives it, also
    // when a long text makes the panel taller.
    double icon = std::min(ICON_MAX, custom_minimum_size().y - 2 * PADDING);
    double text_x = text_left();
    if (has_icon() && icon > 0) {
        ICON->set_picture_size({icon, icon});
        ICON->set_position({PADDING, std::floor((s.y - icon) / 2)});
    }
    VBOX->set_rect(Rect2(text_x, PADDING * 0.5, std::max(0.0, s.x - text_x - PADDING), s.y - PADDING));
}

void NotifUI::_draw(Renderer& renderer) {
    Control::_draw(renderer);
    Rect2 r = global_rect();
    Color m = final_modulate();
    // A soft shadow lifts the panel off whatever lies below it.
    BoxStyle shadow{{0, 0, 0, 0.35}, {0, 0, 0, 0}, 0, 14};
    draw_box(renderer, Rect2(r.position + Vec2(0, 6), r.size), shadow, m);
    draw_box(renderer, r, panel_style(), m);
    // A faint inner line gives the panel an edge of beaten metal.
    BoxStyle inner{{0, 0, 0, 0}, {theme::accent.r, theme::accent.g, theme::accent.b, 0.22}, 1, 9};
    draw_box(renderer, Rect2(r.position + Vec2(4, 4), r.size - Vec2(8, 8)), inner, m);
}

}  // namespace qm
