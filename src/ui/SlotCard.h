#pragma once
// The words on a save slot's card, worked out from what the slot's file
// holds: when it was saved ("30 Dec 2026, 11:17"), where the night stands
// ("Night 1 · client 3 of 8", "Night 1 · the week's end", "Night 1 ·
// finished"), tonight's budget and the time played. An empty, damaged or
// unreadable slot says so in its title and has no other lines. The stored
// save time keeps its own format; only the card reads it differently.
#include <string>

#include "platform/files/Value.h"
#include "services/Save.h"

namespace qm {

struct SlotCard {
    static constexpr const char* EMPTY = "- EMPTY -";

    std::string title;
    std::string night;
    std::string budget;
    // Empty for a slot that keeps no count of its time.
    std::string played;
    bool filled = false;
    bool damaged = false;

    static SlotCard of(const Save::SlotRead& read);

    // "DEC-30-2026-11-17-5" → "30 Dec 2026, 11:17"; a text that is no
    // save time is shown as it stands.
    static std::string readable_date(const std::string& savetitle);
    // Where the night of the save data stands. A slot whose office has not
    // yet started reads as the first client of the first night.
    static std::string night_text(const Value& save_data);
    // Tonight's budget, "Budget ₱50,000".
    static std::string budget_text(const Value& save_data);
    // "Played 12 min", "Played 1 h 05 min", "Played under a minute"; empty
    // when the value is no count of seconds.
    static std::string played_text(const Value& seconds);
};

}  // namespace qm
