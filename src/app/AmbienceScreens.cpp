/*
 * Gives the scene registry a factory for each of two scenes, keyed by SCENE_ID; every call of a
 * factory makes a new object.
 */
#include "app/AmbienceScreens.h"

#include <memory>

#include "demos/DemoScreenshot.h"
#include "game/ShadowWalker.h"
#include "platform/scene/SceneRegistry.h"

namespace qm {

void register_ambience_scenes() {
    SceneRegistry& registry = SceneRegistry::instance();
    registry.add(ShadowWalker::SCENE_ID, [] { return std::make_unique<ShadowWalker>(); });
    registry.add(DemoScreenshot::SCENE_ID, [] { return std::make_unique<DemoScreenshot>(); });
}

}  // namespace qm
