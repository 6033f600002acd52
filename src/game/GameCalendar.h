#pragma once
// The office calendar, GameCalendar: a panel with one month as a grid of day
// buttons, the night's date marked "today", and buttons to leaf through the
// months. The office sets the date with start_date as it starts and opens
// the panel when the calendar on the wall is clicked; while it is open the
// office's current scene is "calendar" (the owner contract: the parent's
// current_scene, when the parent is an OfficeState). Only Close closes it.
// Marked dates carry their tint, the active style and their name as label,
// and show only while their own month is shown.
// Nodes: Panel/Month (the 49 cells, see CalendarGrid), Panel/Label (the
// title), MonthPrev, MonthNext, Close, Sfx, Anim ("intro").
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/controls/Control.h"

namespace qm {

class AnimationPlayer;
class AudioPlayer;
class Button;
class CalendarButton;
class Label;

class GameCalendar : public Control {
public:
    static constexpr double PITCH = 80;
    static constexpr const char* SOUND = "assets/audio/calendar.wav";

    struct FixedDate {
        int month = 0, day = 0, year = 0;
    };

    GameCalendar();
    ~GameCalendar() override;

    int starter_year = 2037, starter_month = 4, starter_day = 18;
    int current_year = 2037, current_month = 4, current_day = 18;
    int max_day_of_month = 0;
    int present_year = 0, present_month = 0, present_day = 5;
    // Marked dates by name, in the order first set.
    std::vector<std::pair<std::string, FixedDate>> fixed_dates;
    std::map<std::string, std::string> fixed_colors = {
        {"current", "3eff92"}, {"deadline", "474eff"}, {"today", "ff3c00"}};
    std::vector<std::string> month_names;
    bool showing = false;

    void start_date(int month, int day, int year);
    void show_calendar(bool flag);
    void show_date(int month, int day, int year);
    void set_present(int month, int day, int year);
    void set_fixed_date(const std::string& name, int month, int day, int year);
    void prev_month();
    void next_month();
    void update_calendar();
    void activate_day();
    void update_title();

    // The day button named by `cell` (-4 to 37), or null.
    CalendarButton* day_button(int cell) const;
    Label* title() const { return TITLE; }
    AnimationPlayer* anim() const { return ANIM; }

protected:
    void _enter_tree() override;

private:
    void _on_day_clicked(CalendarButton* button);

    Control* PANEL = nullptr;
    Control* MONTH = nullptr;
    Label* TITLE = nullptr;
    Button* MONTH_PREV = nullptr;
    Button* MONTH_NEXT = nullptr;
    Button* CLOSE = nullptr;
    AudioPlayer* SFX = nullptr;
    AnimationPlayer* ANIM = nullptr;
    bool built_ = false;
};

}  // namespace qm
