#include "services/GlobalFade.h"

#include "services/Globals.h"
#include "platform/controls/ColorRect.h"
#include "platform/draw/Renderer.h"

namespace qm {

GlobalFade::GlobalFade() : AnimationPlayer("Anim") {
    set_pause_mode(PauseMode::Process);
    sheet_ = add<ColorRect>("Fade");
    sheet_->set_color(Color::black());
    sheet_->set_rect(Rect2(0, 0, Renderer::CANVAS_WIDTH, Renderer::CANVAS_HEIGHT));
    set_darkness(0, true);

    // Only the darkening sheet holds clicks back: the old screen is still
    // under it. While it lifts, the new screen is already there, and a
    // player who clicks as soon as it shows through should reach it.
    add_animation("outro", OUTRO_SECONDS).track([this](double d) { set_darkness(d, true); }, {{0, 0}, {OUTRO_SECONDS, 1}});
    add_animation("intro", INTRO_SECONDS).track([this](double d) { set_darkness(d, false); }, {{0, 1}, {INTRO_SECONDS, 0}});
}

void GlobalFade::set_darkness(double darkness, bool blocks) {
    sheet_->set_mouse_filter(blocks ? Control::MouseFilter::Stop : Control::MouseFilter::Ignore);
    Color c = sheet_->modulate();
    c.a = darkness;
    sheet_->set_modulate(c);
    sheet_->set_visible(darkness > 0);
}

double GlobalFade::darkness() const { return sheet_->visible() ? sheet_->modulate().a : 0.0; }

void GlobalFade::fade_out() {
    bool lifting = is_playing() && current_animation() == "intro";
    double from = darkness();
    // The "intro" that follows keeps the same speed.
    set_speed_scale(Globals::fade_speed(OUTRO_SECONDS));
    play("outro");
    if (lifting) seek(from * OUTRO_SECONDS);
}

}  // namespace qm
