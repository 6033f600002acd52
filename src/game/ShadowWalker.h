#pragma once
// A passer-by's silhouette crossing the street behind the office window,
// one fixed step a frame from one end of the walk to the other, then gone.
#include <optional>
#include <string>

#include "platform/draw/Sprite.h"

namespace qm {

class ShadowWalker : public Sprite {
public:
    static constexpr const char* SCENE_ID = "game/ShadowWalker";
    static constexpr const char* MAN = "assets/game/main/background/shadows/man.png";
    static constexpr const char* DARK_MAN = "assets/game/main/background/shadows/dark_man.png";
    static constexpr const char* DARK_WOMAN = "assets/game/main/background/shadows/dark_woman.png";
    // The picture the walker's scene gives a woman who is not dark.
    static constexpr const char* WOMAN = "assets/game/main/background/shadows/woman.svg";

    explicit ShadowWalker(std::string name = "ShadowWalker");

    bool male = true;
    bool dark = false;
    bool left_to_right = true;
    std::optional<double> x_end_point;
    int speed = 2;

protected:
    void _enter_tree() override;
    void _process(double delta) override;

private:
    bool gone_ = false;
};

}  // namespace qm
