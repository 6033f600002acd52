/*
 * Checks what Ledger makes of a week table, both as plain text and as the ruled page. Each test
 * starts from the default table of Goals::values(), writes some decisions into it, mostly through
 * week_with, and compares entries_text, date_text or the labels of an opened Ledger with expected
 * strings. The tests use plain TEST without a fixture, so they set up no services themselves. The
 * last one depends on that: it reads from stderr the message printed when Globals is not running.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "diagnostics/Debug.h"
#include "game/Ledger.h"
#include "platform/controls/Label.h"
#include "platform/draw/Renderer.h"
#include "platform/files/Portable.h"
#include "scripts/Goals.h"

namespace qm {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Each pair names a client and one field, so a client with several fields is listed several times.
// A Value refers to a shared table: setting a field on `record` changes `week` itself, and nothing
// has to be written back. `end` is written even when it is false.
Value week_with(std::initializer_list<std::pair<const char*, Value::Entry>> fields, bool ended = false) {
    Value week = Goals::values().get(1);
    Value targets = week.get("targets");
    for (const auto& [client, field] : fields) {
        Value record = targets.get(client);
        record.set(field.first, field.second);
    }
    week.set("end", ended);
    return week;
}

TEST(Ledger, ListsOnlyTheClientsServedWithTheirDecisions) {
    EXPECT_EQ(Ledger::entries_text(Goals::values().get(1)), "Nobody has been served yet tonight.");
    EXPECT_EQ(Ledger::entries_text(Value()), "No week is in play.");

    // An amount of 0 is a decision too: customer1 counts as served and is listed as refused, with
    // the reason's key turned into "No Funds". A client whose `received` was never set, such as
    // customer2, is left out of the text.
    Value week = week_with({{"customer1", {"received", 0}},
                            {"customer1", {"reason", "customer1_reason_no_funds"}},
                            {"monster1", {"received", 10000}},
                            {"monster1", {"collateral", "monster1_collateral_tusk"}},
                            {"monster1", {"interest", 5.5}},
                            {"monster1", {"deadline", "monster1_deadline_two_weeks"}}});
    std::string text = Ledger::entries_text(week);
    // Arrival order: customer1 before monster1, whatever the table's order.
    // Both are there first: a missing text is found at npos, after anything.
    std::size_t refused = text.find("Refused: No Funds"), lent = text.find("Lent \u20b110,000 of \u20b118,000 asked");
    ASSERT_NE(refused, std::string::npos) << text;
    ASSERT_NE(lent, std::string::npos) << text;
    EXPECT_LT(refused, lent);
    EXPECT_THAT(text, HasSubstr("Collateral: Tusk\n   Interest: 5.5%\n   Deadline: Two Weeks"));
    EXPECT_THAT(text, Not(HasSubstr("customer2")));
    // Earned scenes belong to a week that has ended, and week_with left `end` false here.
    EXPECT_THAT(text, Not(HasSubstr("Earned")));
}

TEST(Ledger, AfterTheWeekNamesTheScenesTheDecisionsEarned) {
    // Lending nothing to monster1 earns his post-ending scene; customer1's
    // refusal earns nothing.
    Value week = week_with({{"monster1", {"received", 0}},
                            {"monster1", {"received2", "monster1_amount0"}},
                            {"customer1", {"received", 0}}},
                           true);
    std::string text = Ledger::entries_text(week);
    std::size_t monster = text.find("Refused");
    ASSERT_NE(monster, std::string::npos);
    std::size_t earned = text.find("Earned a scene after the night");
    ASSERT_NE(earned, std::string::npos) << text;
    // The first and the last match being the same means exactly one occurrence. The ASSERT above
    // is needed for that, since a missing text would give npos on both sides and pass.
    EXPECT_EQ(text.find("Earned"), text.rfind("Earned")) << "earned once, by monster1 alone";
    // Both clients were refused and customer1 arrives first, so the last "Refused" is monster1's.
    // The earned line must follow it, which ties the scene to monster1.
    EXPECT_GT(earned, text.rfind("Refused"));
}

TEST(Ledger, ThePageIsRuledInColumnsWithTheDateAndTheNightsTotals) {
    Value week = week_with({{"customer1", {"received", 0}},
                            {"customer1", {"reason", "customer1_reason_no_funds"}},
                            {"monster1", {"received", 10000}},
                            {"monster1", {"interest", 5.5}}});
    // The default budget is 50,000 and 10,000 was lent, so 40,000 is left. It is set by hand
    // because week_with writes client fields and `end`, not the budget.
    week.set("budget", 40000);
    week.set("date", Value::dict({{"month", 4}, {"day", 18}, {"year", 2037}}));
    EXPECT_EQ(Ledger::date_text(week), "18 April 2037");
    // A week without a date gives an empty text.
    EXPECT_EQ(Ledger::date_text(Value::dict()), "");

    Ledger ledger;
    ledger.open(week);
    // The label is used at once, so this helper is for paths that must exist. Whether a row is
    // absent is asked through get_node instead.
    auto text = [&](const char* path) { return ledger.get<Label>(std::string("Page/") + path)->text(); };
    EXPECT_EQ(text("Date"), "18 April 2037");
    EXPECT_EQ(text("Entries/Row1/Lent"), "-");
    EXPECT_EQ(text("Entries/Row1/Terms"), "Refused: No Funds");
    EXPECT_EQ(text("Entries/Row2/Lent"), "10,000");
    EXPECT_EQ(text("Entries/Row2/Asked"), "18,000");
    EXPECT_EQ(text("Entries/Row2/Terms"), "5.5%");
    EXPECT_EQ(text("Totals/Lent"), "10,000");
    EXPECT_EQ(text("Totals/Kept"), "40,000");
    // Two clients were served, so the rows stop at Row2.
    EXPECT_FALSE(ledger.get_node("Page/Entries/Row3"));

    // The page is as tall as what is written on it, and stays on the canvas
    // with every client of the night entered.
    const double two_rows = ledger.get<Control>("Page")->size().y;
    Value full = Goals::values().get(1);
    // The records are reached through the shared table, so `full` itself is changed. Eight clients
    // at 5,000 each give the 40,000 expected in the totals below.
    for (const auto& entry : full.get("targets").items()) full.get("targets").get(entry.first).set("received", 5000);
    ledger.open(full);
    auto* page = ledger.get<Control>("Page");
    EXPECT_GT(page->size().y, two_rows);
    EXPECT_TRUE(ledger.get_node("Page/Entries/Row8"));
    // The top edge must not be above the canvas, nor top plus height below it, so a page that
    // grows with its rows also has to be placed to fit.
    EXPECT_GE(page->position().y, 0);
    EXPECT_LE(page->position().y + page->size().y, Renderer::CANVAS_HEIGHT);
    EXPECT_EQ(text("Totals/Lent"), "40,000");
}

// Without the game's services the ledger still reads week 1, and says so
// once to the developer instead of falling back in silence.
TEST(Ledger, WithoutTheServicesSaysOnceWhichWeekItReads) {
    // The message is said once per process, and earlier tests here may already have caused it.
    // Forgetting that makes this test independent of the order the tests run in.
    forget_missing_singletons();
    // Has to be set before the ledger is read, as the message is a developer print. It is unset
    // again below so that later tests run without it.
    set_env("QM_DPRINT", "1");
    ::testing::internal::CaptureStderr();
    Ledger::entries_text(Goals::values().get(1));
    Ledger::entries_text(Goals::values().get(1));
    std::string said = ::testing::internal::GetCapturedStderr();
    unset_env("QM_DPRINT");
    const std::string message = "Globals is not running, so the ledger uses week 1";
    ASSERT_THAT(said, HasSubstr(message));
    // The ledger was read twice, so a second copy of the message would make the last match differ
    // from the first.
    EXPECT_EQ(said.find(message), said.rfind(message));
}

}  // namespace
}  // namespace qm
