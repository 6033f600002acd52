#pragma once
// The encounter flows: which clients come in a week and the stages each of
// them goes through at the desk.
#include "platform/files/Value.h"

namespace qm {

class Characters {
public:
    // Client id → flow number, from the week's roster file; weeks other than
    // the first two have no roster at all (an empty dictionary).
    static Value get_characters(int week);
    // The list of stage names of a flow; null for an unknown flow.
    static Value get_character_flow(int idx);
};

}  // namespace qm
