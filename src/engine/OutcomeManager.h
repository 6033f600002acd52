#pragma once
// The outcome filter of a story manager: every ended scene's outcome passes
// the special-endings lookup of Globals, which may replace it and saves the
// slot in use. Without the game-wide state (unit tests) outcomes pass as they
// are.
#include <string>

#include "platform/scene/Node.h"

namespace qm {

class OutcomeManager : public Node {
public:
    OutcomeManager() : Node("OutcomeManager") {}

    std::string get_final_outcome(const std::string& outcome) const;
};

}  // namespace qm
