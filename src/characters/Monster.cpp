#include "characters/Monster.h"

#include "platform/draw/AnimatedSprite.h"

namespace qm {

AnimatedSprite* Monster::get_body() const { return get<AnimatedSprite>("Body/Sprite"); }

void Monster::_enter_tree() {
    // The office's lamps would light the body a second time over the light
    // already drawn into it.
    if (AnimatedSprite* body = get_body()) body->set_light_mask(0);
}

}  // namespace qm
