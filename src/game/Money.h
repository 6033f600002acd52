#pragma once
// Every money text of the office: the currency sign followed by the whole
// number with commas every three digits, as ₱50,000.
#include <cstdint>
#include <string>

#include "services/Globals.h"

namespace qm {

inline std::string money_text(std::int64_t amount) {
    const Globals* globals = Globals::get();
    return (globals ? globals->currency : std::string("₱")) + Globals::number_format(amount);
}

}  // namespace qm
