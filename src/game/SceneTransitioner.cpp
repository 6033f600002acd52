#include "game/SceneTransitioner.h"

#include "services/Globals.h"

#include "platform/controls/ColorRect.h"
#include "platform/draw/Renderer.h"
#include "platform/scene/AnimationPlayer.h"

namespace qm {

namespace {
// Not pure black: the sheet is the ink of the night pictures.
constexpr Color SHEET{0.043, 0.063, 0.125};
}  // namespace

SceneTransitioner::SceneTransitioner() : Control("SceneTransitioner") {
    const Rect2 canvas(0, 0, Renderer::CANVAS_WIDTH, Renderer::CANVAS_HEIGHT);
    set_rect(canvas);
    set_mouse_filter(MouseFilter::Ignore);
    sheet_ = add<ColorRect>("Sheet", SHEET);
    sheet_->set_rect(canvas);
    set_darkness(0);

    ANIM = add<AnimationPlayer>("Anim");
    auto dark = [this](double d) { set_darkness(d); };
    ANIM->add_animation("intro", INTRO_SECONDS).track(dark, {{0, 1}, {INTRO_SECONDS, 0}});
    ANIM->add_animation("fade-out", FADE_OUT_SECONDS).track(dark, {{0, 0}, {FADE_OUT_SECONDS, 1}});
    ANIM->add_animation("fade-in", FADE_IN_SECONDS).track(dark, {{0, 1}, {FADE_IN_SECONDS, 0}});
    ANIM->animation_finished.connect(this, [this](const std::string& name) { _on_Anim_animation_finished(name); });
}

void SceneTransitioner::_ready() {
    set_darkness(1);
    ANIM->set_speed_scale(Globals::fade_speed(INTRO_SECONDS));
    ANIM->play("intro");
}

void SceneTransitioner::transition_start(const std::string& key) {
    if (transitioning || transitionscene) return;
    transitionscene = key;
    transitioning = true;
    // A fade-out that interrupts the clearing starts from the darkness the
    // sheet has reached, so it never jumps back to clear.
    double from = darkness();
    ANIM->set_speed_scale(Globals::fade_speed(FADE_OUT_SECONDS));
    ANIM->play("fade-out");
    ANIM->seek(from * FADE_OUT_SECONDS);
    trans_state.emit(true);
}

void SceneTransitioner::transition_end() {
    ANIM->set_speed_scale(Globals::fade_speed(FADE_IN_SECONDS));
    ANIM->play("fade-in");
    transitionscene.reset();
    transitioning = false;
}

void SceneTransitioner::_on_Anim_animation_finished(const std::string& name) {
    if (name == "fade-out") {
        auto alive = lifetime_token();
        std::string key = transitionscene.value_or("");
        trans_play.emit(key);
        // A receiver may have closed the whole screen.
        if (alive.expired()) return;
        transition_end();
    } else if (name == "fade-in") {
        trans_state.emit(false);
    }
}

double SceneTransitioner::darkness() const { return sheet_->color().a; }

void SceneTransitioner::set_darkness(double darkness) {
    Color c = sheet_->color();
    if (c.a == darkness && sheet_->visible() == (darkness > 0)) return;
    c.a = darkness;
    sheet_->set_color(c);
    // A clear sheet is not drawn and lets every click through; a dark one
    // keeps a click from landing twice while the scene changes under it.
    sheet_->set_visible(darkness > 0);
    sheet_->set_mouse_filter(darkness > 0 ? MouseFilter::Stop : MouseFilter::Ignore);
}

}  // namespace qm
