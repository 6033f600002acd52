// The grammar of scene keys, rule by rule, on the keys the first night uses.
#include <gtest/gtest.h>

#include "story/SceneKeys.h"

namespace qm {
namespace {

using namespace scene_keys;

// A key counts as a cutscene only with the full "%%_" in front, so "%%customer3_end_s1" fails for
// want of the underscore. Booking the loan takes that mark plus a further part after "end":
// "%%_customer3_end_s1_1" books, "%%_customer3_end" does not, and neither does the same ending
// without the mark. A key that carries no mark must come back unchanged.
TEST(SceneKeys, CutscenesAndTheEndingsThatBookTheLoan) {
    struct Case {
        const char* key;
        bool cutscene, books;
        const char* bare;
    };
    const Case cases[] = {
        {"%%_customer3_end_s1_1", true, true, "customer3_end_s1_1"},
        {"%%_customer3_cutscene_basic_info1", true, false, "customer3_cutscene_basic_info1"},
        {"%%_customer3_end", true, false, "customer3_end"},  // three parts only
        {"customer3_end_s1_1", false, false, "customer3_end_s1_1"},
        {"%%customer3_end_s1", false, false, "%%customer3_end_s1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(is_cutscene(c.key), c.cutscene) << c.key;
        EXPECT_EQ(books_the_loan(c.key), c.books) << c.key;
        EXPECT_EQ(without_cutscene(c.key), c.bare) << c.key;
    }
}

// Groups match on whole parts between underscores, so "customer4_infostart" is outside
// "customer4_info" although it begins with the same letters. The blank at the end of
// "customer4_info_expenses " belongs to the key and must not upset the match.
TEST(SceneKeys, StagesGroupsAndTheOfficesOutcomes) {
    EXPECT_EQ(stage_key("monster1", "amount"), "monster1_amount");
    EXPECT_TRUE(is_stage("monster1_amount", "amount"));
    EXPECT_FALSE(is_stage("monster1_amount", "mount")) << "a stage name is a whole part of the key";
    EXPECT_EQ(band("customer2", "interest", 2), "customer2_interest2");
    EXPECT_TRUE(in_group("customer4_info_expenses ", "customer4_info"));
    EXPECT_FALSE(in_group("customer4_infostart", "customer4_info"));
    EXPECT_EQ(member_of("customer4_collateral_wedding_ring", "customer4_collateral"), "wedding_ring");
    // A key outside the group comes back whole, not empty, so the result alone does not tell a
    // caller whether the key was a member.
    EXPECT_EQ(member_of("monster1_amount0", "customer4_collateral"), "monster1_amount0");
    EXPECT_EQ(client_of("customer4_info_expenses "), "customer4");
    EXPECT_EQ(client_of("monster12_final"), "monster12");
    // A client key needs digits right after the word, and its first part must be the client:
    // "monsterx" has no number, and "c1" deep inside a post-end key does not count. Both give an
    // empty name.
    EXPECT_EQ(client_of("monsterx_final"), "");
    EXPECT_EQ(client_of("post_end_week1_c1_necklace_1"), "");
    EXPECT_TRUE(is_client_name("CUSTOMER1"));
    EXPECT_TRUE(is_client_name("Monster"));
    EXPECT_FALSE(is_client_name("GRANDMOTHER"));

    EXPECT_TRUE(ends_stage("monster2_collateral_appartment_end"));
    EXPECT_TRUE(closes_questions("customer5_info_skip_questions_end"));
    EXPECT_TRUE(nothing_lent("monster1_amount0_end"));
    EXPECT_FALSE(nothing_lent("monster1_amount1_end"));
    EXPECT_TRUE(is_reason_of("customer1_reason_no_funds_end", "customer1"));
    EXPECT_FALSE(is_reason_of("customer1_reason_no_funds", "customer1")) << "only its end moves the stage on";
    // An empty client must match no reason, so a reason's end cannot move a stage on when there is
    // no current client.
    EXPECT_FALSE(is_reason_of("customer1_reason_no_funds_end", ""));
    EXPECT_TRUE(is_rejection_of("monster3_rejected_end", "monster3"));
    EXPECT_TRUE(is_follow_up("customer5_a1_choice"));
    EXPECT_TRUE(is_skip_questions("customer5_info_skip_questions"));
}

TEST(SceneKeys, TheWeekItsChainsAndWhatTheirEndsMean) {
    EXPECT_EQ(welcome_key(1), "game_intro1");
    EXPECT_TRUE(is_welcome_end("game_intro1_end"));
    EXPECT_EQ(week_intro_key(2), "week2_intro1");
    // The week number is part of the match: the same key marks the intro of week 1 but not that of
    // week 2.
    EXPECT_TRUE(marks_week_intro("week1_intro5_FINAL_END", 1));
    EXPECT_FALSE(marks_week_intro("week1_intro5_FINAL_END", 2));
    EXPECT_TRUE(marks_week_end("week1_end7_FINAL_END", 1)) << "the bad chain ends in week1_end7";
    EXPECT_TRUE(marks_week_end("week1_badend3", 1));
    EXPECT_FALSE(marks_week_end("week1_intro1", 1));
    EXPECT_TRUE(is_final_end("customer1_end_a_1_FINAL_END"));
    EXPECT_TRUE(is_intro_done("main_intro4_INTRO_DONE"));
    EXPECT_TRUE(is_last_picture("customer3_end_s2_1a_last"));
    for (const char* signal : {"idle_done", "object_done", "x_end", "week1_end9_FINAL_END", "main_intro4_INTRO_DONE",
                               "%%_customer3_end"})
        EXPECT_TRUE(names_no_scene(signal)) << signal;
    // These would be skipped as signals by a looser rule: the cutscene mark alone does not make a
    // signal, and "week1_end2" has "end" inside its last part, not as a closing "_end".
    for (const char* scene : {"customer1_intro2_choice", "%%_customer3_end_s1_1", "week1_end2"})
        EXPECT_FALSE(names_no_scene(scene)) << scene;
}

TEST(SceneKeys, PicturesEndingsPostEndsAndTheRoom) {
    // Everything from the "$$$" mark on is cut, and so is a leading "%%_", which lets several
    // scenes share one picture.
    EXPECT_EQ(picture_of("customer3_end_s2_1$$$2"), "customer3_end_s2_1");
    EXPECT_EQ(picture_of("%%_customer3_end_s1_1"), "customer3_end_s1_1");
    EXPECT_EQ(picture_of("$$$2"), "$$$2") << "a key that is only the mark keeps it";
    EXPECT_EQ(ending_key("monster1", 'b'), "monster1_end_b_1");
    EXPECT_TRUE(is_good_ending_picture("monster1_end_a_1"));
    EXPECT_TRUE(is_bad_ending_picture("monster1_end_b_1"));
    EXPECT_TRUE(is_post_end("post_end_week1_m3_part2_amount0_1"));
    EXPECT_TRUE(is_post_end("post_end_week1_c1_necklace_1_end"));
    EXPECT_TRUE(is_special_ending_of("customer3_end_s2_1b_last", "customer3"));
    // The "s" after "end" is what makes an ending special; the plain "a" ending of the same client
    // is refused.
    EXPECT_FALSE(is_special_ending_of("customer3_end_a_1", "customer3"));
    EXPECT_EQ(object_scene("mirror"), "mirror_day1");
    EXPECT_TRUE(is_office_remark("shelf_day1"));
}

}  // namespace
}  // namespace qm
