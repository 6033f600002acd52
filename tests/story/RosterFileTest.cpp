/*
 * Holds the roster files to the values the game depends on, and the parser to its rules. Shipped
 * weeks are loaded by number and compared field by field, then the goals and characters built from
 * them are checked for the same values and order. The remaining tests hand text straight to the
 * parser together with a file name, which matters because the week in the text must agree with it.
 * A parse gives either a roster or an error with file, line and message.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "story/Roster.h"
#include "scripts/Characters.h"
#include "scripts/Goals.h"

namespace qm {
namespace {

// The first night exactly as the office's tables give it: date, budget,
// arrival order, and each client's target and need in the order of the goals
// table, with the post-end rule of the completion screen.
TEST(RosterFile, TheShippedFirstNightHoldsTheOfficesTables) {
    std::string error;
    auto roster = Roster::for_week(1, &error);
    ASSERT_TRUE(roster) << error;
    EXPECT_EQ(roster->week(), 1);
    EXPECT_EQ(roster->day(), 9);
    EXPECT_EQ(roster->month(), 9);
    EXPECT_EQ(roster->year(), 2024);
    EXPECT_EQ(roster->budget(), 50000);
    EXPECT_EQ(roster->good_ending(), "week1_end1");
    EXPECT_EQ(roster->bad_ending(), "week1_badend1");
    // The queue is separate from the order of the clients in the file: customer1 arrives first
    // here, although monster1 heads the client list below.
    EXPECT_EQ(roster->arrival_order(), (std::vector<std::string>{"customer1", "monster1", "customer2", "customer3",
                                                                  "monster2", "customer4", "customer5", "monster3"}));
    struct Expected {
        const char* id;
        std::int64_t target, need;
        const char* field;
        const char* value;
        const char* scene;
    };
    // Listed in the order of clients(), which the loop relies on when it compares entry by entry.
    // A client inserted in the middle of the file shifts every row after it.
    const Expected expected[] = {
        {"monster1", 18000, 10000, "received2", "monster1_amount0", "post_end_week1_m1_amount0_1"},
        {"monster2", 35000, 0, "received2", "monster2_amount1", "post_end_week1_m2_amount1_1"},
        {"monster3", 25000, 25000, "received2", "monster3_amount0", "post_end_week1_m3_amount0_1"},
        {"customer1", 12000, 0, "collateral", "customer1_collateral_necklace", "post_end_week1_c1_necklace_1"},
        {"customer2", 9000, 0, "interest2", "customer2_interest2", "post_end_week1_c2_interest2_1"},
        {"customer3", 13000, 0, "received2", "customer3_amount2", "post_end_week1_c3_amount2_1"},
        {"customer4", 6000, 0, "collateral", "customer4_collateral_wedding_ring", "post_end_week1_c4_wedding_ring_1"},
        {"customer5", 8000, 0, "received2", "customer5_amount2", "post_end_week1_c5_amount2_1"},
    };
    // Stops the test on a different count, since the loop would otherwise read past the end of the
    // client list.
    ASSERT_EQ(roster->clients().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const RosterClient& c = roster->clients()[i];
        const Expected& e = expected[i];
        EXPECT_EQ(c.id, e.id);
        EXPECT_EQ(c.target, e.target) << c.id;
        EXPECT_EQ(c.need, e.need) << c.id;
        EXPECT_FALSE(c.name.empty()) << c.id;
        std::string tag;
        // The tag is expected to be the id in capitals, "monster1" giving "MONSTER1". The cast
        // matters because toupper is undefined for negative values, which a plain char may hold.
        for (char ch : c.id) tag += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(c.tag, tag);
        EXPECT_EQ(c.figure, "characters/" + c.id);
        EXPECT_EQ(c.flow, 0);
        // Must stop the test before the rule is dereferenced below, as a client may come without
        // one.
        ASSERT_TRUE(c.post_end) << c.id;
        EXPECT_EQ(c.post_end->field, e.field) << c.id;
        EXPECT_EQ(c.post_end->value, e.value) << c.id;
        EXPECT_EQ(c.post_end->scene, e.scene) << c.id;
    }
}

TEST(RosterFile, TheLaterNightsHaveTheirDatesAndBudgetsAndNoClients) {
    struct Expected {
        int week, day;
        std::int64_t budget;
    };
    // Month and year are the same for both weeks and are checked as constants; the nights lie
    // seven days apart, on the 9th, 16th and 23rd.
    for (Expected e : {Expected{2, 16, 100000}, Expected{3, 23, 200000}}) {
        std::string error;
        auto roster = Roster::for_week(e.week, &error);
        ASSERT_TRUE(roster) << error;
        EXPECT_EQ(roster->day(), e.day);
        EXPECT_EQ(roster->month(), 9);
        EXPECT_EQ(roster->year(), 2024);
        EXPECT_EQ(roster->budget(), e.budget);
        // A week without clients still loads without an error, so the roster itself has to be
        // tested for emptiness.
        EXPECT_TRUE(roster->clients().empty());
    }
}

// The goals table and the encounter flows are made from the rosters, so they
// hold the same values in the same order.
TEST(RosterFile, TheDefaultGoalsAndTheFlowsComeFromIt) {
    Value goals = Goals::values();
    ASSERT_EQ(goals.size(), 3u);
    // The outer key is the week number, counted from 1, and not a position in a list.
    Value week1 = goals.get(1);
    EXPECT_EQ(week1.get("budget"), Value(50000));
    EXPECT_EQ(week1.get("date"), Value::dict({{"day", 9}, {"month", 9}, {"year", 2024}}));
    EXPECT_EQ(week1.get("arrivals").at(0), Value("customer1"));
    // The targets keep the order of the client list while the arrivals follow the queue, so the
    // two begin with different clients.
    EXPECT_EQ(week1.get("targets").keys().front(), Value("monster1"));
    EXPECT_EQ(week1.get("targets").get("monster3").get("need"), Value(25000));
    // Before the night is played the amount reads as null, which is not the same as having
    // received 0.
    EXPECT_TRUE(week1.get("targets").get("customer1").get("received").is_null());
    EXPECT_EQ(goals.get(2).get("budget"), Value(100000));
    EXPECT_TRUE(goals.get(3).get("targets").empty());
    EXPECT_EQ(Characters::get_characters(1).size(), 8u);
    EXPECT_TRUE(Characters::get_characters(2).empty());
    EXPECT_TRUE(Characters::get_characters(3).empty());
}

TEST(RosterFile, AClientAddedToTheFileArrivesWhereItsPositionSays) {
    // The client listed second arrives first, so the queue must come from the "arrives" lines. The
    // text also leaves out the need of customer6, which then reads as 0, and gives it a tag and a
    // figure that do not follow from its id.
    auto result = Roster::parse(
        "week 1\ndate 9 9 2024\nbudget 100\ngood_ending week1_end1\nbad_ending week1_badend1\n"
        "client monster1\n  name Bungo   # the tikbalang\n  target 18000\n  need 10000\n  arrives 2\n"
        "client customer6\n  name Lorna \"Nang\" Sison\n  tag LORNA\n  target 7000\n  arrives 1\n"
        "  figure characters/monster1\n",
        "week1.roster");
    ASSERT_TRUE(result.ok()) << result.error.to_string();
    const Roster& r = *result.roster;
    EXPECT_EQ(r.arrival_order(), (std::vector<std::string>{"customer6", "monster1"}));
    // The lookup gives a pointer, so null has to stop the test before the next line uses it.
    ASSERT_NE(r.find_by_tag("LORNA"), nullptr);
    // Quotation marks inside a name are ordinary characters and are kept.
    EXPECT_EQ(r.find_by_tag("LORNA")->name, "Lorna \"Nang\" Sison");
    EXPECT_EQ(r.find("monster1")->name, "Bungo") << "a comment after a blank ends the line";
    EXPECT_EQ(r.find("customer6")->figure, "characters/monster1");
    EXPECT_EQ(r.find("customer6")->need, 0);
}

TEST(RosterFile, AMalformedFileNamesTheFileAndLineAndTheFix) {
    const std::string head = "week 1\ndate 9 9 2024\nbudget 100\ngood_ending week1_end1\nbad_ending week1_badend1\n";
    struct Case {
        const char* what;
        std::string text;
        // The value 0 stands for an error of the file as a whole, such as a missing directive,
        // which no single line can be blamed for.
        int line;
        const char* message;  // a part of the message
    };
    const Case cases[] = {
        {"an empty file", "", 0, "no \"week N\" line"},
        {"no budget", "week 1\ndate 9 9 2024\n", 0, "no \"budget PESOS\""},
        {"a week the file name denies", "week 2\ndate 9 9 2024\nbudget 5\n", 0, "named for week 1"},
        {"a word that is no directive", head + "clients customer1\n", 6, "unknown line \"clients customer1\""},
        {"a budget that is no number", "week 1\nbudget fifty\n", 2, "budget PESOS"},
        {"a budget of 400 digits", "week 1\nbudget " + std::string(400, '9') + "\n", 2, "whole number"},
        {"a date out of range", "week 1\ndate 31 13 2024\n", 2, "date DAY MONTH YEAR"},
        {"an indented line before any client", "week 1\n  name Bungo\n", 2, "belongs under a \"client ID\""},
        {"a client id of the wrong shape", head + "client aswang\n", 6, "\"customer\" or \"monster\" and a number"},
        {"a client twice", head + "client monster1\n name A\n arrives 1\nclient monster1\n", 9, "listed twice"},
        {"an unknown client line", head + "client monster1\n  wants money\n", 7, "unknown client line"},
        {"a client without a name", head + "client monster1\n  arrives 1\n", 6, "has no name"},
        {"a client without a place in the queue", head + "client monster1\n  name A\n", 6, "no arrival position"},
        {"two clients at one place",
         head + "client monster1\n name A\n arrives 1\nclient monster2\n name B\n arrives 1\n", 9,
         "both arrive at position 1"},
        {"a post-end rule on an unknown field", head + "client monster1\n post_end deadline a b\n", 7,
         "post_end FIELD VALUE SCENE"},
        {"clients but no ending chains", "week 1\ndate 9 9 2024\nbudget 5\nclient monster1\n name A\n arrives 1\n", 0,
         "good_ending KEY"},
    };
    for (const Case& c : cases) {
        // The name passed in says week 1, which is why the case with "week 2" fails. No file is
        // read: the text comes from the table.
        auto result = Roster::parse(c.text, "data/story/week1.roster");
        // Ends the whole test at the first text that parses, because there would be no error to
        // look at below.
        ASSERT_FALSE(result.ok()) << c.what;
        EXPECT_EQ(result.error.file, "data/story/week1.roster") << c.what;
        EXPECT_EQ(result.error.line, c.line) << c.what << ": " << result.error.to_string();
        EXPECT_NE(result.error.message.find(c.message), std::string::npos)
            << c.what << ": " << result.error.to_string();
    }
}

}  // namespace
}  // namespace qm
