#pragma once
// One figure of the completion screen (ui/CompletionIndexPerson): a client
// of the week drawn as a card with the client's own small portrait and the
// name the player learned beneath it. Its "intro" (Anim) brings it up out of
// the dark; marking it swaps the card picture of its Sprite for the lit,
// stamped one, and the portrait comes out of the cold into the lamp light.
#include <string>

#include "platform/controls/Control.h"

namespace qm {

class AnimationPlayer;
class ColorRect;
class Label;
class Sprite;

class CompletionIndexPerson : public Control {
public:
    static constexpr const char* SCENE_ID = "ui/CompletionIndexPerson";
    static constexpr const char* PICTURE = "assets/interface/completetion_person.png";
    // A client the week has no figure for stands as a silhouette.
    static constexpr const char* UNKNOWN_PORTRAIT = "assets/interface/completetion_person_unknown.svg";
    static constexpr Vec2 SIZE{196, 256};
    // The card's open window, where the portrait shows.
    static constexpr Rect2 WINDOW{10, 10, 176, 176};
    static constexpr double INTRO_SECONDS = 0.4;

    CompletionIndexPerson();

    AnimationPlayer* ANIM = nullptr;
    Sprite* SPRITE = nullptr;
    Sprite* PORTRAIT = nullptr;
    Label* NAME = nullptr;

    // Whose figure this is: the portrait of that client and the name shown.
    void set_client(const std::string& client_id, const std::string& shown_name);
    const std::string& client() const { return client_; }

    // Gives the figure another picture (the marked one), which also lights
    // the portrait.
    void set_picture(const std::string& resource_path);
    const std::string& picture() const { return picture_; }
    bool marked() const { return picture_ != PICTURE; }

private:
    void apply_light();

    std::string picture_;
    std::string client_;
    Control* BODY = nullptr;
    ColorRect* WINDOW_BACK = nullptr;
};

}  // namespace qm
