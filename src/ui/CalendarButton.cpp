/*
 * Builds a day cell from two looks, a child label for the mark and a signal that passes on the
 * button itself. The active look is derived from the normal one, and highlight switches between
 * them by replacing a single part of the look in use.
 */
#include "ui/CalendarButton.h"

#include "platform/controls/Label.h"
#include "ui/OfficeLook.h"

namespace qm {

namespace {
constexpr Color PAPER{0.937, 0.902, 0.824};
constexpr Color PAPER_HOVER{1.0, 0.96, 0.88};
constexpr Color PAPER_DOWN{0.86, 0.81, 0.72};
constexpr Color RULE{0.43, 0.40, 0.36};
}  // namespace

ButtonLook CalendarButton::normal_style() {
    ButtonLook b = theme::button();
    b.normal = {PAPER, RULE, 1, 2};
    b.hover = {PAPER_HOVER, story_look::gold, 2, 2};
    b.pressed = {PAPER_DOWN, story_look::gold, 2, 2};
    b.disabled = {{0.30, 0.30, 0.33, 0.55}, {0.25, 0.25, 0.28}, 1, 2};
    b.font_color = office_look::ink;
    b.font_color_hover = office_look::ink;
    b.font_color_pressed = office_look::ink;
    b.font_color_disabled = theme::text_disabled;
    b.focus_ring = story_look::gold;
    b.font = FontStyle::Bold;
    b.font_size = 28;
    b.padding = {4, 4};
    return b;
}

// Only the normal and hover boxes differ; the pressed and disabled boxes, the fonts and the
// padding come from normal_style.
ButtonLook CalendarButton::active_style() {
    ButtonLook b = normal_style();
    b.normal = {{1.0, 0.97, 0.90}, {0.56, 0.42, 0.18}, 4, 4};
    b.hover = {{1.0, 0.98, 0.93}, story_look::gold_bright, 4, 4};
    return b;
}

CalendarButton::CalendarButton() : Button("CalendarButton") {
    set_look(normal_style());
    set_custom_minimum_size({SIZE, SIZE});
    set_size({SIZE, SIZE});
    set_focus_mode(FocusMode::Click);
    LABEL = add<Label>("Label");
    LABEL->set_font(FontStyle::Bold);
    LABEL->set_font_size(15);
    LABEL->set_font_color(office_look::ink);
    LABEL->set_align(HAlign::Center);
    // The mark gets a strip from 56 to 76 of the cell's 80, apart from the day number, which is
    // the button's own text.
    LABEL->set_rect(Rect2(0, SIZE - 24, SIZE, 20));
    pressed.connect(this, [this] { day_clicked.emit(this); });
}

void CalendarButton::highlight(bool on) {
    if (on == highlighted_) return;
    highlighted_ = on;
    // Starts from the look in use and swaps only its normal box, so whatever else a caller has set
    // with set_look survives.
    ButtonLook current = look();
    current.normal = (on ? active_style() : normal_style()).normal;
    set_look(current);
}

void CalendarButton::set_label(const std::string& text) { LABEL->set_text(text); }

}  // namespace qm
