/*
 * Draws one client card whose look depends on a single piece of state, the current picture path.
 * Any path other than PICTURE counts as marked, and set_picture recolours window, portrait and
 * name to match. A new card is fully transparent, so it takes up room in its row but shows nothing
 * until the intro is played from outside. Client and mark are set independently, in either order.
 */
#include "ui/CompletionIndexPerson.h"

#include "characters/CharacterScenes.h"
#include "platform/controls/ColorRect.h"
#include "platform/controls/Label.h"
#include "platform/draw/Sprite.h"
#include "platform/draw/Theme.h"
#include "platform/files/Resources.h"
#include "platform/scene/AnimationPlayer.h"

namespace qm {

namespace {

// An uncounted client stands in the blue of the street; a counted one in the
// lamp's amber.
constexpr Color COLD_WINDOW{0.071, 0.102, 0.2};
constexpr Color WARM_WINDOW{0.42, 0.24, 0.08};
constexpr Color COLD_PORTRAIT{0.52, 0.6, 0.78, 0.85};
constexpr Color WARM_PORTRAIT{1, 1, 1, 1};
constexpr Color COLD_NAME{0.435, 0.561, 0.722};
constexpr Color WARM_NAME{1.0, 0.851, 0.541};

}  // namespace

CompletionIndexPerson::CompletionIndexPerson() : Control("CompletionIndexPerson") {
    set_custom_minimum_size(SIZE);
    set_size(SIZE);
    set_mouse_filter(MouseFilter::Ignore);

    // Everything that rises in the intro.
    BODY = add<Control>("Body");
    BODY->set_rect(Rect2(0, 0, SIZE.x, SIZE.y));
    BODY->set_mouse_filter(MouseFilter::Ignore);
    WINDOW_BACK = BODY->add<ColorRect>("Window", COLD_WINDOW);
    WINDOW_BACK->set_rect(WINDOW);
    WINDOW_BACK->set_mouse_filter(MouseFilter::Ignore);
    PORTRAIT = BODY->add<Sprite>("Portrait");
    PORTRAIT->set_centered(false);
    PORTRAIT->set_position(WINDOW.position);
    PORTRAIT->set_picture_size(WINDOW.size);
    SPRITE = BODY->add<Sprite>("Sprite");
    SPRITE->set_centered(false);
    NAME = BODY->add<Label>("Name", "");
    NAME->set_font(FontStyle::Bold);
    // Two lines of a full name fit between the plate's rule and its edge.
    NAME->set_font_size(20);
    NAME->set_align(HAlign::Center);
    NAME->set_autowrap(true);
    // WINDOW ends at y 186, so the name box starts at 203 and is 50 high, ending 3 above the
    // card's lower edge.
    NAME->set_rect(Rect2(8, WINDOW.end().y + 17, SIZE.x - 16, SIZE.y - WINDOW.end().y - 20));
    NAME->set_mouse_filter(MouseFilter::Ignore);
    // Has to come after the window, portrait and name exist, because it colours all three. The
    // stored path is still empty here, so the call isn't skipped as a repeat.
    set_picture(PICTURE);
    // Out of sight until its intro plays.
    set_modulate(Color(1, 1, 1, 0));

    ANIM = add<AnimationPlayer>("Anim");
    // The fade acts on the whole figure, but the 24-unit rise moves only BODY, leaving the
    // figure's own position to the row that holds it.
    ANIM->add_animation("intro", INTRO_SECONDS)
        .track([this](double a) { set_modulate(Color(1, 1, 1, a)); }, {{0, 0}, {INTRO_SECONDS, 1}})
        .track_vec2([this](Vec2 p) { BODY->set_position(p); }, {{0, Vec2(0, 24)}, {INTRO_SECONDS, Vec2(0, 0)}});
}

void CompletionIndexPerson::set_client(const std::string& client_id, const std::string& shown_name) {
    client_ = client_id;
    const std::string portrait = client_id.empty() ? std::string() : figure_frame(client_id, "portrait");
    // An empty id or a portrait file that doesn't exist falls back to the silhouette.
    PORTRAIT->set_picture(!portrait.empty() && Resources::exists(portrait) ? portrait : std::string(UNKNOWN_PORTRAIT));
    PORTRAIT->set_picture_size(WINDOW.size);
    NAME->set_text(shown_name);
}

void CompletionIndexPerson::set_picture(const std::string& resource_path) {
    if (resource_path == picture_) return;
    picture_ = resource_path;
    SPRITE->set_picture(resource_path);
    SPRITE->set_picture_size(SIZE);
    // Comes after picture_ is updated, since marked() reads it to choose the warm or cold colours.
    apply_light();
}

void CompletionIndexPerson::apply_light() {
    const bool lit = marked();
    WINDOW_BACK->set_color(lit ? WARM_WINDOW : COLD_WINDOW);
    PORTRAIT->set_modulate(lit ? WARM_PORTRAIT : COLD_PORTRAIT);
    NAME->set_font_color(lit ? WARM_NAME : COLD_NAME);
}

}  // namespace qm
