/*
 * Checks the achievements record, a dictionary saved as "progress" with a count per key and
 * "seen", the list of keys already announced. update_progress raises a count and saves the record;
 * a table key that is newly reached also joins "seen" and opens the popup. The tests compare the
 * saved record with the popup and the store. Some prepare a record first, by an earlier GameRun or
 * by writing it directly, to check what the next run makes of it.
 */
#include <gtest/gtest.h>

#include "ProgressWorld.h"
#include "platform/controls/Label.h"
#include "services/NotifUI.h"

namespace qm {
namespace {

using testing::GameRun;
using testing::TempUserDir;

// Reads through Save instead of asking the store, so a comparison covers what was written and not
// just what the store holds.
Value stored_record() { return Save::get()->__load_database("progress"); }

TEST(AchievementsStore, FirstRunWritesARecordWithNothingSeen) {
    TempUserDir dir;
    GameRun run;
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "progress.dat"));
    EXPECT_EQ(stored_record(), Value::dict({{"seen", Value::array()}}));
    EXPECT_EQ(run.store().get_achievements(), stored_record());
}

TEST(AchievementsStore, TableHoldsTheFourAchievementsInOrder) {
    const auto& table = Achievements::achievements_static();
    // Stops on a wrong size, because the loop below uses the table's length to index expected,
    // which has four rows.
    ASSERT_EQ(table.size(), 4u);
    struct Row {
        const char *key, *title, *content;
    };
    const Row expected[] = {
        {"youwin", "Relief", "You unlocked the good ending!"},
        {"neutral", "Return", "You unlocked the neutral ending!"},
        {"caught2", "Shameless", "You unlocked the adult ending!"},
        {"neutral2", "What!?", "You unlocked the idiot ending!"},
    };
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_STREQ(table[i].key, expected[i].key);
        EXPECT_EQ(table[i].count, 1);
        EXPECT_STREQ(table[i].title, expected[i].title);
        EXPECT_STREQ(table[i].content, expected[i].content);
    }
}

TEST(AchievementsStore, FirstReachingAnnouncesOnceWithTheTableTexts) {
    TempUserDir dir;
    GameRun run;
    run.globals().update_progress("youwin");

    Value expected = Value::dict({{"seen", Value::array({"youwin"})}, {"youwin", 1}});
    EXPECT_EQ(run.store().get_achievements(), expected);
    EXPECT_EQ(stored_record(), expected);
    ASSERT_TRUE(run.popup().notifying);
    EXPECT_EQ(run.popup().panel()->content_label()->text(), "You unlocked the good ending!");
    EXPECT_EQ(run.popup().panel()->title_label()->text(), "Relief");
    EXPECT_TRUE(run.popup().panel()->title_label()->visible());

    // Let the first round end, then reach the key again: counted, not shown.
    run.run_for(5);
    ASSERT_FALSE(run.popup().notifying);
    run.globals().update_progress("youwin");
    // The count moves on to 2 while "seen" keeps its single entry, so the key is not announced a
    // second time.
    EXPECT_EQ(stored_record(), Value::dict({{"seen", Value::array({"youwin"})}, {"youwin", 2}}));
    EXPECT_FALSE(run.popup().notifying);
    EXPECT_TRUE(run.popup().queue.empty());
}

TEST(AchievementsStore, KeyOutsideTheTableIsCountedButNeverAnnounced) {
    TempUserDir dir;
    GameRun run;
    run.globals().update_progress("week1_end1");
    run.globals().update_progress("week1_end1");
    EXPECT_EQ(stored_record(), Value::dict({{"seen", Value::array()}, {"week1_end1", 2}}));
    EXPECT_FALSE(run.popup().notifying);
    EXPECT_FALSE(run.store().is_unlocked("youwin"));
}

