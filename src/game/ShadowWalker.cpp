#include "game/ShadowWalker.h"

namespace qm {

ShadowWalker::ShadowWalker(std::string name) : Sprite(std::move(name), WOMAN) {}

void ShadowWalker::_enter_tree() {
    if (male)
        set_picture(dark ? DARK_MAN : MAN);
    else if (dark)
        set_picture(DARK_WOMAN);
    set_flip_h(!left_to_right);
}

void ShadowWalker::_process(double /*delta*/) {
    if (!x_end_point || gone_) return;
    Vec2 at = global_position();
    at.x += left_to_right ? speed : -speed;
    set_global_position(at);
    bool past = left_to_right ? at.x > *x_end_point : at.x < *x_end_point;
    if (!past) return;
    // Out of the count at once, so the very next tick may send another;
    // the node itself goes at the end of the frame.
    gone_ = true;
    remove_from_group("shadows");
    hide();
    queue_free();
}

}  // namespace qm
