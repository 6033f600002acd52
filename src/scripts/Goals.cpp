/*
 * Builds the default week table from the rosters. For each roster, values() makes a target record
 * per client and a list of arriving ids, then week_record() joins them with the date and budget
 * into one dictionary.
 */
#include "scripts/Goals.h"

#include "story/Roster.h"

namespace qm {

namespace {

Value date(int day, int month, int year) { return Value::dict({{"day", day}, {"month", month}, {"year", year}}); }

// The three flags start false for every week; only date, budget, arrivals and targets differ
// between weeks.
Value week_record(Value when, std::int64_t budget, Value arrivals, Value targets) {
    return Value::dict({{"date", std::move(when)},
                        {"intro", false},
                        {"intro2", false},
                        {"end", false},
                        {"budget", budget},
                        {"arrivals", std::move(arrivals)},
                        {"targets", std::move(targets)}});
}

}  // namespace

// The last four entries start as null rather than 0, so a reader can tell a value not yet set from
// an amount of zero.
Value Goals::target_record(std::int64_t target, std::int64_t need) {
    return Value::dict({{"target", target},
                        {"need", need},
                        {"received", Value()},
                        {"interest", Value()},
                        {"collateral", Value()},
                        {"deadline", Value()}});
}

Value Goals::values() {
    Value table = Value::dict();
    for (const auto& roster : Roster::all_weeks()) {
        // The order of the targets matters: the completion screen plays the
        // post-ending scenes in it.
        Value targets = Value::dict();
        for (const RosterClient& client : roster->clients())
            targets.set(client.id, target_record(client.target, client.need));
        Value arrivals = Value::array();
        // Arrivals follow the roster's own arrival order, which is separate from the client order
        // used for the targets above.
        for (const std::string& id : roster->arrival_order()) arrivals.push_back(id);
        // The key is the week number the roster gives, not its position in the list.
        table.set(roster->week(), week_record(date(roster->day(), roster->month(), roster->year()), roster->budget(),
                                              arrivals, targets));
    }
    return table;
}

}  // namespace qm
