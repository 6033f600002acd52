#include "ui/ItemShadow.h"

#include <cmath>
#include <numbers>

namespace qm {

ItemShadow::ItemShadow(std::string name, std::string picture) : Sprite(std::move(name), std::move(picture)) {}

void ItemShadow::_enter_tree() { rest_ = scale(); }

void ItemShadow::_process(double delta) {
    constexpr double PI = std::numbers::pi;
    time += delta * speed;
    // Into [-π, π): long sessions keep their precision.
    time = std::fmod(time + PI, 2 * PI);
    if (time < 0) time += 2 * PI;
    time -= PI;
    double grow = std::sin(time) * power;
    Vec2 next{rest_.x + grow, rest_.y + grow};
    // At rest (power 0) nothing changes, and nothing is redrawn.
    if (next.x != scale().x || next.y != scale().y) set_scale(next);
}

}  // namespace qm
