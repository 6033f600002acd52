#pragma once
// The name of a weekday over a calendar's column (scene ui/CalendarLabel):
// centred, standing on the bottom of its cell.
#include <string>

#include "platform/controls/Label.h"

namespace qm {

class CalendarLabel : public Label {
public:
    static constexpr const char* SCENE_ID = "ui/CalendarLabel";

    CalendarLabel();
};

}  // namespace qm
