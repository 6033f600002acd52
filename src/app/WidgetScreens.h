#pragma once
namespace qm {

// Registers the office's widget scenes (choice buttons, indicators,
// background buttons, calendar cells, the calendars), the keypad and chat
// widgets and their test screens.
void register_widget_screens();

}  // namespace qm
