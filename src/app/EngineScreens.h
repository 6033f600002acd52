#pragma once
// Registers the dialogue engine's developer screens: the story runner
// debug/StoryDebugger and the dialogue demo debug/StoryDemo (layout from
// QM_STORY_DEMO_LAYOUT, office by default) and debug/StoryDemoFull (the
// full-screen layout).
namespace qm {

void register_engine_screens();

}  // namespace qm
