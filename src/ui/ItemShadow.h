#pragma once
// A picture that breathes: its scale swings around its resting size, power
// wide, one full breath every 2π / speed seconds. The lamp's glow and the
// cash register's light pulse this way.
#include <string>

#include "platform/draw/Sprite.h"

namespace qm {

class ItemShadow : public Sprite {
public:
    explicit ItemShadow(std::string name = "ItemShadow", std::string picture = "");

    double time = 0.0;
    double power = 0.0;
    double speed = 1.0;

    Vec2 resting_scale() const { return rest_; }

protected:
    void _enter_tree() override;
    void _process(double delta) override;

private:
    Vec2 rest_{1, 1};
};

}  // namespace qm
