#pragma once
// The default week goals table: for each week of the night shift its date,
// the flags of its intro, welcome and end, the starting budget, the clients
// still to come and one target record per client, all as the week's roster
// file gives them. Every call builds a fresh table, so a new save slot never
// shares records with an older one.
#include <cstdint>

#include "platform/files/Value.h"

namespace qm {

class Goals {
public:
    // Week number (1, 2, 3) → week goals record.
    static Value values();
    // A target record with the amount asked for and the amount truly needed.
    static Value target_record(std::int64_t target, std::int64_t need);
};

}  // namespace qm
