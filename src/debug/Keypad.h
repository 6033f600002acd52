#pragma once
// The developer screen debug/Keypad: the brass keypad on the office wall,
// a Show button that brings it back after it has hidden itself, and the
// keypad's reports as they come (Result: the last one, Reports: how many).
// Nodes: Background, Keycode, Show, Result, Reports.
#include "platform/controls/Control.h"

namespace qm {

class Keycode;
class Label;

class Keypad : public Control {
public:
    static constexpr const char* SCENE_ID = "debug/Keypad";

    Keypad();
    ~Keypad() override;

    Keycode* keycode() const { return KEYCODE; }

private:
    Keycode* KEYCODE = nullptr;
    Label* RESULT = nullptr;
    Label* REPORTS = nullptr;
    int reports_ = 0;
};

}  // namespace qm
