// The roster: arrivals and their requeue, the stage cursor, the completion
// index, the choice of ending and the goals table shared with the save data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "office/OfficeWorld.h"
#include "scripts/Characters.h"

namespace qm::testing {
namespace {

class RosterTest : public OfficeTest {
protected:
    void SetUp() override {
        OfficeTest::SetUp();
        // Added after the base set-up has created the save slot, because the roster takes its
        // goals table from the save data as soon as it is added.
        enc_ = tree().root()->add<Encounters>();
    }
    Value info(const std::string& client) { return enc_->get_info(client); }
    void set_received(const std::string& client, Value amount) { enc_->update_info(client, "received", amount); }
    // Takes arrivals until the queue gives null and returns their order. With `settle_each` every
    // client gets an amount of 1, which is enough to count as served; without it a client would be
    // put back on the next call. The size check stops a queue that never runs out.
    std::vector<std::string> take_all(bool settle_each) {
        std::vector<std::string> order;
        for (Value next = enc_->get_next_arrival(); next.is_string(); next = enc_->get_next_arrival()) {
            order.push_back(next.as_string());
            if (settle_each) set_received(next.as_string(), 1);
            if (order.size() > 20) break;
        }
        return order;
    }
    Encounters* enc_ = nullptr;
};

// The order of arrival, which differs from the order of the `targets` table, where the monsters
// come first.
const std::vector<std::string> DEFAULT_ORDER = {"customer1", "monster1", "customer2", "customer3",
                                                "monster2",  "customer4", "customer5", "monster3"};

TEST_F(RosterTest, ClientsArriveInTheDefaultOrderAndThenTheQueueIsEmpty) {
    EXPECT_EQ(take_all(true), DEFAULT_ORDER);
    EXPECT_TRUE(enc_->get_arrivals().empty());
    // Asking an empty queue gives null and does not fill it again, which the second check of the
    // arrivals confirms.
    EXPECT_TRUE(enc_->get_next_arrival().is_null());
    EXPECT_TRUE(enc_->get_arrivals().empty());
}

TEST_F(RosterTest, AClientLeftBeforeTheAmountComesBackBeforeLaterClients) {
    // In each case the `settled` clients are taken first and the `left` ones after them, so
    // together they must follow the default order from its start.
    struct Case {
        const char* name;
        std::vector<std::string> left;     // taken and never given an amount
        std::vector<std::string> settled;  // taken and given an amount (0 counts)
        Value settled_amount;
        std::vector<std::string> then;     // the arrivals that follow
    };
    const std::vector<Case> cases = {
        {"the first client left", {"customer1"}, {}, 0, DEFAULT_ORDER},
        {"a later client left",
         {"customer3"},
         {"customer1", "monster1", "customer2"},
         5000,
         {"customer3", "monster2", "customer4", "customer5", "monster3"}},
        {"given nothing is never requeued",
         {},
         {"customer1", "monster1"},
         0,
         {"customer2", "customer3", "monster2", "customer4", "customer5", "monster3"}},
        {"the last client left",
         {"monster3"},
         {"customer1", "monster1", "customer2", "customer3", "monster2", "customer4", "customer5"},
         100,
         {"monster3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enc_->initialize();
        // The inner assignment gives the roster and the save data the same fresh table. The
        // initialize() after it then starts from that table, so amounts and arrivals of the case
        // before are gone.
        save().data.get("progress").set("goals", enc_->goals = Goals::values());
        enc_->initialize();
        for (const std::string& who : c.settled) {
            ASSERT_EQ(enc_->get_next_arrival(), Value(who));
            set_received(who, c.settled_amount);
        }
        // No amount is set here. For customer3, taken fourth, the next call finds it unserved and
        // returns it again before monster2.
        for (const std::string& who : c.left) ASSERT_EQ(enc_->get_next_arrival(), Value(who));
        EXPECT_EQ(take_all(true), c.then);
    }
}

TEST_F(RosterTest, ArrivalsOutsideTheDefaultOrderAreDropped) {
    Value arrivals = enc_->get_arrivals();
    // get_arrivals() hands out the queue itself, not a copy, so the insertion puts monster4 at the
    // very front. The next arrival is still customer1.
    arrivals.insert_at(0, "monster4");
    EXPECT_EQ(enc_->get_next_arrival(), Value("customer1"));
    Value rest = enc_->get_arrivals();
    for (const Value& id : rest.elements()) EXPECT_NE(id, Value("monster4"));
}

TEST_F(RosterTest, TheStageCursorWalksTheTwelveStagesAndStopsAfterFinal) {
    enc_->start_encounter("monster2");
    std::vector<std::string> stages;
    for (Value k = enc_->get_next_encounter(); k.is_string(); k = enc_->get_next_encounter())
        stages.push_back(k.as_string());
    ASSERT_EQ(stages.size(), 12u);
    EXPECT_EQ(stages.front(), "monster2_intro");
    EXPECT_EQ(stages[4], "monster2_amount");
    EXPECT_EQ(stages.back(), "monster2_final");
    // Past the last stage the cursor stays put: further calls give null and the active stage
    // remains monster2_final.
    EXPECT_TRUE(enc_->get_next_encounter().is_null());
    EXPECT_TRUE(enc_->get_next_encounter().is_null());
    EXPECT_EQ(enc_->get_active(), "monster2_final");
    enc_->start_encounter("monster2");
    // The cursor starts one before the first stage, so the first advance lands on index 0, the
    // intro.
    EXPECT_EQ(enc_->idx, -1);
    EXPECT_EQ(enc_->get_next_encounter(), Value("monster2_intro"));
}

TEST_F(RosterTest, CompletionIndexCountsOnlyRealNeedsThatWereMet) {
    struct Case {
        Value monster1, monster3, customer1;
        std::int64_t index;
    };
    // monster1's need is met from 10,000 and monster3's from 25,000, so 10000 with 24999 counts
    // one. customer1 has no real need, and even 999,999 adds nothing. `max` stays at the eight
    // clients and `need` at two, whatever was received.
    const std::vector<Case> cases = {
        {Value(), Value(), Value(), 0},       {10000, Value(), Value(), 1},  {9999, Value(), Value(), 0},
        {10000, 25000, Value(), 2},           {10000, 24999, Value(), 1},    {0, 0, 999999, 0},
        {18000, 30000, 12000, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.monster1.to_text() + " / " + c.monster3.to_text() + " / " + c.customer1.to_text());
        // All three amounts are written in every case, a null included, so nothing carries over
        // from the case before.
        set_received("monster1", c.monster1);
        set_received("monster3", c.monster3);
        set_received("customer1", c.customer1);
        EXPECT_EQ(enc_->get_comp_index(), Value::dict({{"index", c.index}, {"max", 8}, {"need", 2}}));
    }
}

TEST_F(RosterTest, EndingFollowsTheAmountAskedForOrTheAmountNeeded) {
    // The endings are told apart for the clients whose first ending is listed here. customer2 is
    // not listed, so it gets the first ending even with nothing received.
    globals().story_keys = Value::array({"monster1_end_a_1", "customer1_end_a_1"});
    struct Case {
        const char* client;
        std::int64_t received;
        const char* ending;
    };
    // monster1 turns at the 10,000 needed, well below the 18,000 asked: 10000 gives ending a and
    // 9999 gives b. customer1 has no real need, so the line is the full 12,000 asked, and 11999 is
    // not enough.
    const std::vector<Case> cases = {
        {"monster1", 18000, "monster1_end_a_1"},  {"monster1", 20000, "monster1_end_a_1"},
        {"monster1", 12000, "monster1_end_a_1"},  {"monster1", 10000, "monster1_end_a_1"},
        {"monster1", 9999, "monster1_end_b_1"},   {"monster1", 0, "monster1_end_b_1"},
        {"customer1", 11999, "customer1_end_b_1"}, {"customer1", 12000, "customer1_end_a_1"},
        {"customer1", 0, "customer1_end_b_1"},
        // Without the probe scene in the story every ending is the first.
        {"customer2", 0, "customer2_end_a_1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.client) + " " + std::to_string(c.received));
        set_received(c.client, c.received);
        EXPECT_EQ(enc_->get_ending(c.client), c.ending);
    }
}

TEST_F(RosterTest, ThereIsNoCurrentWeekOnceTheFirstHasEnded) {
    EXPECT_EQ(enc_->get_current_week(), Value(1));
    enc_->goals.get(1).set("end", true);
    EXPECT_TRUE(enc_->get_current_week().is_null());
    // A missing `end` is not the same as false: with the field gone there is still no current
    // week.
    enc_->goals.get(1).erase("end");
    EXPECT_TRUE(enc_->get_current_week().is_null());
}

TEST_F(RosterTest, TheGoalsAreTheVeryTableOfTheSaveData) {
    Value stored = save().data.get("progress").get("goals");
    ASSERT_TRUE(stored.is_dict());
    // Compares identity, not content. An equal copy would fail here, and changes made through the
    // roster would then not reach the save data.
    EXPECT_TRUE(same_object(stored, enc_->goals));
    enc_->update_info("customer2", "collateral", "customer2_collateral_watch");
    EXPECT_EQ(stored.get(1).get("targets").get("customer2").get("collateral"), Value("customer2_collateral_watch"));
    // Taking one of the eight clients leaves seven in the stored table too, so the queue is part
    // of what gets saved.
    enc_->get_next_arrival();
    EXPECT_EQ(stored.get(1).get("arrivals").size(), 7u);

    // A second roster on the same slot takes the stored table, not a fresh one.
    auto* again = tree().root()->add<Encounters>();
    // The seven arrivals below show the same thing from the other side: a fresh table would hold
    // eight.
    EXPECT_TRUE(same_object(again->goals, stored));
    EXPECT_EQ(again->get_arrivals().size(), 7u);
}

TEST_F(RosterTest, PrototypeModeKeepsTheTableAwayFromTheSaveData) {
    // The set-up has already stored a table in the slot, so it is removed first. Otherwise the
    // check below could not tell an old table from a newly written one.
    save().data.get("progress").erase("goals");
    globals().prototype = true;
    // Has to run after the flag is set, so that the roster takes a table of its own. Neither the
    // update nor the explicit save_goals() may then bring `goals` back into the save data.
    enc_->initialize();
    enc_->update_info("customer1", "received", 5);
    enc_->save_goals();
    EXPECT_FALSE(save().data.get("progress").has("goals"));
    globals().prototype = false;
}

TEST_F(RosterTest, DefaultTableHoldsTheThreeWeeks) {
    Value table = Goals::values();
    EXPECT_EQ(table.get(1).get("budget"), Value(50000));
    EXPECT_EQ(table.get(2).get("budget"), Value(100000));
    EXPECT_EQ(table.get(3).get("budget"), Value(200000));
    EXPECT_EQ(table.get(1).get("date"), Value::dict({{"day", 9}, {"month", 9}, {"year", 2024}}));
    std::vector<std::string> order;
    // Keys come back in the order they were inserted, so this fixes the order of the table and not
    // just its content.
    for (const Value& k : table.get(1).get("targets").keys()) order.push_back(k.as_string());
    EXPECT_EQ(order, (std::vector<std::string>{"monster1", "monster2", "monster3", "customer1", "customer2",
                                               "customer3", "customer4", "customer5"}));
    // Each call is a fresh table.
    EXPECT_FALSE(same_object(Goals::values(), Goals::values()));
    EXPECT_EQ(Characters::get_characters(1).size(), 8u);
    // Week 2 has a budget in the goals table but no characters, so an empty list is the expected
    // answer and not a failure.
    EXPECT_TRUE(Characters::get_characters(2).empty());
    EXPECT_TRUE(Characters::get_character_flow(1).is_null());
}

}  // namespace
}  // namespace qm::testing
