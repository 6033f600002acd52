#include "scripts/Characters.h"

#include "story/Roster.h"

namespace qm {

Value Characters::get_characters(int week) {
    Value roster = Value::dict();
    // The office plays the first two nights' rosters; the third has none.
    if (week != 1 && week != 2) return roster;
    if (auto clients = Roster::for_week(week))
        for (const RosterClient& client : clients->clients()) roster.set(client.id, client.flow);
    return roster;
}

Value Characters::get_character_flow(int idx) {
    if (idx != 0) return Value();
    return Value::array({"intro", "infostart", "info", "postinfo", "amount", "collateralintro", "collateral",
                         "interestintro", "interest", "deadlineintro", "deadline", "final"});
}

}  // namespace qm
