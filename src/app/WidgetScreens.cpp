#include "app/WidgetScreens.h"

#include <memory>

#include "platform/scene/SceneRegistry.h"
#include "ui/BackgroundButton.h"
#include "ui/ChoiceButton.h"
#include "ui/Indicator.h"

namespace qm {

void register_widget_screens() {
    SceneRegistry& registry = SceneRegistry::instance();
    registry.add(ChoiceButton::SCENE_ID, [] { return std::make_unique<ChoiceButton>(); });
    registry.add(BackgroundButton::SCENE_ID, [] { return std::make_unique<BackgroundButton>(); });
    registry.add(Indicator::SCENE_ID, [] { return std::make_unique<Indicator>(); });
}

}  // namespace qm
