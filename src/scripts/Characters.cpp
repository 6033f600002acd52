#include "scripts/Characters.h"

namespace qm {

Value Characters::get_characters(int week) {
    if (week != 1) return Value::dict();
    Value roster = Value::dict();
    for (const char* client : {"customer1", "customer2", "customer3", "customer4", "customer5", "monster1",
                               "monster2", "monster3"})
        roster.set(client, 0);
    return roster;
}

Value Characters::get_character_flow(int idx) {
    if (idx != 0) return Value();
    return Value::array({"intro", "infostart", "info", "postinfo", "amount", "collateralintro", "collateral",
                         "interestintro", "interest", "deadlineintro", "deadline", "final"});
}

}  // namespace qm
