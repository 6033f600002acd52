#pragma once
// One entry of the office's choice list (scene ui/ChoiceButton): a button
// with the label of a question, a collateral, a reason or a deadline, and
// the scene key it stands for. Pressing it raises `clicked` with itself, so
// the list's owner knows which one was picked.
#include <string>

#include "platform/controls/Button.h"

namespace qm {

class ChoiceButton : public Button {
public:
    static constexpr const char* SCENE_ID = "ui/ChoiceButton";

    ChoiceButton();

    std::string key;

    Signal<ChoiceButton*> clicked;
};

}  // namespace qm
