/*
 * Gives the registry a builder for each developer screen, so registering constructs no screen.
 */
#include "app/EngineScreens.h"

#include <memory>

#include "debug/StoryDebugger.h"
#include "engine/StoryDemo.h"
#include "platform/files/Resources.h"
#include "platform/scene/SceneRegistry.h"

namespace qm {

void register_engine_screens() {
    SceneRegistry& registry = SceneRegistry::instance();
    registry.add("debug/StoryDebugger", [] { return std::make_unique<StoryDebugger>(); });
    // The environment is read inside the builder, so the layout is chosen when the screen is
    // built, not at registration.
    registry.add("debug/StoryDemo", [] { return std::make_unique<StoryDemo>(StoryDemo::layout_from_environment()); });
    registry.add("debug/StoryDemoFull", [] { return std::make_unique<StoryDemo>(StoryDemo::Layout::FullScreen); });
}

}  // namespace qm
