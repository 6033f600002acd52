#include "ui/CompletionIndexPerson.h"

#include "platform/draw/Sprite.h"
#include "platform/scene/AnimationPlayer.h"

namespace qm {

CompletionIndexPerson::CompletionIndexPerson() : Control("CompletionIndexPerson") {
    set_custom_minimum_size(SIZE);
    set_size(SIZE);
    set_mouse_filter(MouseFilter::Ignore);
    SPRITE = add<Sprite>("Sprite");
    SPRITE->set_centered(false);
    set_picture(PICTURE);
    // Out of sight until its intro plays.
    set_modulate(Color(1, 1, 1, 0));

    ANIM = add<AnimationPlayer>("Anim");
    ANIM->add_animation("intro", INTRO_SECONDS)
        .track([this](double a) { set_modulate(Color(1, 1, 1, a)); }, {{0, 0}, {INTRO_SECONDS, 1}})
        .track_vec2([this](Vec2 p) { SPRITE->set_position(p); }, {{0, Vec2(0, 24)}, {INTRO_SECONDS, Vec2(0, 0)}});
}

void CompletionIndexPerson::set_picture(const std::string& resource_path) {
    if (resource_path == picture_) return;
    picture_ = resource_path;
    SPRITE->set_picture(resource_path);
    SPRITE->set_picture_size(SIZE);
}

}  // namespace qm
