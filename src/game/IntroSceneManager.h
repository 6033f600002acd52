#pragma once
// The client intro screen (game/IntroSceneManager): shows the intro picture
// of the client at the desk (scenes/<client id>_intro, after active_monster
// of Globals) and goes to the office at once, without the fade, as soon as
// that picture has left the tree. A picture leaves by itself when its
// "intro" is over, or after HOLD_SECONDS when it has none; a client with no
// intro picture goes straight on to the office. Reached with --scene and
// from the developer tools, not from the flow of play.
#include <string>

#include "platform/controls/Control.h"

namespace qm {

class scene_script;

class IntroSceneManager : public Control {
public:
    static constexpr const char* SCENE_ID = "game/IntroSceneManager";
    static constexpr double HOLD_SECONDS = 3.0;

    IntroSceneManager();

    void start_intro(const std::string& key);
    void scene_ended(scene_script* picture);

protected:
    void _ready() override;

private:
    void go_to_office();
    bool leaving_ = false;
};

}  // namespace qm
