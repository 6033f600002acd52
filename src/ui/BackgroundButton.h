#pragma once
// An invisible button laid over one object of the office (scene
// ui/BackgroundButton). It names its object by `item_code`, tells the object
// layer when the pointer or the keyboard focus comes onto it and leaves it
// (`hover`), and when it is clicked (`clicked`). A single click raises
// `clicked` twice, once as the button is activated and once as the mouse
// button comes up; the layer ignores the second.
#include <string>

#include "platform/controls/BaseButton.h"

namespace qm {

class BackgroundButton : public BaseButton {
public:
    static constexpr const char* SCENE_ID = "ui/BackgroundButton";

    explicit BackgroundButton(std::string name = "BackgroundButton", std::string item_code = "");

    std::string item_code;
    bool active = false;

    Signal<BackgroundButton*, bool> hover;
    Signal<BackgroundButton*> clicked;

    void _draw(Renderer& renderer) override;

private:
    void hover_on();
    void hover_off();
};

}  // namespace qm
