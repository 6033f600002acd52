#pragma once
// The month grid both calendars share: 49 cells in 7 rows of 7, named by the
// numbers -11 to 37. The first row holds the weekday names (cells -11 to -5,
// "SUN" to "SAT"); the 42 cells -4 to 37 are day buttons, the cell named n
// showing day n of the month when that day exists. Every cell keeps its name
// from month to month; what changes is where the day cells stand, so that
// day 1 falls in the column of its true weekday and the days follow it in
// order, the blank cells filling the rows before and after.
#include <functional>
#include <string>
#include <vector>

#include "platform/base/Math.h"

namespace qm {

class CalendarButton;
class Control;

class CalendarGrid {
public:
    static constexpr int FIRST_CELL = -11;
    static constexpr int FIRST_DAY_CELL = -4;
    static constexpr int LAST_CELL = 37;
    static constexpr int CELLS = 49;
    static constexpr int COLUMNS = 7;
    static constexpr const char* WEEKDAYS[7] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
    static constexpr const char* MONTH_NAMES[12] = {"January", "February", "March",     "April",   "May",      "June",
                                                    "July",    "August",   "September", "October", "November", "December"};

    static bool is_leap_year(int year);
    static int days_in_month(int month, int year);
    // 0 for Sunday to 6 for Saturday.
    static int weekday(int year, int month, int day);
    static const char* month_name(int month);

    // The slot (0 to 48, row by row) where the cell of that name stands in a
    // month whose first day falls on `first_weekday`. Weekday labels never move.
    static int slot_of(int cell, int first_weekday);
    static Vec2 position_of(int cell, int first_weekday, double pitch);

    // Fills `month` with the 49 cells, in name order, each at its place for
    // a month starting on `first_weekday`; `on_button` is called with every
    // day button made.
    static void build(Control& month, double pitch, int first_weekday,
                      const std::function<void(CalendarButton&)>& on_button);
    // Moves the day buttons to their places for a month starting on `first_weekday`.
    static void place(Control& month, double pitch, int first_weekday);
    // The day buttons, in name order.
    static std::vector<CalendarButton*> buttons(const Control& month);
    // The number a cell is named by.
    static int cell_number(const CalendarButton& button);
};

}  // namespace qm
