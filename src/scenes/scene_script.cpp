#include "scenes/scene_script.h"

#include "story/SceneKeys.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/controls/Label.h"
#include "platform/draw/Renderer.h"
#include "platform/scene/AnimationPlayer.h"

namespace qm {

scene_script::scene_script(std::string name) : Control(std::move(name)) {
    set_rect(Rect2(0, 0, Renderer::CANVAS_WIDTH, Renderer::CANVAS_HEIGHT));
    // A picture never takes the clicks meant for the dialogue over it.
    set_mouse_filter(MouseFilter::Ignore);
}

std::string scene_script::label_text_for(const std::string& picture_name) {
    if (scene_keys::is_good_ending_picture(picture_name)) return GOOD_ENDING_TEXT;
    if (scene_keys::is_bad_ending_picture(picture_name)) return BAD_ENDING_TEXT;
    return picture_name;
}

void scene_script::_ready() {
    // The verdict follows the node's name, so a picture shared by several
    // keys still says what the key it was built for means.
    if (auto* label = get<Label>("Label")) label->set_text(label_text_for(name()));
    if (auto* anim = get<AnimationPlayer>("Anim"); anim && anim->has_animation("intro")) anim->play("intro");
}

void scene_script::_exit_tree() { scene_done.emit(this); }

void scene_script::Sfx() {
    if (auto* sfx = get<AudioPlayer>("Sfx")) sfx->play();
}

}  // namespace qm
