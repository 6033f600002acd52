#include "app/WidgetScreens.h"

#include <memory>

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
    SceneRegistry& registry = SceneRegistry::instance();
    registry.add(ChoiceButton::SCENE_ID, [] { return std::make_unique<ChoiceButton>(); });
    registry.add(BackgroundButton::SCENE_ID, [] { return std::make_unique<BackgroundButton>(); });
    registry.add(CalendarButton::SCENE_ID, [] { return std::make_unique<CalendarButton>(); });
    registry.add(CalendarLabel::SCENE_ID, [] { return std::make_unique<CalendarLabel>(); });
    registry.add(Calendar::SCENE_ID, [] { return std::make_unique<Calendar>(); });
    registry.add(OfficeWidgets::SCENE_ID, [] { return std::make_unique<OfficeWidgets>(); });
    registry.add(Indicator::SCENE_ID, [] { return std::make_unique<Indicator>(); });
}

}  // namespace qm
