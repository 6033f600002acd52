/*
 * Asks Globals anew on each call and keeps no result of its own.
 */
#include "engine/OutcomeManager.h"

#include "services/Globals.h"

namespace qm {

std::string OutcomeManager::get_final_outcome(const std::string& outcome) const {
    if (Globals* globals = Globals::get()) return globals->get_special_endings(outcome);
    return outcome;
}

}  // namespace qm
