#include "app/FrontEndScreens.h"

#include <memory>

#include "game/Menu.h"
#include "intro/Disclaimer.h"
#include "intro/Intro.h"
#include "platform/scene/SceneRegistry.h"
#include "ui/SaveEntry.h"

namespace qm {

void register_front_end_screens() {
    SceneRegistry& registry = SceneRegistry::instance();
    registry.add(Intro::SCENE_ID, [] { return std::make_unique<Intro>(); });
    registry.add(Disclaimer::SCENE_ID, [] { return std::make_unique<Disclaimer>(); });
    registry.add(Menu::SCENE_ID, [] { return std::make_unique<Menu>(); });
    registry.add(SaveEntry::SCENE_ID, [] { return std::make_unique<SaveEntry>(); });
}

}  // namespace qm