TEST(AchievementsStore, RecordCarriesOverToTheNextRun) {
    TempUserDir dir;
    {
        // The inner block ends this run before the second one starts, which leaves the second with
        // the saved record to go on.
        GameRun first;
        first.globals().update_progress("caught2");
    }
    GameRun second;
    EXPECT_TRUE(second.store().is_unlocked("caught2"));
    EXPECT_FALSE(second.store().is_unlocked("youwin"));
    // Already announced in the first run: not again.
    second.globals().update_progress("caught2");
    EXPECT_FALSE(second.popup().notifying);
    EXPECT_EQ(stored_record().get("caught2"), Value(2));
}

TEST(AchievementsStore, ACountAtTheTopOfItsRangeStaysThere) {
    TempUserDir dir;
    {
        GameRun first;
        first.globals().update_progress("youwin");
        Value record = stored_record();
        // Adding one to this value would overflow a signed 64-bit integer, which is undefined in
        // C++. The count has to stay at the maximum, where the key still reads as unlocked.
        record.set("youwin", INT64_MAX);
        ASSERT_TRUE(Save::get()->__save_database("progress", record));
    }
    GameRun second;
    second.globals().update_progress("youwin");
    EXPECT_EQ(stored_record().get("youwin"), Value(INT64_MAX));
    EXPECT_TRUE(second.store().is_unlocked("youwin"));
    EXPECT_FALSE(second.popup().notifying);
}

TEST(AchievementsStore, AchievementsDueTogetherAreAnnouncedInRecordOrder) {
    TempUserDir dir;
    // A record written with counts that were never announced.
    {
        Save save;
        // neutral2 is stored ahead of neutral, the reverse of their order in the table, so the
        // result tells record order from table order.
        save.__save_database("progress", Value::dict({{"seen", Value::array()}, {"neutral2", 1}, {"neutral", 1}}));
    }
    GameRun run;
    // Reaching a key outside the table is enough to have the whole record checked. Both due keys
    // join "seen" in the same call; the popup shows the first and queues the other.
    run.globals().update_progress("other");
    EXPECT_EQ(stored_record().get("seen"), Value::array({"neutral2", "neutral"}));
    EXPECT_EQ(run.popup().panel()->title_label()->text(), "What!?");
    ASSERT_EQ(run.popup().queue.size(), 1u);
    EXPECT_EQ(run.popup().queue.front().title, Value("Return"));
}

TEST(AchievementsStore, DamagedRecordsAreMadeUsableAgain) {
    struct Case {
        const char* what;
        Value stored;
        Value after_update;  // after reaching "youwin"
    };
    // A record that is no dictionary is replaced as a whole, while a bad "seen" is replaced alone
    // and the counts survive. In the second row neutral stands at 3, past the 1 in the table, and
    // is not announced when the list is rebuilt; a stored count of exactly 1 is, as the test above
    // shows.
    const Case cases[] = {
        {"not a dictionary", Value::array({1, 2}), Value::dict({{"seen", Value::array({"youwin"})}, {"youwin", 1}})},
        {"\"seen\" not a list", Value::dict({{"seen", 5}, {"neutral", 3}}),
         Value::dict({{"seen", Value::array({"youwin"})}, {"neutral", 3}, {"youwin", 1}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempUserDir dir;
        {
            Save save;
            save.__save_database("progress", c.stored);
        }
        GameRun run;
        run.globals().update_progress("youwin");
        EXPECT_EQ(stored_record(), c.after_update);
        EXPECT_TRUE(run.popup().notifying);
    }
}

TEST(AchievementsStore, TheRecordsOwnEntryIsRefusedAsAKey) {
    // Counting "seen" turned the announced list into a number, and "Relief"
    // was announced again.
    TempUserDir dir;
    GameRun run;
    run.globals().update_progress("youwin");
    run.run_for(5);
    ASSERT_FALSE(run.popup().notifying);
    run.globals().update_progress("seen");
    run.globals().update_progress("youwin");
    // The refused key leaves no trace: the list is intact, and the two calls with "youwin" make
    // the count 2.
    EXPECT_EQ(stored_record(), Value::dict({{"seen", Value::array({"youwin"})}, {"youwin", 2}}));
    EXPECT_FALSE(run.popup().notifying);
}

}  // namespace
}  // namespace qm
