#pragma once
// The standalone calendar (scene ui/Calendar): the same month grid as the
// office calendar, its cells 78 apart, stepping one day at a time with
// PrevDay and NextDay across months and years. The current day is tinted
// green and the panel is titled "April 18, 2037". It has no marks, no
// present date and no owner; its day buttons do nothing when clicked.
// Nodes: Panel/Month (the 49 cells), Panel/Label (the title), PrevDay, NextDay.
#include <string>

#include "platform/controls/Control.h"

namespace qm {

class Button;
class CalendarButton;
class Label;

class Calendar : public Control {
public:
    static constexpr const char* SCENE_ID = "ui/Calendar";
    static constexpr double PITCH = 78;
    static constexpr const char* CURRENT_COLOR = "3eff92";

    Calendar();
    ~Calendar() override;

    int starter_year = 2037, starter_month = 4, starter_day = 18;
    int current_year = 2037, current_month = 4, current_day = 18;
    int max_day_of_month = 0;

    // Shows another date (the grid, the tint and the title follow).
    void set_date(int month, int day, int year);
    void prev_day();
    void next_day();

    CalendarButton* day_button(int cell) const;
    Label* title() const { return TITLE; }

protected:
    void _enter_tree() override;

private:
    void refresh();

    Control* MONTH = nullptr;
    Label* TITLE = nullptr;
    bool built_ = false;
};

}  // namespace qm
