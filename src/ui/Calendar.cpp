/*
 * Shows one current date as a month grid with a title and two arrows that step it by a day. The
 * constructor lays out the fixed parts, and the first entry into the tree takes the starter date
 * and creates the cells. From then on each change of date only updates the current_ fields and
 * calls refresh, which derives the positions, captions, tint and title from them.
 */
#include "ui/Calendar.h"

#include "platform/controls/Button.h"
#include "platform/controls/ColorRect.h"
#include "platform/controls/Label.h"
#include "platform/draw/Renderer.h"
#include "ui/CalendarButton.h"
#include "ui/CalendarGrid.h"
#include "ui/OfficeLook.h"

namespace qm {

namespace {
// Six steps of 78 plus the full width of the last cell: 6 * 78 + 80 = 548. The panel is therefore
// 648 by 708, and the grid, placed 120 down, ends 40 above its lower edge.
constexpr double GRID = 6 * Calendar::PITCH + CalendarButton::SIZE;
constexpr double MARGIN = 50;
constexpr Vec2 PANEL_SIZE{GRID + 2 * MARGIN, GRID + 160};
constexpr Vec2 PANEL_AT{(Renderer::CANVAS_WIDTH - PANEL_SIZE.x) / 2, (Renderer::CANVAS_HEIGHT - PANEL_SIZE.y) / 2};
}  // namespace

Calendar::Calendar() : Control("Calendar") {
    set_rect(Rect2(0, 0, Renderer::CANVAS_WIDTH, Renderer::CANVAS_HEIGHT));
    set_mouse_filter(MouseFilter::Ignore);
    auto* backdrop = add<ColorRect>("Background", Color(0.055, 0.063, 0.098));
    backdrop->set_rect(Rect2(0, 0, Renderer::CANVAS_WIDTH, Renderer::CANVAS_HEIGHT));
    backdrop->set_mouse_filter(MouseFilter::Ignore);

    auto* panel = add<Control>("Panel");
    panel->set_rect(Rect2(PANEL_AT, PANEL_SIZE));
    panel->set_mouse_filter(MouseFilter::Ignore);
    auto* box = panel->add<ColorRect>("Box");
    box->set_style(office_look::panel());
    box->set_rect(Rect2(0, 0, PANEL_SIZE.x, PANEL_SIZE.y));
    box->set_mouse_filter(MouseFilter::Ignore);

    TITLE = panel->add<Label>("Label");
    TITLE->set_font(FontStyle::Bold);
    TITLE->set_font_size(38);
    TITLE->set_font_color(story_look::gold_bright);
    TITLE->set_align(HAlign::Center);
    TITLE->set_valign(VAlign::Center);
    TITLE->set_rect(Rect2(110, 30, PANEL_SIZE.x - 220, 64));

    MONTH = panel->add<Control>("Month");
    MONTH->set_rect(Rect2(MARGIN, 120, GRID, GRID));
    MONTH->set_mouse_filter(MouseFilter::Ignore);

    ButtonLook arrows = office_look::key();
    arrows.font_size = 30;
    arrows.padding = {16, 6};
    auto* prev = add<Button>("PrevDay", "\u25C0");
    auto* next = add<Button>("NextDay", "\u25B6");
    // The arrows are children of the calendar, not of the panel, so the panel's corner has to be
    // added to their positions.
    prev->set_rect(Rect2(PANEL_AT + Vec2{MARGIN, 32}, {72, 60}));
    next->set_rect(Rect2(PANEL_AT + Vec2{PANEL_SIZE.x - MARGIN - 72, 32}, {72, 60}));
    for (Button* b : {prev, next}) {
        b->set_look(arrows);
        b->set_focus_mode(FocusMode::All);
    }
    prev->pressed.connect(this, [this] { prev_day(); });
    next->pressed.connect(this, [this] { next_day(); });
}

Calendar::~Calendar() = default;

void Calendar::_enter_tree() {
    // Entering the tree again must neither add a second set of cells nor throw away the date
    // reached so far. The starter fields count only up to the first entry, which also replaces any
    // date set before it.
    if (built_) return;
    built_ = true;
    current_year = starter_year;
    current_month = starter_month;
    current_day = starter_day;
    CalendarGrid::build(*MONTH, PITCH, CalendarGrid::weekday(current_year, current_month, 1), nullptr);
    refresh();
}

// Cells -11 to -5 are weekday labels, so the cast gives nullptr for them.
CalendarButton* Calendar::day_button(int cell) const {
    return dynamic_cast<CalendarButton*>(MONTH->get_node(std::to_string(cell)));
}

void Calendar::set_date(int month, int day, int year) {
    current_month = month;
    current_day = day;
    current_year = year;
    refresh();
}

// The month and year change before the length is looked up, because the new day is the last one of
// the month stepped into: January 1, 2038 becomes December 31, 2037.
void Calendar::prev_day() {
    if (--current_day < 1) {
        if (--current_month < 1) {
            current_month = 12;
            --current_year;
        }
        current_day = CalendarGrid::days_in_month(current_month, current_year);
    }
    refresh();
}

void Calendar::next_day() {
    // The length here is that of the month being left, so the test comes before the month moves
    // on.
    if (++current_day > CalendarGrid::days_in_month(current_month, current_year)) {
        current_day = 1;
        if (++current_month > 12) {
            current_month = 1;
            ++current_year;
        }
    }
    refresh();
}

void Calendar::refresh() {
    max_day_of_month = CalendarGrid::days_in_month(current_month, current_year);
    // April 1, 2037 is a Wednesday (3), which puts cell 1 in column 3 of the first day row, at
    // (234, 78).
    CalendarGrid::place(*MONTH, PITCH, CalendarGrid::weekday(current_year, current_month, 1));
    const Color current = Color::from_hex(std::string("#") + CURRENT_COLOR);
    for (CalendarButton* b : CalendarGrid::buttons(*MONTH)) {
        const int n = CalendarGrid::cell_number(*b);
        // Cells run from -4 to 37, so a month of 30 days leaves 12 of them blank and disabled.
        const bool day = n >= 1 && n <= max_day_of_month;
        b->set_disabled(!day);
        b->set_text(day ? b->name() : "");
        // White is set on the other cells as well, which clears the tint from the day shown
        // before.
        b->set_modulate(n == current_day ? current : Color::white());
    }
    TITLE->set_text(std::string(CalendarGrid::month_name(current_month)) + " " + std::to_string(current_day) + ", " +
                    std::to_string(current_year));
}

}  // namespace qm
