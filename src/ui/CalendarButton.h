#pragma once
// One day of a calendar grid (scene ui/CalendarButton): an 80 by 80 square
// of paper with the day's number, and a small Label under it for a mark
// such as "today". The active style (ui/CalendarButtonActive) gives a
// marked day a heavier, golden rim; the normal style (ui/CalendarButtonNormal)
// is the plain square. Pressing it raises `day_clicked` with itself.
#include <string>

#include "platform/controls/Button.h"

namespace qm {

class Label;

class CalendarButton : public Button {
public:
    static constexpr const char* SCENE_ID = "ui/CalendarButton";
    static constexpr const char* STYLE_ACTIVE = "ui/CalendarButtonActive";
    static constexpr const char* STYLE_NORMAL = "ui/CalendarButtonNormal";
    static constexpr double SIZE = 80;

    CalendarButton();

    void highlight(bool on);
    bool highlighted() const { return highlighted_; }
    void set_label(const std::string& text);
    Label* label() const { return LABEL; }

    // The two looks, as the calendar scenes name them.
    static ButtonLook normal_style();
    static ButtonLook active_style();

    Signal<CalendarButton*> day_clicked;

private:
    Label* LABEL = nullptr;
    bool highlighted_ = false;
};

}  // namespace qm
