#pragma once
// The developer screen debug/OfficeWidgets: the office's widgets composed as
// the office places them (backdrop, a client at the desk, the objects, the
// decision panels in Response, the money display with its notice, the
// calendar), with a row of Try buttons that open each panel, so each can be
// looked at and clicked without playing up to it. Object clicks open the
// calendar or name the scene the office would start on the Last label.
// Nodes: Background, Creature, Table, blocker, Response/Loan,
// Response/Interest, Response/Choices, GameCalendar, HUD, Try/…, Last.
#include <string>

#include "game/OfficeState.h"
#include "platform/controls/Control.h"

namespace qm {

class Choices;
class GameCalendar;
class HUD;
class Interest;
class Label;
class Loan;
class Table;

class OfficeWidgets : public Control, public OfficeState {
public:
    static constexpr const char* SCENE_ID = "debug/OfficeWidgets";

    OfficeWidgets();
    ~OfficeWidgets() override;

    void object_scene(const std::string& item_code) override;

protected:
    void _ready() override;

private:
    void hide_panels();
    void report(const std::string& text);

    Table* TABLE = nullptr;
    Control* BLOCKER = nullptr;
    Loan* LOAN = nullptr;
    Interest* INTEREST = nullptr;
    Choices* CHOICES = nullptr;
    GameCalendar* CALENDAR = nullptr;
    HUD* HUD_ = nullptr;
    Label* LAST = nullptr;
};

}  // namespace qm
