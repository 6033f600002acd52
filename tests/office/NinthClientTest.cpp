// A ninth client added to the roster file alone (the shipped week-1 roster
// with tests/roster/customer6.roster appended) reaches every place that
// knows the clients: the goals, the arrivals, the completion index and its
// rules, the ledger, the gallery, the music, the names and the figures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "characters/CharacterScenes.h"
#include "story/Roster.h"
#include "game/Ledger.h"
#include "office/OfficeWorld.h"
#include "services/SceneReference.h"
#include "ui/CompletionIndex.h"
#include "ui/gallery.h"

namespace qm::testing {
namespace {

using ::testing::HasSubstr;

// Reads the bytes unchanged. A file that cannot be opened gives an empty string, not an error.
std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class NinthClient : public OfficeTest {
protected:
    // The nine-client roster is put in place before the base set-up, which creates the save slot,
    // and before Encounters is added. Anything they take from the week 1 roster therefore includes
    // customer6. A parse error ends the set-up here, and googletest then skips the test body.
    void SetUp() override {
        // The extra client's text comes after the shipped roster, which is why customer6 is
        // expected last in the arrivals and in the gallery.
        std::string text = read_text(QM_SOURCE_DIR "/data/story/week1.roster") +
                           read_text(QM_SOURCE_DIR "/tests/roster/customer6.roster");
        Roster::ParseResult nine = Roster::parse(text, "week1.roster");
        ASSERT_TRUE(nine.ok()) << nine.error.to_string();
        Roster::set_for_week(1, nine.roster);
        OfficeTest::SetUp();
        // The tree owns the node; `enc_` merely points to it and must not be used once the tree is
        // gone.
        enc_ = tree().root()->add<Encounters>();
    }
    void TearDown() override {
        OfficeTest::TearDown();
        // The roster is set for the whole process, so it has to be taken back, or later tests that
        // count on eight clients would meet nine.
        Roster::set_for_week(1, nullptr);
    }
    Encounters* enc_ = nullptr;
};

TEST_F(NinthClient, ArrivesLastAndCountsTowardTheWeek) {
    std::vector<std::string> order;
    // Taking an arrival removes it from the queue, and the loop ends when the result is no longer
    // a string. The amount must be set in each round, because a client taken without one is put
    // back and would come again.
    for (Value next = enc_->get_next_arrival(); next.is_string(); next = enc_->get_next_arrival()) {
        order.push_back(next.as_string());
        enc_->update_info(next.as_string(), "received", 7000);
        // Ends the test instead of looping forever if clients keep being requeued.
        ASSERT_LT(order.size(), 20u);
    }
    ASSERT_EQ(order.size(), 9u);
    EXPECT_EQ(order.back(), "customer6");
    Value index = enc_->get_comp_index();
    EXPECT_EQ(index.get("max"), Value(9));
    EXPECT_EQ(index.get("need"), Value(3)) << "Bungo, Kidlat and Lorna have a real need";
    // A need is met when the amount received is at least the amount needed. The other two needs
    // start at 10,000 and 25,000, so 7,000 reaches neither.
    EXPECT_EQ(index.get("index"), Value(1)) << "only Lorna's need of 7,000 is met by 7,000";
    EXPECT_EQ(enc_->get_ending("customer6"), "customer6_end_a_1");
    EXPECT_EQ(enc_->e.get("customer6").size(), 12u) << "the ninth client walks the same twelve stages";
}

TEST_F(NinthClient, IsNamedListedEarnedReplayedScoredAndDrawn) {
    EXPECT_EQ(globals().true_names.get("CUSTOMER6"), Value("Lorna \"Nang Lorna\" Sison"));

    Value week = Goals::values().get(1);
    // `record` refers to the table inside `week`, so the fields set on it show up in the ledger
    // text below. This is a fresh table, separate from the one in the save slot.
    Value record = week.get("targets").get("customer6");
    record.set("received", 7000);
    record.set("collateral", "customer6_collateral_kaldero");
    week.set("end", true);
    std::string ledger = Ledger::entries_text(week);
    EXPECT_THAT(ledger, HasSubstr("Lorna \"Nang Lorna\" Sison\n   Lent \u20b17,000 of \u20b17,000 asked"));
    EXPECT_THAT(ledger, HasSubstr("Collateral: Kaldero"));

    // The rule pairs a decision with the scene it earns: taking the kaldero as collateral earns
    // customer6's post-ending scene.
    Value rule = CompletionIndex::get_post_scenes().get("customer6");
    EXPECT_EQ(rule, Value::dict({{"collateral", "customer6_collateral_kaldero"},
                                 {"scene", "post_end_week1_c6_kaldero_1"}}));
    std::vector<std::string> replays = gallery::roster_post_scenes();
    EXPECT_EQ(replays.size(), 9u);
    EXPECT_EQ(replays.back(), "post_end_week1_c6_kaldero_1");

    SceneReference music;
    // The track depends on the kind of scene: the a and b endings of one client differ, and a
    // post-ending scene has a track of its own.
    EXPECT_EQ(music.track_for("customer6_end_a_1"), "HAPPY");
    EXPECT_EQ(music.track_for("customer6_end_b_1"), "ANGRY");
    EXPECT_EQ(music.track_for("post_end_week1_c6_kaldero_1"), "Endings");

    std::vector<std::string> figures = figure_ids();
    EXPECT_NE(std::find(figures.begin(), figures.end(), "customer6"), figures.end());
}

}  // namespace
}  // namespace qm::testing
