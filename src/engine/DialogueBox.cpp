#include "engine/DialogueBox.h"

#include <cmath>

#include "engine/NAME_changer.h"
#include "engine/StoryLook.h"
#include "services/Globals.h"
#include "platform/draw/FontCache.h"
#include "platform/draw/Renderer.h"
#include "platform/draw/TextLayout.h"

namespace qm {

namespace {
constexpr const char* MORE_MARKER = "\u25BC";
constexpr int MARKER_SIZE = 20;
// What a growing box leaves free: the buttons under it, the edge above it.
constexpr double BOTTOM_ROOM = 150;
constexpr double TOP_ROOM = 40;
}  // namespace

DialogueBox::DialogueBox(std::string name, Rect2 text_rect, Growth growth)
    : RichTextLabel(std::move(name)), growth_(growth), bottom_(text_rect.end().y) {
    set_rect(text_rect);
    set_fit_content_height(true);
    set_font_size(story_look::TEXT_SIZE);
    set_font_color(story_look::text);
    set_shadow_color(story_look::text_shadow);
    set_line_spacing(story_look::LINE_SPACING);
    NAME = add<NAME_changer>("NAME");
    apply_reading_settings();
    // The plate sits on the panel's top edge, over its left corner.
    NAME->set_position({-story_look::BOX_PADDING.x + 26, -story_look::BOX_PADDING.y - 30});
}

void DialogueBox::apply_reading_settings() {
    // The player's text size scales the type; the box fits its content, so it
    // grows with it and three lines still fit. Setters that change nothing
    // request nothing, so a box at rest stays at rest.
    std::int64_t percent = 100;
    bool solid = false;
    std::int64_t spacing = 100, opacity = 100;
    if (Globals* globals = Globals::get()) {
        percent = Globals::valid_text_size(globals->text_size);
        solid = globals->solid_boxes;
        spacing = globals->access.line_spacing;
        opacity = globals->access.box_opacity;
    }
    int full = static_cast<int>(story_look::TEXT_SIZE * percent / 100);
    set_font_color(solid ? story_look::solid_text : story_look::text);
    // A long line at the largest text and spacing must not run off the
    // screen: the type steps down until the box fits the room it has. Worked
    // out once for each line and setting, so a box at rest stays at rest.
    const double room = growth_ == Growth::Down ? Renderer::CANVAS_HEIGHT - BOTTOM_ROOM - position().y
                                                : bottom_ - TOP_ROOM;
    std::string key = text() + "|" + std::to_string(full) + "|" + std::to_string(spacing) + "|" +
                      std::to_string(static_cast<int>(font())) + "|" + (FontCache::reading_face() ? "r" : "") + "|" +
                      std::to_string(Control::size().x);
    if (key != fitted_for_) {
        fitted_for_ = key;
        const int smallest = story_look::TEXT_SIZE * 3 / 4;
        for (fitted_size_ = full;; fitted_size_ -= 2) {
            set_font_size(fitted_size_);
            set_line_spacing(spacing_for(fitted_size_, spacing));
            if (fitted_size_ - 2 < smallest || get_content_height() <= room) break;
        }
    }
    set_font_size(fitted_size_);
    set_line_spacing(spacing_for(fitted_size_, spacing));
    if (solid != solid_ || opacity != opacity_) {
        solid_ = solid;
        opacity_ = opacity;
        update();
    }
}

double DialogueBox::spacing_for(int size, std::int64_t spacing) const {
    // 100 % is the box's own gap. More aims at a line pitch of that share of
    // 1.2 em, less what the face already leaves between its lines (the
    // reading face leaves a good deal).
    if (spacing <= 100) return story_look::LINE_SPACING;
    double pitch = 1.2 * size * static_cast<double>(spacing) / 100.0;
    double skip = FontCache::line_height(size, font());
    return std::max(story_look::LINE_SPACING, std::round(pitch - skip));
}

bool DialogueBox::fully_shown() const {
    return visible_characters() < 0 || visible_characters() >= get_total_character_count();
}

void DialogueBox::set_thought(bool on) {
    if (on == thought_) return;
    thought_ = on;
    set_font(on ? FontStyle::Oblique : FontStyle::Regular);
}

void DialogueBox::_process(double) {
    apply_reading_settings();
    if (growth_ != Growth::Up) return;
    // A box on the bottom keeps its bottom edge and grows upwards.
    double top = bottom_ - size().y;
    if (position().y != top) set_position({position().x, top});
}

void DialogueBox::_draw(Renderer& renderer) {
    Rect2 r = global_rect();
    Vec2 pad = story_look::BOX_PADDING * global_scale();
    Rect2 panel{r.position - pad, r.size + pad * 2.0};
    Color m = final_modulate();
    Rect2 shadow{panel.position + Vec2{0, 8}, panel.size};
    // Solid boxes are opaque whatever the opacity slider says.
    double see_through = solid_ ? 1.0 : static_cast<double>(opacity_) / 100.0;
    auto faded = [see_through](BoxStyle b) {
        b.background.a *= see_through;
        b.border.a *= see_through;
        return b;
    };
    // The shadow shows only below the panel: it is drawn in that band, and
    // the panel takes the shadow's share of darkness into its own opacity,
    // so the box looks as it did with the shadow under all of it but blends
    // one full layer a frame instead of two (under rain that is every frame).
    BoxStyle shade = faded(story_look::dialogue_shadow());
    BoxStyle look = solid_ ? story_look::solid_panel() : faded(story_look::dialogue_panel());
    auto over_shade = [&shade](Color c) {
        c.a = 1 - (1 - c.a) * (1 - shade.background.a);
        return c;
    };
    look.background = over_shade(look.background);
    look.border = over_shade(look.border);
    double band_top = panel.end().y - look.corner_radius - 1;
    renderer.push_clip({{shadow.position.x, band_top}, {shadow.size.x, shadow.end().y - band_top}});
    draw_box(renderer, shadow, shade, m);
    renderer.pop_clip();
    draw_box(renderer, panel, look, m);
    Rect2 inner{panel.position + Vec2{6, 6}, panel.size - Vec2{12, 12}};
    draw_box(renderer, inner, faded(story_look::dialogue_inner()), m);
    RichTextLabel::_draw(renderer);

    if (!text().empty() && fully_shown()) {
        TextStyle style{MARKER_SIZE, FontStyle::Regular, story_look::gold};
        TextLayout marker(TextLayout::plain(MORE_MARKER, style), 0, style);
        Vec2 at = panel.end() - Vec2{marker.size().x + 18, marker.size().y + 12};
        TextDrawOptions o;
        o.modulate = m;
        o.scale = global_scale();
        marker.draw(renderer, at, marker.size().x, o);
    }
}

}  // namespace qm
