/*
 * Shows one month at a time as a grid of day cells that are built once and then moved, relabelled
 * and re-marked for each month. The month on show is kept apart from the table of named dates, so
 * leafing never changes a marked date. Changes of month go through update_calendar, which lays out
 * the cells and ends in activate_day, where the marks and the title are redone. Opening and
 * closing also write the parent's current scene, so the office knows the panel is up.
 */
#include "game/GameCalendar.h"

#include "diagnostics/Debug.h"
#include "game/HUD.h"
#include "game/OfficeState.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/controls/Button.h"
#include "platform/controls/ColorRect.h"
#include "platform/controls/Label.h"
#include "platform/draw/Renderer.h"
#include "platform/scene/AnimationPlayer.h"
#include "ui/CalendarButton.h"
#include "ui/CalendarGrid.h"
#include "ui/OfficeLook.h"
#include "ui/PanelIntro.h"

namespace qm {

namespace {

constexpr double GRID = CalendarGrid::COLUMNS * GameCalendar::PITCH;
constexpr double MARGIN = 50;
// The extra 270 of height is the 130 above the grid for title and arrows (GRID_TOP) and 140 below
// it for the Close button. Seven columns at a pitch of 80 give a panel of 660 by 830.
constexpr Vec2 PANEL_SIZE{GRID + 2 * MARGIN, GRID + 270};
// Centred in the room the HUD's money totals leave below them: the panel is
// taller than the canvas is below the totals' line, centred on the canvas it
// would run under them.
constexpr double FREE_TOP = HUD::TOTALS_BOTTOM + 12;
constexpr Vec2 PANEL_AT{(Renderer::CANVAS_WIDTH - PANEL_SIZE.x) / 2,
                        FREE_TOP + (Renderer::CANVAS_HEIGHT - FREE_TOP - PANEL_SIZE.y) / 2};
// Stops the build if a larger pitch or taller totals would push the panel's lower edge closer than
// 12 to the bottom of the canvas.
static_assert(PANEL_AT.y + PANEL_SIZE.y + 12 <= Renderer::CANVAS_HEIGHT);
constexpr double GRID_TOP = 130;

ButtonLook arrow_look() {
    ButtonLook b = office_look::key();
    b.font_size = 30;
    b.padding = {16, 6};
    return b;
}

}  // namespace

GameCalendar::GameCalendar() : Control("GameCalendar") {
    for (const char* name : CalendarGrid::MONTH_NAMES) month_names.emplace_back(name);
    // The whole canvas, so that clicks around the open panel do not reach
    // the office underneath.
    set_rect(Rect2(0, 0, Renderer::CANVAS_WIDTH, Renderer::CANVAS_HEIGHT));
    hide();

    auto* dim = add<ColorRect>("Dim", Color(0.02, 0.03, 0.06, 0.45));
    dim->set_rect(Rect2(0, 0, Renderer::CANVAS_WIDTH, Renderer::CANVAS_HEIGHT));

    PANEL = add<Control>("Panel");
    PANEL->set_rect(Rect2(PANEL_AT, PANEL_SIZE));
    // The panel node lets the mouse through, and its backing box is what stops clicks.
    PANEL->set_mouse_filter(MouseFilter::Ignore);
    office_look::add_backing(*PANEL, PANEL_SIZE, 12, "Box", MouseFilter::Stop);

    TITLE = PANEL->add<Label>("Label");
    TITLE->set_font(FontStyle::Bold);
    TITLE->set_font_size(40);
    TITLE->set_font_color(story_look::gold_bright);
    TITLE->set_shadow_color(story_look::text_shadow);
    TITLE->set_align(HAlign::Center);
    TITLE->set_valign(VAlign::Center);
    TITLE->set_rect(Rect2(110, 34, PANEL_SIZE.x - 220, 64));

    MONTH = PANEL->add<Control>("Month");
    MONTH->set_rect(Rect2(MARGIN, GRID_TOP, GRID, GRID));
    MONTH->set_mouse_filter(MouseFilter::Ignore);

    MONTH_PREV = add<Button>("MonthPrev", "\u25C0");
    MONTH_NEXT = add<Button>("MonthNext", "\u25B6");
    for (Button* b : {MONTH_PREV, MONTH_NEXT}) {
        b->set_look(arrow_look());
        b->set_focus_mode(FocusMode::All);
    }
    // The arrows and Close are children of the calendar, not of the panel, so each position adds
    // PANEL_AT by hand. In a panel 660 wide the right arrow spans 538 to 610, ending level with
    // the grid.
    MONTH_PREV->set_rect(Rect2(PANEL_AT + Vec2{MARGIN, 36}, {72, 60}));
    MONTH_NEXT->set_rect(Rect2(PANEL_AT + Vec2{PANEL_SIZE.x - MARGIN - 72, 36}, {72, 60}));
    MONTH_PREV->pressed.connect(this, [this] {
        prev_month();
        update_title();
    });
    MONTH_NEXT->pressed.connect(this, [this] {
        next_month();
        update_title();
    });

    CLOSE = add<Button>("Close", "Close");
    CLOSE->set_look(office_look::confirm());
    CLOSE->set_focus_mode(FocusMode::All);
    CLOSE->set_rect(Rect2(PANEL_AT + Vec2{(PANEL_SIZE.x - 260) / 2, PANEL_SIZE.y - 28 - 76}, {260, 76}));
    CLOSE->pressed.connect(this, [this] { show_calendar(false); });

    SFX = add<AudioPlayer>("Sfx");
    SFX->set_stream(SOUND);
    SFX->set_bus("effects");

    ANIM = add<AnimationPlayer>("Anim");
    add_panel_intro(*ANIM, *this, {}, {}, 0.4);
    hide_when_closed(*ANIM, *this);
}

GameCalendar::~GameCalendar() = default;

void GameCalendar::_enter_tree() {
    // The tree can be entered more than once, but a second build would add the cells again.
    // Waiting until entry lets an owner change the starter date first. It also overwrites the
    // current date, so start_date has its full effect only once the calendar is in the tree.
    if (built_) return;
    built_ = true;
    current_year = starter_year;
    current_month = starter_month;
    current_day = starter_day;
    CalendarGrid::build(*MONTH, PITCH, CalendarGrid::weekday(current_year, current_month, 1),
                        [this](CalendarButton& b) {
                            b.day_clicked.connect(this, [this](CalendarButton* day) { _on_day_clicked(day); });
                        });
    update_calendar();
}

CalendarButton* GameCalendar::day_button(int cell) const {
    return dynamic_cast<CalendarButton*>(MONTH->get_node(std::to_string(cell)));
}

// Moves both the month on show and the "today" mark, whereas the arrows move only the month on
// show.
void GameCalendar::start_date(int month, int day, int year) {
    show_date(month, day, year);
    set_present(month, day, year);
    activate_day();
}

void GameCalendar::show_calendar(bool flag) {
    // The flag changes at once, while the panel is still animating, so it tells what was asked for
    // and not what is visible yet.
    showing = flag;
    auto* owner = dynamic_cast<OfficeState*>(parent());
    if (flag) {
        SFX->play();
        play_panel_intro(*ANIM, *this, true);
        if (owner) owner->current_scene = Value("calendar");
    } else {
        play_panel_intro(*ANIM, *this, false);
        SFX->play();
        if (owner) owner->current_scene = Value();
    }
}

void GameCalendar::show_date(int month, int day, int year) {
    current_month = month;
    current_day = day;
    current_year = year;
    update_calendar();
}

void GameCalendar::set_present(int month, int day, int year) {
    present_month = month;
    present_day = day;
    present_year = year;
    set_fixed_date("today", month, day, year);
}

void GameCalendar::set_fixed_date(const std::string& name, int month, int day, int year) {
    FixedDate date{month, day, year};
    bool found = false;
    // A name holds one date: setting "today" to April 18 and then to April 19 moves the mark. A
    // replaced entry keeps its place in the list, which matters because a later entry wins when
    // two fall on the same day.
    for (auto& [n, d] : fixed_dates)
        if (n == name) {
            d = date;
            found = true;
        }
    if (!found) fixed_dates.emplace_back(name, date);
    activate_day();
}

void GameCalendar::prev_month() {
    // Stepping back from January 2038 gives month 0, which becomes December 2037. The current day
    // is left as it was, since neither layout nor marks read it.
    if (--current_month < 1) {
        current_month = 12;
        --current_year;
    }
    update_calendar();
}

void GameCalendar::next_month() {
    if (++current_month > 12) {
        current_month = 1;
        ++current_year;
    }
    update_calendar();
}

void GameCalendar::update_calendar() {
    max_day_of_month = CalendarGrid::days_in_month(current_month, current_year);
    CalendarGrid::place(*MONTH, PITCH, CalendarGrid::weekday(current_year, current_month, 1));
    for (CalendarButton* b : CalendarGrid::buttons(*MONTH)) {
        b->set_modulate(Color::white());
        // Cells are numbered relative to the 1st, so those below 1 or past the month's end are
        // blanked and disabled. In April, with 30 days, cells -4 to 0 and 31 to 37 go blank.
        const int n = CalendarGrid::cell_number(*b);
        const bool day = n >= 1 && n <= max_day_of_month;
        b->set_disabled(!day);
        b->set_text(day ? b->name() : "");
    }
    activate_day();
}

void GameCalendar::activate_day() {
    // Clears each cell before marking, because the same buttons serve every month and would
    // otherwise carry marks over from the last one shown.
    for (CalendarButton* b : CalendarGrid::buttons(*MONTH)) {
        b->set_modulate(Color::white());
        b->highlight(false);
        b->set_label("");
    }
    for (const auto& [name, date] : fixed_dates) {
        if (date.month != current_month || date.year != current_year) continue;
        CalendarButton* b = day_button(date.day);
        if (!b) continue;
        auto colour = fixed_colors.find(name);
        // The colour table holds hex digits without the leading "#", and a name missing from it
        // keeps a white tint but is still highlighted and labelled.
        b->set_modulate(colour == fixed_colors.end() ? Color::white() : Color::from_hex("#" + colour->second));
        b->highlight(true);
        b->set_label(name);
    }
    update_title();
}

void GameCalendar::update_title() {
    // Months count from 1 and the names from 0, so month 4 reads entry 3. A month out of range
    // gives an empty name instead of reading past the list.
    const std::string month =
        current_month >= 1 && current_month <= static_cast<int>(month_names.size()) ? month_names[current_month - 1] : "";
    TITLE->set_text(month + ", " + std::to_string(current_year));
}

// Choosing a day only writes a debug line such as "4-18-2037"; the calendar's state stays as it
// is.
void GameCalendar::_on_day_clicked(CalendarButton* button) {
    dprint(std::to_string(current_month) + "-" + button->text() + "-" + std::to_string(current_year));
}

}  // namespace qm
