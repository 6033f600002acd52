#include "scripts/Goals.h"

namespace qm {

namespace {

Value date(int day, int month, int year) { return Value::dict({{"day", day}, {"month", month}, {"year", year}}); }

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

Value Goals::target_record(std::int64_t target, std::int64_t need) {
    return Value::dict({{"target", target},
                        {"need", need},
                        {"received", Value()},
                        {"interest", Value()},
                        {"collateral", Value()},
                        {"deadline", Value()}});
}

Value Goals::values() {
    // The order of the targets matters: the completion screen plays the
    // post-ending scenes in it.
    Value week1_targets = Value::dict({{"monster1", target_record(18000, 10000)},
                                       {"monster2", target_record(35000, 0)},
                                       {"monster3", target_record(25000, 25000)},
                                       {"customer1", target_record(12000, 0)},
                                       {"customer2", target_record(9000, 0)},
                                       {"customer3", target_record(13000, 0)},
                                       {"customer4", target_record(6000, 0)},
                                       {"customer5", target_record(8000, 0)}});
    Value week1_arrivals = Value::array({"customer1", "monster1", "customer2", "customer3", "monster2", "customer4",
                                         "customer5", "monster3"});
    return Value::dict({
        {1, week_record(date(9, 9, 2024), 50000, week1_arrivals, week1_targets)},
        {2, week_record(date(16, 9, 2024), 100000, Value::array(), Value::dict())},
        {3, week_record(date(23, 9, 2024), 200000, Value::array(), Value::dict())},
    });
}

}  // namespace qm
