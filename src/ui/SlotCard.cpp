/*
 * Turns what was read from a save slot into the short texts of its card, keeping no state between
 * calls. SlotCard::of settles empty, damaged and unreadable slots inside its switch; a filled slot
 * goes on to the date, night, budget and playing time. night_text and budget_text both take their
 * table from goals_of and their week from current_week, so the two lines speak of the same week.
 */
#include "ui/SlotCard.h"

#include <array>
#include <cmath>

#include "game/Money.h"
#include "scripts/Goals.h"

namespace qm {

namespace {

constexpr const char* DOT = " · ";
constexpr const char* DAMAGED_KEPT = "A new game can start here; Delete takes the kept copy to the trash.";
constexpr const char* DAMAGED_LEFT = "It is left where it is; a new game here keeps a copy of it first.";

// Pads 5 to "05" and leaves 12 as it is; meant for numbers from 0 up, as a minus sign would land
// behind the zero.
std::string two_digits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// The week goals table of the save data; a slot whose office never started
// has none yet and will get the default one.
Value goals_of(const Value& save_data) {
    // An empty table is treated like a missing one and gives way to the defaults.
    Value goals = save_data.get("progress").get("goals");
    return goals.is_dict() && goals.size() > 0 ? goals : Goals::values();
}

// Counts a week as over only when "end" is a real boolean true; a missing or differently typed
// value leaves it running.
bool ended(const Value& record) {
    const Value* end = record.find("end");
    return end && end->is_bool() && end->as_bool();
}

// The week being played: the first one, in week order, with clients and not
// yet over; null when every such week is over.
std::pair<std::int64_t, Value> current_week(const Value& goals, std::int64_t* last_ended) {
    // A null record, not week 0, marks that nothing was found yet. The lowest week wins whatever
    // order the table gives: with week 1 ended and weeks 3 and 2 open with clients, the result is
    // week 2 and last_ended becomes 1. last_ended is only ever raised, so the caller must start it
    // at 0.
    std::pair<std::int64_t, Value> found{0, Value()};
    for (const auto& [week, record] : goals.items()) {
        if (!week.is_int() || !record.is_dict()) continue;
        if (ended(record)) {
            if (week.as_int() > *last_ended) *last_ended = week.as_int();
            continue;
        }
        const Value targets = record.get("targets");
        if (!targets.is_dict() || targets.size() == 0) continue;
        if (found.second.is_null() || week.as_int() < found.first) found = {week.as_int(), record};
    }
    return found;
}

}  // namespace

SlotCard SlotCard::of(const Save::SlotRead& read) {
    SlotCard card;
    switch (read.state) {
    case Save::SlotRead::State::Empty:
        card.title = EMPTY;
        return card;
    case Save::SlotRead::State::Damaged:
        card.damaged = true;
        // For a damaged slot, detail names the kept copy, and an empty detail means none was kept;
        // for an unreadable slot it is shown as the night line instead.
        card.title = read.detail.empty() ? "DAMAGED — it cannot be read" : "DAMAGED — kept as " + read.detail;
        card.night = read.detail.empty() ? DAMAGED_LEFT : DAMAGED_KEPT;
        return card;
    case Save::SlotRead::State::Unreadable:
        card.damaged = true;
        card.title = "CANNOT BE READ — the file is left as it is";
        card.night = read.detail;
        return card;
    case Save::SlotRead::State::Filled:
        break;
    }
    card.filled = true;
    // A save without a usable title still gets words of its own, so SaveEntry does not take it for
    // an empty slot.
    const Value* title = read.data.find("savetitle");
    card.title = title && title->is_string() ? readable_date(title->as_string()) : std::string("SAVED GAME");
    card.night = night_text(read.data);
    card.budget = budget_text(read.data);
    card.played = played_text(read.data.get(Save::TIME_PLAYED));
    return card;
}

std::string SlotCard::readable_date(const std::string& savetitle) {
    static constexpr std::array<const char*, 12> MONTHS = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::optional<Save::Stamp> at = Save::parse_timestamp(savetitle);
    if (!at) return savetitle;
    // The month serves as an index into MONTHS and so must lie between 1 and 12. The day is not
    // padded, while hour and minute are: 9:05 reads "09:05".
    return std::to_string(at->day) + " " + MONTHS[static_cast<std::size_t>(at->month - 1)] + " " +
           std::to_string(at->year) + ", " + two_digits(at->hour) + ":" + two_digits(at->minute);
}

std::string SlotCard::night_text(const Value& save_data) {
    Value goals = goals_of(save_data);
    std::int64_t last_ended = 0;
    auto [week, record] = current_week(goals, &last_ended);
    if (record.is_null()) {
        // With weeks 1 to 3 all over and no other week open, this gives "Night 3 · finished".
        if (last_ended > 0) return "Night " + std::to_string(last_ended) + DOT + "finished";
        return "Night 1";
    }
    const Value targets = record.get("targets");
    std::int64_t clients = static_cast<std::int64_t>(targets.size());
    // A client counts as seen once the loan was decided; one who left before
    // that comes back later, so is still to come.
    std::int64_t to_come = 0;
    for (const auto& [client, info] : targets.items())
        if (!info.is_dict() || info.get("received").is_null()) ++to_come;
    std::string night = "Night " + std::to_string(week) + DOT;
    if (to_come == 0) return night + "the week's end";
    // With 8 clients of whom 2 have "received" set, 6 are to come and 8 - 6 + 1 = 3 gives "client
    // 3 of 8". It is a count, so the order in which clients were seen does not matter.
    return night + "client " + std::to_string(clients - to_come + 1) + " of " + std::to_string(clients);
}

std::string SlotCard::budget_text(const Value& save_data) {
    Value goals = goals_of(save_data);
    std::int64_t last_ended = 0;
    auto [week, record] = current_week(goals, &last_ended);
    // Once no week is open, the budget of the last ended one is shown, matching the night that
    // night_text calls finished.
    if (record.is_null() && last_ended > 0) record = goals.get(last_ended);
    const Value* budget = record.is_dict() ? record.find("budget") : nullptr;
    if (!budget || !budget->is_int()) return {};
    return "Budget " + money_text(budget->as_int());
}

std::string SlotCard::played_text(const Value& seconds) {
    if (!seconds.is_int() || seconds.as_int() < 0) return {};
    // Whole minutes, rounded down: 59 seconds give 0 and read "under a minute", while 3900 give 65
    // and read "1 h 05 min".
    std::int64_t minutes = seconds.as_int() / 60;
    if (minutes == 0) return "Played under a minute";
    if (minutes < 60) return "Played " + std::to_string(minutes) + " min";
    return "Played " + std::to_string(minutes / 60) + " h " + two_digits(static_cast<int>(minutes % 60)) + " min";
}

}  // namespace qm
