/*
 * Checks which achievement keys are earned by playing story scenes. for_conclusion decides from
 * the first and last key of a finished chain, while for_scene_start looks at the starting scene
 * together with the loan record in the save. The last test takes the second route through a real
 * scene manager and reads the result back from disk.
 */
#include <gtest/gtest.h>

#include "SceneFlowWorld.h"
#include "services/Achievements.h"
#include "game/PlayAchievements.h"

namespace qm {
namespace {

// Equal first and last keys stand for a chain skipped at its first scene; an empty reached list
// means that nothing is earned.
struct Conclusion {
    const char* first_key;
    const char* last_key;
    std::vector<std::string> reached;
};

// Printed by what it is, so the test's name stays the same build after build.
void PrintTo(const Conclusion& c, std::ostream* out) { *out << c.first_key << " to " << c.last_key; }

class Conclusions : public ::testing::TestWithParam<Conclusion> {};

TEST_P(Conclusions, ReachWhatTheirChainEarns) {
    EXPECT_EQ(PlayAchievements::for_conclusion(GetParam().first_key, GetParam().last_key), GetParam().reached)
        << GetParam().first_key << " … " << GetParam().last_key;
}

// The first key tells the two week endings apart: week1_badend1 earns neutral although its chain
// finishes on week1_end7_FINAL_END. That also lets a skipped chain earn the same as one played
// through.
INSTANTIATE_TEST_SUITE_P(
    Cases, Conclusions,
    ::testing::Values(Conclusion{"week1_end1", "week1_end9_FINAL_END", {"youwin"}},
                      Conclusion{"week1_end1", "week1_end1", {"youwin"}},  // skipped
                      Conclusion{"week1_badend1", "week1_end7_FINAL_END", {"neutral"}},
                      Conclusion{"week1_badend1", "week1_badend1", {"neutral"}},  // skipped
                      Conclusion{"", "customer3_end_s1_5_FINAL_END", {"caught2"}},
                      Conclusion{"", "customer3_end_s2_1_FINAL_END", {"caught2"}},
                      Conclusion{"week1_intro1", "week1_intro5_FINAL_END", {}},
                      Conclusion{"week1_intro1", "week1_intro1", {}},
                      Conclusion{"customer3_end_a_1", "customer3_end_a_1_FINAL_END", {}},
                      Conclusion{"monster2_end_b_1", "monster2_end_b_1_FINAL_END", {}}));

class SceneStarts : public testing::SceneFlowTest {
protected:
    // Each call starts the slot afresh, so no band is left from the call before. A null band
    // leaves received2 out of the record altogether.
    void lend_monster2(const char* band) {
        start_slot();
        Value record = Value::dict({{"target", 35000}, {"need", 0}, {"received", 40000}});
        if (band) record.set("received2", band);
        save().data.get("progress").get("goals").get(1).get("targets").set("monster2", record);
    }
};

TEST_F(SceneStarts, Monster2sEndingReachesTheIdiotEndingOnlyWhenHeGotMoreThanHeAsked) {
    lend_monster2("monster2_amount3");
    EXPECT_EQ(PlayAchievements::for_scene_start("monster2_end_a_1"), std::vector<std::string>{"neutral2"});
    EXPECT_EQ(PlayAchievements::for_scene_start("monster2_end_b_1"), std::vector<std::string>{"neutral2"});
    // The band alone is not enough: another client's ending, or a monster2 scene that is no
    // ending, earns nothing.
    EXPECT_TRUE(PlayAchievements::for_scene_start("monster1_end_a_1").empty());
    EXPECT_TRUE(PlayAchievements::for_scene_start("monster2_amount3").empty());
    // The sums stay at 40000 received against a target of 35000, so only the band in received2 can
    // make the difference.
    for (const char* band : {"monster2_amount2", "monster2_amount0"}) {
        lend_monster2(band);
        EXPECT_TRUE(PlayAchievements::for_scene_start("monster2_end_a_1").empty()) << band;
    }
    lend_monster2(nullptr);
    EXPECT_TRUE(PlayAchievements::for_scene_start("monster2_end_a_1").empty());
}

TEST_F(SceneStarts, TheEndingPlayedByTheSceneManagerCountsTheAchievementOnDisk) {
    lend_monster2("monster2_amount3");
    // Set before the screen opens, because the manager takes the key over while it is being
    // opened.
    globals().temp_scene = "monster2_end_a_1";
    open_scene_manager();
    run(0.6);
    EXPECT_TRUE(globals().ACHIEVEMENTS->is_unlocked("neutral2"));
    Value record = AtomicFile::load_value(UserDir::file("progress.dat"));
    EXPECT_EQ(record.get("neutral2"), Value(1));
}

}  // namespace
}  // namespace qm
