/*
 * Checks the month arithmetic of CalendarGrid, then two calendar panels that place their days by
 * the same rule. Each panel has a fixture that puts it into a fresh world and steps once before
 * anything is read. Tests drive the panels through their methods, emitted button signals or world
 * clicks, and read the result from the title and the cells. Cells are numbered -11 to 37: -11 to
 * -5 hold the weekday names, and the remaining 42 are day buttons.
 */
#include <gtest/gtest.h>

#include <set>

#include "WidgetWorld.h"
#include "game/GameCalendar.h"
#include "game/OfficeState.h"
#include "platform/controls/Label.h"
#include "platform/scene/AnimationPlayer.h"
#include "ui/Calendar.h"
#include "ui/CalendarButton.h"
#include "ui/CalendarGrid.h"

namespace qm {
namespace {

using testing::WidgetWorld;

// Has to be a Control to stand in the tree above the calendar, and an OfficeState so that the
// calendar can set current_scene and the tests can read it.
class FakeOffice : public Control, public OfficeState {
public:
    FakeOffice() : Control("Game") {}
    void object_scene(const std::string&) override {}
};

TEST(CalendarMonths, LengthsFollowTheLeapYearRule) {
    // Month, year, length. Years divisible by 100 are leap years only if 400 divides them too:
    // 2000 and 2400 give 29, while 2100 and 1900 give 28.
    const std::tuple<int, int, int> cases[] = {
        {2, 2024, 29}, {2, 2000, 29}, {2, 2100, 28}, {2, 2023, 28}, {2, 1900, 28}, {2, 2400, 29},
        {1, 2023, 31}, {4, 2037, 30}, {9, 2024, 30}, {12, 2024, 31}, {11, 2024, 30}, {7, 2024, 31},
    };
    for (auto [month, year, length] : cases) EXPECT_EQ(CalendarGrid::days_in_month(month, year), length) << month << "/" << year;
}

TEST(CalendarMonths, WeekdaysAreTheTrueOnes) {
    // Year, month, day, weekday, with 0 for Sunday. 1 March 2100 is a Monday; counting a 29
    // February in that year would turn the 1 into a 2.
    const std::tuple<int, int, int, int> cases[] = {
        {2024, 9, 1, 0}, {2037, 4, 18, 6}, {2000, 1, 1, 6}, {2100, 3, 1, 1}, {1900, 2, 1, 4}, {2024, 2, 29, 4},
    };
    for (auto [y, m, d, w] : cases) EXPECT_EQ(CalendarGrid::weekday(y, m, d), w) << y << "-" << m << "-" << d;
}

TEST(CalendarMonths, DayOneStandsUnderItsWeekdayAndTheCellsFillTheGridOnce) {
    for (int year = 2023; year <= 2026; ++year) {
        for (int month = 1; month <= 12; ++month) {
            const int first = CalendarGrid::weekday(year, month, 1);
            std::set<int> slots;
            // The set drops repeats, so 49 entries from 49 cells prove that no two cells share a
            // slot.
            for (int cell = CalendarGrid::FIRST_CELL; cell <= CalendarGrid::LAST_CELL; ++cell)
                slots.insert(CalendarGrid::slot_of(cell, first));
            ASSERT_EQ(slots.size(), 49u) << month << "/" << year;
            for (int day = 1; day <= CalendarGrid::days_in_month(month, year); ++day) {
                const int slot = CalendarGrid::slot_of(day, first);
                // The 7 skips the row of weekday names. October 2024 starts on weekday 2, so day
                // 31 gets 7 + 2 + 31 - 1 = 39, and 39 % 7 = 4 puts it under Thursday.
                EXPECT_EQ(slot, 7 + first + day - 1) << day << " " << month << "/" << year;
                EXPECT_EQ(slot % 7, CalendarGrid::weekday(year, month, day));
            }
            // The name cells keep slots 0 to 6 whatever weekday the month starts on.
            for (int w = 0; w < 7; ++w) EXPECT_EQ(CalendarGrid::slot_of(-11 + w, first), w);
        }
    }
}

struct OfficeCalendar {
    WidgetWorld world;
    FakeOffice* office = nullptr;
    GameCalendar* calendar = nullptr;
    OfficeCalendar() {
        office = world.place(std::make_unique<FakeOffice>());
        calendar = world.place(std::make_unique<GameCalendar>(), office);
        world.step();
    }
    CalendarButton* day(int n) const { return calendar->day_button(n); }
    // One leftover of highlight, label or tint is enough to list a day, so a half-cleared mark is
    // caught. The cells outside the month are searched as well.
    std::vector<int> marked() const {
        std::vector<int> out;
        for (int n = -4; n <= 37; ++n)
            if (day(n)->highlighted() || !day(n)->label()->text().empty() || day(n)->modulate() != Color::white())
                out.push_back(n);
        return out;
    }
};

TEST(OfficeCalendarPanel, HasItsFortyNineNamedCellsAndStartsOnTheStarterMonth) {
    OfficeCalendar c;
    auto* month = c.calendar->get<Control>("Panel/Month");
    ASSERT_EQ(month->child_count(), 49u);
    // Child 0 is named -11, child 12 is day 1 and child 48 is 37.
    for (int i = 0; i < 49; ++i) EXPECT_EQ(month->child(i)->name(), std::to_string(i - 11));
    const char* names[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(month->get<Label>(std::to_string(i - 11))->text(), names[i]);
    EXPECT_EQ(c.calendar->title()->text(), "April, 2037");
    EXPECT_EQ(c.calendar->max_day_of_month, 30);
    EXPECT_FALSE(c.calendar->visible());
    for (const char* node : {"MonthPrev", "MonthNext", "Close", "Sfx", "Anim", "Panel/Label"})
        EXPECT_NE(c.calendar->get_node(node), nullptr) << node;
}

TEST(OfficeCalendarPanel, TheNightsDateIsMarkedTodayOnlyInItsOwnMonth) {
    OfficeCalendar c;
    c.calendar->start_date(9, 9, 2024);
    EXPECT_EQ(c.calendar->title()->text(), "September, 2024");
    for (int n = -4; n <= 37; ++n) {
        const bool day = n >= 1 && n <= 30;
        EXPECT_EQ(c.day(n)->is_disabled(), !day) << n;
        EXPECT_EQ(c.day(n)->text(), day ? std::to_string(n) : "") << n;
    }
    EXPECT_EQ(c.marked(), std::vector<int>{9});
    EXPECT_EQ(c.day(9)->modulate(), Color::from_hex("#ff3c00"));
    EXPECT_TRUE(c.day(9)->highlighted());
    EXPECT_EQ(c.day(9)->label()->text(), "today");
    // Day 1 of September 2024 is a Sunday: first column, first row of days.
    EXPECT_EQ(c.day(1)->position(), Vec2(0, 80));
    // Cells are 80 apart here. Day 9 has slot 7 + 0 + 9 - 1 = 15, which is row 2, column 1.
    EXPECT_EQ(c.day(9)->position(), Vec2(80, 160));

    // Emitted directly, since the calendar has not been opened and is still hidden.
    c.calendar->get<BaseButton>("MonthNext")->pressed.emit();
    EXPECT_EQ(c.calendar->title()->text(), "October, 2024");
    // A mark belongs to a full date, so 9 October stays plain. It is kept while another month
    // shows and returns with September below.
    EXPECT_TRUE(c.marked().empty());
    EXPECT_EQ(c.day(31)->text(), "31");
    EXPECT_FALSE(c.day(31)->is_disabled());
    // October 2024 begins on a Tuesday.
    EXPECT_EQ(c.day(1)->position(), Vec2(160, 80));
    c.calendar->get<BaseButton>("MonthPrev")->pressed.emit();
    EXPECT_EQ(c.marked(), std::vector<int>{9});
}

TEST(OfficeCalendarPanel, MonthsWrapAcrossTheYear) {
    OfficeCalendar c;
    c.calendar->show_date(1, 1, 2025);
    // Going back from month 1 has to give 12 and also take one off the year.
    c.calendar->prev_month();
    EXPECT_EQ(c.calendar->title()->text(), "December, 2024");
    EXPECT_EQ(c.calendar->current_year, 2024);
    c.calendar->next_month();
    EXPECT_EQ(c.calendar->title()->text(), "January, 2025");
    EXPECT_EQ(c.calendar->current_month, 1);
}

TEST(OfficeCalendarPanel, TheLaterOfTwoMarksOnOneDayWins) {
    OfficeCalendar c;
    c.calendar->start_date(9, 9, 2024);
    c.calendar->set_fixed_date("deadline", 9, 9, 2024);
    EXPECT_EQ(c.day(9)->label()->text(), "deadline");
    EXPECT_EQ(c.day(9)->modulate(), Color::from_hex("#474eff"));
    // Setting "today" again keeps its place in the order: still before.
    c.calendar->set_present(9, 9, 2024);
    EXPECT_EQ(c.day(9)->label()->text(), "deadline");
    // A mark is known by its name, so this moves the deadline to the 20th instead of adding a
    // third mark, and the 9th shows "today" again.
    c.calendar->set_fixed_date("deadline", 9, 20, 2024);
    EXPECT_EQ(c.day(9)->label()->text(), "today");
    EXPECT_EQ(c.marked(), (std::vector<int>{9, 20}));
}

TEST(OfficeCalendarPanel, OpeningAndClosingSetTheOwnersCurrentScene) {
    OfficeCalendar c;
    c.calendar->show_calendar(true);
    EXPECT_TRUE(c.calendar->showing);
    EXPECT_EQ(c.office->current_scene, Value("calendar"));
    // The flag and the owner's scene change at once; visibility is read after half a second, and
    // the click on Close needs the panel on screen.
    c.world.step(0.5);
    EXPECT_TRUE(c.calendar->visible());
    c.world.click(c.calendar->get<Control>("Close"));
    EXPECT_FALSE(c.calendar->showing);
    EXPECT_TRUE(c.office->current_scene.is_null());
    c.world.step(0.5);
    EXPECT_FALSE(c.calendar->visible());
}

TEST(OfficeCalendarPanel, WithoutAnOfficeAboveItOpensAndClosesAlone) {
    WidgetWorld world;
    // No parent is given, so the calendar has no OfficeState above it to write to.
    auto* calendar = world.place(std::make_unique<GameCalendar>());
    world.step();
    calendar->show_calendar(true);
    world.step(0.5);
    EXPECT_TRUE(calendar->visible());
    calendar->show_calendar(false);
    world.step(0.5);
    EXPECT_FALSE(calendar->visible());
}

TEST(OfficeCalendarPanel, ClickingADayChangesNothingOnScreen) {
    OfficeCalendar c;
    c.calendar->start_date(9, 9, 2024);
    c.calendar->show_calendar(true);
    c.world.step(0.5);
    c.world.click(c.day(12));
    c.world.click(c.day(9));
    EXPECT_EQ(c.marked(), std::vector<int>{9});
    EXPECT_EQ(c.calendar->title()->text(), "September, 2024");
    EXPECT_EQ(c.day(12)->text(), "12");
}

struct StandaloneCalendar {
    WidgetWorld world;
    Calendar* calendar = nullptr;
    StandaloneCalendar() {
        calendar = world.place(std::make_unique<Calendar>());
        world.step();
    }
    void step(const char* button, int times) {
        for (int i = 0; i < times; ++i) calendar->get<BaseButton>(button)->pressed.emit();
    }
    // A tint left behind on the day before would appear here as a second entry.
    std::vector<int> tinted() const {
        std::vector<int> out;
        for (int n = -4; n <= 37; ++n)
            if (calendar->day_button(n)->modulate() != Color::white()) out.push_back(n);
        return out;
    }
};

TEST(StandaloneCalendarPanel, StartsOnTheStarterDateWithItsDayTinted) {
    StandaloneCalendar c;
    EXPECT_EQ(c.calendar->title()->text(), "April 18, 2037");
    EXPECT_EQ(c.tinted(), std::vector<int>{18});
    EXPECT_EQ(c.calendar->day_button(18)->modulate(), Color::from_hex("#3eff92"));
    // Cells stand 78 apart; April 2037 begins on a Wednesday.
    EXPECT_EQ(c.calendar->day_button(1)->position(), Vec2(3 * 78, 78));
    EXPECT_EQ(c.calendar->day_button(2)->position(), Vec2(4 * 78, 78));
}

TEST(StandaloneCalendarPanel, DaySteppingCrossesMonthsAndYears) {
    struct Case {
        int month, day, year;
        const char* button;
        int times;
        const char* title;
    };
    // Back from 1 March lands on the 29th in 2024 but on the 28th in 2023. The last row moves two
    // days, over 29 February to 1 March.
    const Case cases[] = {
        {4, 18, 2037, "NextDay", 1, "April 19, 2037"},
        {4, 30, 2037, "NextDay", 1, "May 1, 2037"},
        {5, 1, 2037, "PrevDay", 1, "April 30, 2037"},
        {12, 31, 2024, "NextDay", 1, "January 1, 2025"},
        {1, 1, 2025, "PrevDay", 1, "December 31, 2024"},
        {3, 1, 2024, "PrevDay", 1, "February 29, 2024"},
        {3, 1, 2023, "PrevDay", 1, "February 28, 2023"},
        {2, 28, 2024, "NextDay", 2, "March 1, 2024"},
    };
    for (const Case& k : cases) {
        // A new calendar for each row, so that one row's date cannot affect the next.
        StandaloneCalendar c;
        c.calendar->set_date(k.month, k.day, k.year);
        c.step(k.button, k.times);
        EXPECT_EQ(c.calendar->title()->text(), k.title) << k.month << "/" << k.day << "/" << k.year;
        EXPECT_EQ(c.tinted(), std::vector<int>{c.calendar->current_day});
    }
}

}  // namespace
}  // namespace qm
