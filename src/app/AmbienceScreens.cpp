#include "app/AmbienceScreens.h"

#include <memory>

#include "demos/DemoScreenshot.h"
#include "game/ShadowWalker.h"
#include "game/Shadows.h"
#include "platform/scene/SceneRegistry.h"

namespace qm {

void register_ambience_scenes() {
    SceneRegistry& registry = SceneRegistry::instance();
    registry.add(ShadowWalker::SCENE_ID, [] { return std::make_unique<ShadowWalker>(); });
    // A spawner for a window 1200 wide, the walkers' feet on its bottom edge.
    registry.add(Shadows::SCENE_ID, [] { return Shadows::make({-120, 0}, {1320, 0}); });
    registry.add(DemoScreenshot::SCENE_ID, [] { return std::make_unique<DemoScreenshot>(); });
}

}  // namespace qm
