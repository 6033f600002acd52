#pragma once
// The root of a client's figure at the desk. The office reaches the animated
// body through get_body() and plays "normal_idle" and "normal_talking" on it.
#include <string>

#include "platform/draw/CanvasItem.h"

namespace qm {

class AnimatedSprite;

class Monster : public CanvasItem {
public:
    explicit Monster(std::string name = "Monster") : CanvasItem(std::move(name)) {}

    // Body/Sprite, or null when the figure has no body sprite.
    AnimatedSprite* get_body() const;

protected:
    void _enter_tree() override;
};

}  // namespace qm
