#pragma once
// Temporary plain versions of the office calendar and the embedded cutscene
// player, with the operations the office calls, until the finished ones
// replace them.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/Signal.h"
#include "platform/controls/Button.h"
#include "platform/controls/Control.h"
#include "platform/draw/CanvasItem.h"
#include "platform/files/Value.h"

namespace qm {


class GameCalendar : public Control {
public:
    GameCalendar();
    bool showing = false;
    void start_date(int month, int day, int year);
    void show_calendar(bool on);
};

class SceneManager : public Control {
public:
    SceneManager();
    bool portable = false;
    void start_cutscene(const std::string& key);
    Signal<bool, const std::string&> story_update;
};

}  // namespace qm
