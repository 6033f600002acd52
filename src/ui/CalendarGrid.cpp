#include "ui/CalendarGrid.h"

#include <cstdlib>

#include "platform/controls/Control.h"
#include "ui/CalendarButton.h"
#include "ui/CalendarLabel.h"

namespace qm {

bool CalendarGrid::is_leap_year(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int CalendarGrid::days_in_month(int month, int year) {
    static constexpr int LENGTHS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return LENGTHS[month - 1] + (month == 2 && is_leap_year(year) ? 1 : 0);
}

int CalendarGrid::weekday(int year, int month, int day) {
    // Counting from a Sunday far enough back: days before the month in this
    // year, plus the whole years before it with their leap days.
    static constexpr int OFFSETS[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (month < 3) year -= 1;
    int w = (year + year / 4 - year / 100 + year / 400 + OFFSETS[(month - 1 + 12) % 12] + day) % 7;
    return w < 0 ? w + 7 : w;
}

const char* CalendarGrid::month_name(int month) { return month >= 1 && month <= 12 ? MONTH_NAMES[month - 1] : ""; }

int CalendarGrid::slot_of(int cell, int first_weekday) {
    if (cell < FIRST_DAY_CELL) return cell - FIRST_CELL;
    // Day n sits first_weekday + n - 1 places into the 42 day slots; the
    // blank cells before day 1 that do not fit ahead of it wrap to the end,
    // and the blank cells after the month that do not fit wrap to the front.
    const int k = cell - FIRST_DAY_CELL;
    const int slot = ((k + first_weekday - 5) % 42 + 42) % 42;
    return COLUMNS + slot;
}

Vec2 CalendarGrid::position_of(int cell, int first_weekday, double pitch) {
    const int slot = slot_of(cell, first_weekday);
    return {(slot % COLUMNS) * pitch, (slot / COLUMNS) * pitch};
}

void CalendarGrid::build(Control& month, double pitch, int first_weekday,
                         const std::function<void(CalendarButton&)>& on_button) {
    for (int i = 0; i < CELLS; ++i) {
        const int n = i + FIRST_CELL;
        if (n < FIRST_DAY_CELL) {
            auto* label = month.add<CalendarLabel>();
            label->set_name(std::to_string(n));
            label->set_text(WEEKDAYS[i]);
            label->set_rect(Rect2(position_of(n, first_weekday, pitch), {CalendarButton::SIZE, CalendarButton::SIZE - 8}));
            continue;
        }
        auto* button = month.add<CalendarButton>();
        button->set_name(std::to_string(n));
        button->set_size({CalendarButton::SIZE, CalendarButton::SIZE});
        button->set_disabled(!(n > 0 && n < 32));
        button->set_text("");
        button->set_position(position_of(n, first_weekday, pitch));
        if (on_button) on_button(*button);
    }
}

void CalendarGrid::place(Control& month, double pitch, int first_weekday) {
    for (CalendarButton* b : buttons(month)) b->set_position(position_of(cell_number(*b), first_weekday, pitch));
}

std::vector<CalendarButton*> CalendarGrid::buttons(const Control& month) {
    std::vector<CalendarButton*> out;
    for (const auto& child : month.children())
        if (auto* b = dynamic_cast<CalendarButton*>(child.get())) out.push_back(b);
    return out;
}

int CalendarGrid::cell_number(const CalendarButton& button) { return std::atoi(button.name().c_str()); }

}  // namespace qm
