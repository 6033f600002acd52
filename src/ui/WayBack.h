#pragma once
// Esc (or B on a controller) on a screen with no panel open does what the
// screen's own way back does: a screen calls this from its _unhandled_input
// with the button that leads away. Panels on top hear the key first and
// close themselves, so this only runs when nothing else took it.
#include "platform/controls/BaseButton.h"
#include "platform/input/InputEvent.h"
#include "platform/input/InputMap.h"

namespace qm {

// Presses `way_back` for a cancel press when a player could press it too
// (shown and enabled); true when it did.
inline bool press_way_back(InputEvent& event, BaseButton* way_back) {
    if (!way_back || !InputMap::instance().is_action_pressed(event, "cancel")) return false;
    if (!way_back->is_visible_in_tree() || way_back->is_disabled()) return false;
    event.handled = true;
    way_back->pressed.emit();
    return true;
}

}  // namespace qm
