/*
 * Shows a short text that fades in, drifts vertically and fades out, then frees its own node. Both
 * animations are prepared in the constructor; start only sets the text and picks one.
 */
#include "ui/Indicator.h"

#include "platform/controls/Label.h"
#include "platform/scene/AnimationPlayer.h"
#include "ui/OfficeLook.h"

namespace qm {

namespace {
constexpr double DRIFT = 34;
}

Indicator::Indicator() : Control("Indicator") {
    set_custom_minimum_size(SIZE);
    set_size(SIZE);
    set_mouse_filter(MouseFilter::Ignore);
    AMOUNT = add<Label>("Amount");
    AMOUNT->set_font(FontStyle::Bold);
    AMOUNT->set_font_size(30);
    AMOUNT->set_shadow_color(story_look::text_shadow);
    AMOUNT->set_rect(Rect2(0, 0, SIZE.x, SIZE.y));
    AMOUNT->set_modulate({1, 1, 1, 0});

    ANIM = add<AnimationPlayer>("Anim");
    auto fade = [this](double a) { AMOUNT->set_modulate({1, 1, 1, a}); };
    // Fully visible from 0.2 s to 1.1 s, then fading until 1.6 s.
    const std::vector<std::pair<double, double>> alpha{{0, 0}, {0.2, 1}, {LENGTH - 0.5, 1}, {LENGTH, 0}};
    for (auto [name, from, to] : {std::tuple{"down-up", DRIFT, -DRIFT}, {"up-down", -DRIFT, DRIFT}}) {
        Animation& a = ANIM->add_animation(name, LENGTH);
        a.track_vec2([this](Vec2 p) { AMOUNT->set_position(p); }, {{0, {0, from}}, {LENGTH, {0, to}}});
        a.track(fade, alpha);
    }
    // Either animation ends in queue_free, so a caller must not keep using its pointer after that.
    ANIM->animation_finished.connect(this, [this](const std::string&) { queue_free(); });
}

Indicator::~Indicator() = default;

void Indicator::start(const std::string& text, const std::string& anim) {
    AMOUNT->set_text(text);
    // A leading minus selects the money-out colour; empty text counts as income.
    AMOUNT->set_font_color(!text.empty() && text[0] == '-' ? office_look::money_out : office_look::money);
    ANIM->play(ANIM->has_animation(anim) ? anim : "up-down");
}

}  // namespace qm
