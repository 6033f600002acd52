/*
 * Styles the label once on construction, then applies the name rule in each _process pass and
 * paints the plate behind the text.
 */
#include "engine/NAME_changer.h"

#include "story/SceneKeys.h"

#include "engine/StoryLook.h"

namespace qm {

NAME_changer::NAME_changer(std::string name) : Label(std::move(name)) {
    set_font(FontStyle::Bold);
    set_font_size(story_look::NAME_SIZE);
    set_font_color(story_look::name_text);
    set_align(HAlign::Center);
    set_valign(VAlign::Center);
    set_custom_minimum_size({200, 48});
}

bool NAME_changer::is_client_name(const std::string& text) { return scene_keys::is_client_name(text); }

// The label's text itself is replaced, so text() no longer gives the former name afterwards.
void NAME_changer::apply_rule() {
    if (!text().empty() && is_client_name(text())) set_text("CLIENT");
}

void NAME_changer::_process(double) { apply_rule(); }

void NAME_changer::_draw(Renderer& renderer) {
    Rect2 r = global_rect();
    Vec2 pad = story_look::NAME_PADDING * global_scale();
    // Padding counts twice in the size: once for each side.
    Rect2 plate{r.position - pad, r.size + pad * 2.0};
    draw_box(renderer, plate, story_look::name_plate(), final_modulate());
    Label::_draw(renderer);
}

}  // namespace qm
