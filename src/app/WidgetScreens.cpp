/*
 * Makes the widgets and their test screens available by scene id. Each id is paired with a factory
 * that builds a new object on every call and hands its ownership to the caller. The script command
 * for typing is added in the same call, and four of the ids also get a labelled debug shortcut.
 */
#include "app/WidgetScreens.h"

#include <memory>

#include "app/WidgetScriptCommands.h"
#include "chat/MessageBlob.h"
#include "chat/Smartphone.h"
#include "diagnostics/Debug.h"
#include "debug/Keypad.h"
#include "debug/OfficeWidgets.h"
#include "platform/scene/SceneRegistry.h"
#include "ui/BackgroundButton.h"
#include "ui/Calendar.h"
#include "ui/CalendarButton.h"
#include "ui/CalendarLabel.h"
#include "ui/ChoiceButton.h"
#include "ui/Indicator.h"

namespace qm {

void register_widget_screens() {
    register_widget_script_commands();
    SceneRegistry& registry = SceneRegistry::instance();
    // The factories capture nothing, so no widget exists until a scene is asked for.
    registry.add(ChoiceButton::SCENE_ID, [] { return std::make_unique<ChoiceButton>(); });
    registry.add(BackgroundButton::SCENE_ID, [] { return std::make_unique<BackgroundButton>(); });
    registry.add(CalendarButton::SCENE_ID, [] { return std::make_unique<CalendarButton>(); });
    registry.add(CalendarLabel::SCENE_ID, [] { return std::make_unique<CalendarLabel>(); });
    registry.add(Calendar::SCENE_ID, [] { return std::make_unique<Calendar>(); });
    registry.add(MessageBlob::SCENE_ID, [] { return std::make_unique<MessageBlob>(); });
    registry.add(Smartphone::SCENE_ID, [] { return std::make_unique<Smartphone>(); });
    registry.add(Keypad::SCENE_ID, [] { return std::make_unique<Keypad>(); });
    registry.add(OfficeWidgets::SCENE_ID, [] { return std::make_unique<OfficeWidgets>(); });
    registry.add(Indicator::SCENE_ID, [] { return std::make_unique<Indicator>(); });

    // A shortcut carries only a label and an id, and each id used here is also registered above; a
    // new shortcut needs both entries.
    Debug::add_screen_shortcut("Office widgets", OfficeWidgets::SCENE_ID);
    Debug::add_screen_shortcut("Keypad", Keypad::SCENE_ID);
    Debug::add_screen_shortcut("Smartphone", Smartphone::SCENE_ID);
    Debug::add_screen_shortcut("Calendar", Calendar::SCENE_ID);
}

}  // namespace qm
