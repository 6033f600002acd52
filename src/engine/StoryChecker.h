#pragma once
// Checks that the outcomes of a story table lead somewhere: every outcome
// that names a scene must name a scene of the same table. Outcomes that are
// signals to the game rather than scene names ("..._end", "..._FINAL_END",
// "..._INTRO_DONE", "idle_done", "object_done") are not looked up.
#include <string>
#include <string_view>
#include <vector>

#include "engine/StoryError.h"
#include "engine/StoryTable.h"

namespace qm {

class StoryChecker {
public:
    // One error per outcome that names a missing scene, at the line of the
    // entry that reports it, in table order.
    static std::vector<StoryError> check_references(const StoryTable& table);

    // The scene an outcome asks for (the cutscene prefix "%%_" removed), or
    // "" when the outcome is a signal that names no scene.
    static std::string scene_named_by(std::string_view outcome);
};

}  // namespace qm
