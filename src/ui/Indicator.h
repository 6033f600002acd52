#pragma once
// The small change indicator (scene ui/Indicator) that floats beside a money
// total when it changes: "+₱50,000" in green drifting up and fading
// ("down-up"), or drifting down ("up-down"). It removes itself when its
// animation ends, so each change leaves nothing behind.
// Nodes: Amount (the text), Anim ("up-down", "down-up").
#include <string>

#include "platform/controls/Control.h"

namespace qm {

class AnimationPlayer;
class Label;

class Indicator : public Control {
public:
    static constexpr const char* SCENE_ID = "ui/Indicator";
    static constexpr double LENGTH = 1.6;
    static constexpr Vec2 SIZE{360, 44};

    Indicator();
    ~Indicator() override;

    // Shows `text` and plays `anim` ("up-down" or "down-up"); an unknown
    // name plays "up-down", so an indicator always goes away again.
    void start(const std::string& text, const std::string& anim = "up-down");

    Label* amount() const { return AMOUNT; }
    AnimationPlayer* anim() const { return ANIM; }

private:
    Label* AMOUNT = nullptr;
    AnimationPlayer* ANIM = nullptr;
};

}  // namespace qm
