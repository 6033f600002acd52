#pragma once
// One figure of the completion screen (ui/CompletionIndexPerson): a client
// of the week drawn as a card. Its "intro" (Anim) brings it up out of the
// dark; marking it swaps the picture of its Sprite for the lit, stamped one.
#include <string>

#include "platform/controls/Control.h"

namespace qm {

class AnimationPlayer;
class Sprite;

class CompletionIndexPerson : public Control {
public:
    static constexpr const char* SCENE_ID = "ui/CompletionIndexPerson";
    static constexpr const char* PICTURE = "assets/interface/completetion_person.png";
    static constexpr Vec2 SIZE{168, 280};
    static constexpr double INTRO_SECONDS = 0.4;

    CompletionIndexPerson();

    AnimationPlayer* ANIM = nullptr;
    Sprite* SPRITE = nullptr;

    // Gives the figure another picture (the marked one).
    void set_picture(const std::string& resource_path);
    const std::string& picture() const { return picture_; }

private:
    std::string picture_;
};

}  // namespace qm
