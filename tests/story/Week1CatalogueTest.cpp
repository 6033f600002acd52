// Checks the shipped week-1 story table against the week-1 catalogue: the
// keys and their order, how every entry ends, the speakers, the placeholders
// and the client names. The office, the scene manager and the completion
// screen rely on these keys and outcomes, so a draft that strays from them
// breaks the game even though it parses.
//
// The tables are read from data/story/; QM_STORY1_OVERRIDE (and
// QM_STORY2_OVERRIDE, QM_STORY3_OVERRIDE) point a run at another file, such
// as the drafts concatenated into one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "story/StoryFileParser.h"

namespace qm {
namespace {

// How an entry ends: STAGE is the client default, the outcome
// "{scene key}_end" (a trailing blank of the scene key left out);
// "-> X" is the outcome X; "? A | B" are the outcomes of choice1, choice2;
// "" is an entry with neither outcome nor choice.
constexpr const char* STAGE = nullptr;

// One row of the expected table. Both members point at string literals, so rows are cheap to list
// and hold no memory. The tests read a row's ending through expected_ending, which turns the STAGE
// marker into text that can be compared.
struct CatalogueEntry {
    // The full key, scene part and variant part joined by "||", exactly as the story table holds
    // it. The variant may be empty, as in "door_day1||", or set, as in "idle_day1||v2". Blanks
    // count: "customer4_info_expenses ||" has one before the bars, and the lookup in the table
    // needs it there.
    const char* key;
    // Null (STAGE) and "" mean different things here: null asks for the default outcome, ""
    // demands that the entry has neither outcome nor choice. Building a std::string straight from
    // a null ending is undefined behaviour, so test for STAGE first, as expected_ending does.
    const char* ending;
};

// Week 1 in table order. Within a client the stages follow the encounter
// flow; a follow-up scene stands right behind the entry that starts it
// (intro2_choice after intro, the cutscene after basic_info, customer5's
// choice scenes after skip_questions, the amount3 sub-branches after
// amount3); the special chains and monster2's two band endings follow
// end_b_1 in the catalogue's column order.
const CatalogueEntry WEEK1[] = {
    // the week intro and the office welcome
    {"week1_intro1||", "-> week1_intro2"},
    {"week1_intro2||", "-> week1_intro3"},
    {"week1_intro3||", "-> week1_intro4"},
    {"week1_intro4||", "-> week1_intro5"},
    {"week1_intro5||", "-> week1_intro5_FINAL_END"},
    {"game_intro1||", "-> game_intro1_end"},
    // customer1
    {"customer1_intro||", "? customer1_intro2_choice"},
    {"customer1_intro2_choice||", "-> customer1_intro_end"},
    {"customer1_infostart||", STAGE},
    {"customer1_info_basic_info||", STAGE},
    {"customer1_info_income||", STAGE},
    {"customer1_info_expenses||", STAGE},
    {"customer1_info_skip_questions||", STAGE},
    {"customer1_postinfo||", STAGE},
    {"customer1_amount0||", STAGE},
    {"customer1_amount1||", STAGE},
    {"customer1_amount2||", STAGE},
    {"customer1_amount3||", STAGE},
    {"customer1_reason_no_funds||", STAGE},
    {"customer1_reason_not_fit||", STAGE},
    {"customer1_reason_dont_say||", STAGE},
    {"customer1_rejected||", STAGE},
    {"customer1_collateralintro||", STAGE},
    {"customer1_collateral_necklace||", STAGE},
    {"customer1_collateral_contract||", STAGE},
    {"customer1_collateral_birth_certificate||", STAGE},
    {"customer1_interestintro||", STAGE},
    {"customer1_interest0||", STAGE},
    {"customer1_interest1||", STAGE},
    {"customer1_interest2||", STAGE},
    {"customer1_deadlineintro||", STAGE},
    {"customer1_deadline_two_weeks||", STAGE},
    {"customer1_deadline_three_weeks||", STAGE},
    {"customer1_final||", STAGE},
    {"customer1_end_a_1||", "-> customer1_end_a_1_FINAL_END"},
    {"customer1_end_b_1||", "-> customer1_end_b_1_FINAL_END"},
    // monster1
    {"monster1_intro||", STAGE},
    {"monster1_infostart||", STAGE},
    {"monster1_info_basic_info||", STAGE},
    {"monster1_info_occupation||", STAGE},
    {"monster1_info_expenses||", STAGE},
    {"monster1_info_skip_questions||", STAGE},
    {"monster1_postinfo||", STAGE},
    {"monster1_amount0||", STAGE},
    {"monster1_amount1||", STAGE},
    {"monster1_amount2||", STAGE},
    {"monster1_amount3||", "? monster1_amount3_2a | monster1_amount3_2b"},
    {"monster1_amount3_2a||", "? monster1_amount3_2b | monster1_amount3_3"},
    {"monster1_amount3_2b||", "-> monster1_amount3_end"},
    {"monster1_amount3_3||", "-> monster1_amount3_end"},
    {"monster1_reason_no_funds||", STAGE},
    {"monster1_reason_unfit||", STAGE},
    {"monster1_reason_don't_say||", STAGE},
    {"monster1_rejected||", STAGE},
    {"monster1_collateralintro||", STAGE},
    {"monster1_collateral_tusk||", STAGE},
    {"monster1_collateral_carabao||", STAGE},
    {"monster1_collateral_monkey_head||", STAGE},
    {"monster1_interestintro||", STAGE},
    {"monster1_interest0||", STAGE},
    {"monster1_interest1||", STAGE},
    {"monster1_interest2||", STAGE},
    {"monster1_deadlineintro||", STAGE},
    {"monster1_deadline_tomorrow||", STAGE},
    {"monster1_deadline_two_weeks||", STAGE},
    {"monster1_deadline_one_month||", STAGE},
    {"monster1_final||", STAGE},
    {"monster1_end_a_1||", "-> monster1_end_a_1_FINAL_END"},
    {"monster1_end_b_1||", "-> monster1_end_b_1_FINAL_END"},
    {"monster1_end_s1_1||", "-> monster1_end_s1_2"},
    {"monster1_end_s1_2||", "-> monster1_end_s1_3"},
    {"monster1_end_s1_3||", "-> monster1_end_s1_4"},
    {"monster1_end_s1_4||", ""},
    {"monster1_end_s2_1||", "? monster1_end_s2_2 | monster1_end_s2_3"},
    {"monster1_end_s2_2||", "-> monster1_end_s2_2"},
    {"monster1_end_s2_3||", "-> monster1_end_s2_3"},
    {"monster1_end_s2_1a||", "-> monster1_end_s2_1_FINAL_END"},
    {"monster1_end_s2_1b||", "-> monster1_end_s2_1_FINAL_END"},
    // customer2
    {"customer2_intro||", STAGE},
    {"customer2_infostart||", STAGE},
    {"customer2_info_basic_info||", STAGE},
    {"customer2_info_business||", STAGE},
    {"customer2_info_expenses||", STAGE},
    {"customer2_info_skip_questions||", STAGE},
    {"customer2_postinfo||", STAGE},
    {"customer2_amount0||", STAGE},
    {"customer2_amount1||", STAGE},
    {"customer2_amount2||", STAGE},
    {"customer2_amount3||", STAGE},
    {"customer2_reason_no_funds||", STAGE},
    {"customer2_reason_not_fit||", STAGE},
    {"customer2_reason_dont_say||", STAGE},
    {"customer2_rejected||", STAGE},
    {"customer2_collateralintro||", STAGE},
    {"customer2_collateral_brief_case||", STAGE},
    {"customer2_collateral_restaurant||", STAGE},
    {"customer2_collateral_land_property||", STAGE},
    {"customer2_interestintro||", STAGE},
    {"customer2_interest0||", STAGE},
    {"customer2_interest1||", STAGE},
    {"customer2_interest2||", STAGE},
    {"customer2_deadlineintro||", STAGE},
    {"customer2_deadline_four_days||", STAGE},
    {"customer2_deadline_two_weeks||", STAGE},
    {"customer2_deadline_one_month||", STAGE},
    {"customer2_final||", STAGE},
    {"customer2_end_a_1||", "-> customer2_end_a_1_FINAL_END"},
    {"customer2_end_b_1||", "-> customer2_end_b_1_FINAL_END"},
    {"customer2_end_s1_1||", ""},
    {"customer2_end_s1_2||", ""},
    {"customer2_end_s1_3||", ""},
    {"customer2_end_s1_4||", "? customer2_end_s2_1$$$2 | customer2_end_s2_1$$$3"},
    {"customer2_end_s2_1$$$2||", "-> customer2_end_s2_1a"},
    {"customer2_end_s2_1$$$3||", "-> customer2_end_s2_1b"},
    {"customer2_end_s2_1a||", "-> customer2_end_s2_1_FINAL_END"},
    {"customer2_end_s2_1b||", "-> customer2_end_s2_1_FINAL_END"},
    // monster2
    {"monster2_intro||", STAGE},
    {"monster2_infostart||", STAGE},
    {"monster2_info_name||", STAGE},
    {"monster2_info_family||", STAGE},
    {"monster2_info_address||", STAGE},
    {"monster2_info_occupation||", STAGE},
    {"monster2_info_skip_questions||", STAGE},
    {"monster2_postinfo||", STAGE},
    {"monster2_amount0||", STAGE},
    {"monster2_amount1||", STAGE},
    {"monster2_amount2||", STAGE},
    {"monster2_amount3||", STAGE},
    {"monster2_reason_no_funds||", STAGE},
    {"monster2_reason_unfit||", STAGE},
    {"monster2_reason_don't_say||", STAGE},
    {"monster2_rejected||", STAGE},
    {"monster2_collateralintro||", STAGE},
    {"monster2_collateral_friend_statue||", STAGE},
    {"monster2_collateral_bones||", STAGE},
    {"monster2_collateral_apartment||", "-> monster2_collateral_appartment_end"},
    {"monster2_interestintro||", STAGE},
    {"monster2_interest0||", STAGE},
    {"monster2_interest1||", STAGE},
    {"monster2_interest2||", STAGE},
    {"monster2_deadlineintro||", STAGE},
    {"monster2_deadline_2_days||", STAGE},
    {"monster2_deadline_one_week||", STAGE},
    {"monster2_deadline_one_month||", STAGE},
    {"monster2_final||", STAGE},
    {"monster2_end_a_1||", "-> monster2_end_a_1_FINAL_END"},
    {"monster2_end_b_1||", "-> monster2_end_b_1_FINAL_END"},
    {"monster2_end_s1_1||", "-> monster2_end_s1_2"},
    {"monster2_end_s1_2||", "? monster2_end_s2_1$$$2 | monster2_end_s2_1$$$3"},
    {"monster2_end_s2_1$$$2||", "-> monster2_end_s2_1_FINAL_END"},
    {"monster2_end_s2_1$$$3||", "-> monster2_end_s2_1_FINAL_END"},
    {"monster2_amount0_end||", "-> monster2_amount0_end_final"},
    {"monster2_interest2_end||", "-> monster2_interest2_end_final"},
    // customer3
    {"customer3_intro||", STAGE},
    {"customer3_infostart||", STAGE},
    {"customer3_info_basic_info||", "-> %%_customer3_cutscene_basic_info1"},
    {"customer3_cutscene_basic_info1||", "-> customer3_info_basic_info_end"},
    {"customer3_info_income||", STAGE},
    {"customer3_info_expenses||", STAGE},
    {"customer3_info_skip_questions||", STAGE},
    {"customer3_postinfo||", STAGE},
    {"customer3_amount0||", STAGE},
    {"customer3_amount1||", STAGE},
    {"customer3_amount2||", STAGE},
    {"customer3_amount3||", "-> customer3_amount3_1"},
    {"customer3_amount3_1||", "? customer3_amount3_2a | customer3_amount3_3"},
    {"customer3_amount3_2a||", "? customer3_amount3_2b | customer3_amount3_3"},
    {"customer3_amount3_2b||", "-> customer3_amount3_end"},
    {"customer3_amount3_3||", "-> customer3_amount3_end"},
    {"customer3_reason_no_funds||", STAGE},
    {"customer3_reason_dont_say||", STAGE},
    {"customer3_rejected||", STAGE},
    {"customer3_collateralintro||", STAGE},
    {"customer3_collateral_no_collateral||", STAGE},
    {"customer3_collateral_yourself||", STAGE},
    {"customer3_interestintro||", STAGE},
    {"customer3_interest0||", STAGE},
    {"customer3_interest1||", STAGE},
    {"customer3_interest2||", STAGE},
    {"customer3_deadlineintro||", STAGE},
    {"customer3_deadline_two_weeks||", STAGE},
    {"customer3_deadline_three_weeks||", STAGE},
    {"customer3_final||", STAGE},
    {"customer3_end_a_1||", "-> customer3_end_a_1_FINAL_END"},
    {"customer3_end_b_1||", "-> customer3_end_b_1_FINAL_END"},
    {"customer3_end_s1_1||", "-> customer3_end_s1_2"},
    {"customer3_end_s1_2||", "-> customer3_end_s1_3"},
    {"customer3_end_s1_3||", "-> customer3_end_s1_4"},
    {"customer3_end_s1_4||", "-> customer3_end_s1_5"},
    {"customer3_end_s1_5||", "-> customer3_end_s1_5_FINAL_END"},
    {"customer3_end_s2_1||", "? customer3_end_s2_1$$$2 | customer3_end_s2_1$$$3"},
    {"customer3_end_s2_1$$$2||", "-> customer3_end_s2_1a_last"},
    {"customer3_end_s2_1$$$3||", "-> customer3_end_s2_1b_last"},
    {"customer3_end_s2_1a_last||", "-> customer3_end_s2_1_FINAL_END"},
    {"customer3_end_s2_1b_last||", "-> customer3_end_s2_1_FINAL_END"},
    // customer4
    {"customer4_intro||", STAGE},
    {"customer4_infostart||", STAGE},
    {"customer4_info_basic_info||", STAGE},
    {"customer4_info_occupation||", STAGE},
    {"customer4_info_expenses ||", STAGE},
    {"customer4_info_skip_questions||", STAGE},
    {"customer4_postinfo||", STAGE},
    {"customer4_amount0||", STAGE},
    {"customer4_amount1||", STAGE},
    {"customer4_amount2||", STAGE},
    {"customer4_amount3||", STAGE},
    {"customer4_reason_no_funds||", STAGE},
    {"customer4_reason_unfit||", STAGE},
    {"customer4_rejected||", STAGE},
    {"customer4_collateralintro||", STAGE},
    {"customer4_collateral_wedding_ring||", STAGE},
    {"customer4_collateral_boat_paddle||", STAGE},
    {"customer4_collateral_salmon||", STAGE},
    {"customer4_interestintro||", STAGE},
    {"customer4_interest0||", STAGE},
    {"customer4_interest1||", STAGE},
    {"customer4_interest2||", STAGE},
    {"customer4_deadlineintro||", STAGE},
    {"customer4_deadline_one_week||", STAGE},
    {"customer4_deadline_one_month||", STAGE},
    {"customer4_final||", STAGE},
    {"customer4_end_a_1||", "-> customer4_end_a_1_FINAL_END"},
    {"customer4_end_b_1||", "-> customer4_end_b_1_FINAL_END"},
    // monster3
    {"monster3_intro||", "? monster3_intro2_choice"},
    {"monster3_intro2_choice||", "-> monster3_intro_end"},
    {"monster3_infostart||", STAGE},
    {"monster3_info_basic_info||", STAGE},
    {"monster3_info_occupation||", STAGE},
    {"monster3_info_family||", STAGE},
    {"monster3_info_address||", STAGE},
    {"monster3_info_about_his_boss||", STAGE},
    {"monster3_info_expenses||", STAGE},
    {"monster3_info_skip_questions||", STAGE},
    {"monster3_postinfo||", STAGE},
    {"monster3_amount0||", STAGE},
    {"monster3_amount1||", STAGE},
    {"monster3_amount2||", STAGE},
    {"monster3_amount3||", STAGE},
    {"monster3_reason_no_funds||", STAGE},
    {"monster3_reason_dont_say||", STAGE},
    {"monster3_rejected||", STAGE},
    {"monster3_collateralintro||", STAGE},
    {"monster3_collateral_necklace||", STAGE},
    {"monster3_collateral_yourself||", STAGE},
    {"monster3_collateral_ampoule||", STAGE},
    {"monster3_interestintro||", STAGE},
    {"monster3_interest0||", STAGE},
    {"monster3_interest1||", STAGE},
    {"monster3_interest2||", STAGE},
    {"monster3_deadlineintro||", STAGE},
    {"monster3_deadline_three_weeks||", STAGE},
    {"monster3_deadline_one_month||", STAGE},
    {"monster3_final||", STAGE},
    {"monster3_end_a_1||", "-> monster3_end_a_1_FINAL_END"},
    {"monster3_end_b_1||", "-> monster3_end_b_1_FINAL_END"},
    // customer5
    {"customer5_intro||", STAGE},
    {"customer5_infostart||", STAGE},
    {"customer5_info_basic_info||", STAGE},
    {"customer5_info_occupation||", STAGE},
    {"customer5_info_skip_questions||", "? customer5_a_choice | customer5_b_choice"},
    {"customer5_a_choice||", "? customer5_a1_choice | customer5_b_choice"},
    {"customer5_a1_choice||", "-> customer5_info_skip_questions_end"},
    {"customer5_b_choice||", "-> customer5_info_skip_questions_end"},
    {"customer5_postinfo||", STAGE},
    {"customer5_amount0||", STAGE},
    {"customer5_amount1||", STAGE},
    {"customer5_amount2||", STAGE},
    {"customer5_amount3||", STAGE},
    {"customer5_reason_no_funds||", STAGE},
    {"customer5_reason_unfit||", STAGE},
    {"customer5_rejected||", STAGE},
    {"customer5_collateralintro||", STAGE},
    {"customer5_collateral_mothers_necklace||", STAGE},
    {"customer5_collateral_watch||", STAGE},
    {"customer5_collateral_gold_ring||", STAGE},
    {"customer5_interestintro||", STAGE},
    {"customer5_interest0||", STAGE},
    {"customer5_interest1||", STAGE},
    {"customer5_interest2||", STAGE},
    {"customer5_deadlineintro||", STAGE},
    {"customer5_deadline_two_weeks||", STAGE},
    {"customer5_deadline_one_month||", STAGE},
    {"customer5_final||", STAGE},
    {"customer5_end_a_1||", "-> customer5_end_a_1_FINAL_END"},
    {"customer5_end_b_1||", "-> customer5_end_b_1_FINAL_END"},
    {"customer5_end_s1_1||", "-> customer5_end_s1_2"},
    {"customer5_end_s1_2||", "-> customer5_end_s1_3"},
    {"customer5_end_s1_3||", "-> customer5_end_s1_4"},
    {"customer5_end_s1_4||", "-> customer5_end_s1_5"},
    {"customer5_end_s1_5||", ""},
    {"customer5_end_s2_1||", "? customer5_end_s2_2 | customer5_end_s2_3"},
    {"customer5_end_s2_2||", "-> customer5_end_s2_2"},
    {"customer5_end_s2_3||", "-> customer5_end_s2_3"},
    {"customer5_end_s2_1a||", "-> customer5_end_s2_1_FINAL_END"},
    {"customer5_end_s2_1b||", "-> customer5_end_s2_1_FINAL_END"},
    // the good and the bad week ending
    {"week1_end1||", "-> week1_end2"},
    {"week1_end2||", "-> week1_end3"},
    {"week1_end3||", "-> week1_end5"},
    {"week1_end5||", "-> week1_end6"},
    {"week1_end6||", "-> week1_end7"},
    {"week1_end7||", "-> week1_end8"},
    {"week1_end8||", "-> week1_end9"},
    {"week1_end9||", "-> week1_end9_FINAL_END"},
    {"week1_badend1||", "-> week1_badend2"},
    {"week1_badend2||", "-> week1_badend3"},
    {"week1_badend3||", "-> week1_badend4"},
    {"week1_badend4||", "-> week1_badend5"},
    {"week1_badend5||", "-> week1_badend6"},
    {"week1_badend6||", "-> week1_badend7"},
    {"week1_badend7||", "-> week1_end7_FINAL_END"},
    // the post-end scenes
    {"post_end_week1_c1_necklace_1||", "-> post_end_week1_c1_necklace_1_end"},
    {"post_end_week1_m1_amount0_1||", "-> post_end_week1_m1_amount0_1_end"},
    {"post_end_week1_c2_interest2_1||", "-> post_end_week1_c2_interest2_1_end"},
    {"post_end_week1_m2_amount1_1||", "-> post_end_week1_m2_amount1_1_end"},
    {"post_end_week1_c3_amount2_1||", "-> post_end_week1_c3_amount2_1_end"},
    {"post_end_week1_c4_wedding_ring_1||", "-> post_end_week1_c4_part2_wedding_ring_1"},
    {"post_end_week1_c4_part2_wedding_ring_1||", "-> post_end_week1_c4_part2_wedding_ring_1_end"},
    {"post_end_week1_m3_amount0_1||", "-> post_end_week1_m3_part2_amount0_1"},
    {"post_end_week1_m3_part2_amount0_1||", "-> post_end_week1_m3_part3_amount0_1"},
    {"post_end_week1_m3_part3_amount0_1||", "-> post_end_week1_m3_part3_amount0_1_end"},
    {"post_end_week1_c5_amount2_1||", "-> post_end_week1_c5_amount2_1_end"},
    // the idle and object scenes
    {"idle_day1||v1", "-> idle_done"},
    {"idle_day1||v2", "-> idle_done"},
    {"idle_day1||v3", "-> idle_done"},
    {"mirror_day1||v1", "-> object_done"},
    {"mirror_day1||v2", "-> object_done"},
    {"mirror_day1||v3", "-> object_done"},
    {"cashregister_day1||", "-> object_done"},
    {"door_day1||", "-> object_done"},
    {"windows_day1||", "-> object_done"},
    {"shelf_day1||", "-> object_done"},
};

// Name prefixes that client_of matches against scene keys, in the order in which the clients'
// blocks stand in WEEK1. A client added here also needs its count in ENTRIES_PER_CLIENT, since the
// two are compared through client_of.
const char* const CLIENTS[] = {"customer1", "monster1", "customer2", "monster2",
                               "customer3", "customer4", "monster3", "customer5"};
// Number of WEEK1 rows whose key starts with the client's name and an underscore. The post-end
// scenes are not among them, because their keys start with "post_end_week1_". The eight counts add
// up to 289; the other 42 of the 331 rows are 6 intro scenes, 15 week endings, 11 post-end scenes
// and 10 idle and object scenes.
const std::map<std::string, std::size_t> ENTRIES_PER_CLIENT = {
    {"customer1", 30}, {"monster1", 42}, {"customer2", 38}, {"monster2", 37},
    {"customer3", 42}, {"customer4", 28}, {"monster3", 32}, {"customer5", 40},
};

// The whole expected key list of weeks 2 and 3, in table order. It repeats the last ten rows of
// WEEK1, down to the "day1" in the names, so a change to one list usually concerns the other.
const char* const LATER_WEEKS[] = {"idle_day1||v1", "idle_day1||v2", "idle_day1||v3", "mirror_day1||v1",
                                   "mirror_day1||v2", "mirror_day1||v3", "cashregister_day1||", "door_day1||",
                                   "windows_day1||", "shelf_day1||"};

// Speaker tags of week 1 with their number of lines.
const std::map<std::string, std::size_t> TAG_LINES = {
    {"PLAYER", 846},    {"GRANDMOTHER", 78}, {"CUSTOMER1", 59},  {"CUSTOMER2", 106}, {"CUSTOMER3", 106},
    {"CUSTOMER4", 72},  {"CUSTOMER5", 104},  {"MONSTER1", 121},  {"MONSTER2", 116},  {"MONSTER3", 93},
    {"MONSTER", 10},    {"CUSTOMER", 6},     {"VOID", 24},       {"WIFE1", 8},       {"WIFE2", 6},
    {"THUG", 6},        {"BOSS", 5},         {"GIRLFRIEND", 4},  {"HANDLER", 4},     {"POLICE", 3},
    {"POLICE1", 1},     {"FORENSIC", 2},     {"OWNER", 2},       {"MAN1", 2},        {"MAN2", 1},
    {"PERSON1", 1},     {"PERSON2", 1},
};

// The stages whose entries may hold each placeholder: the office fills it
// in only there.
const std::map<std::string, std::set<std::string>> PLACEHOLDER_STAGES = {
    {"%%LOAN_AMOUNT%%", {"intro", "infostart", "info_expenses", "amount2", "amount3", "reason_unfit", "rejected"}},
    {"%%DEBT_AMOUNT%%",
     {"amount1", "amount2", "amount3", "interest1", "interest2", "deadlineintro", "deadline_two_weeks"}},
    {"%%GIVEN_INTEREST%%", {"interest0", "interest1", "interest2"}},
    {"%%FULL_NAME%%", {"info_basic_info", "info_name"}},
};

// The result of reading one week's file. Either table is set and error stays empty, or table is
// empty and error holds the parser's message; LOAD_WEEK tests table before it dereferences it.
struct Loaded {
    std::optional<StoryTable> table;
    std::string error;
};

// Reads a week's table on the first request and hands out the same object for the rest of the
// process, so the tests share one parse. Later changes to the override variables have no effect on
// a week already read. The returned reference stays valid when other weeks are added, because
// std::map does not move its elements.
const Loaded& week_table(int week) {
    static std::map<int, Loaded> loaded;
    auto it = loaded.find(week);
    if (it != loaded.end()) {
        return it->second;
    }
    // The file name and the variable name are both built from the week number: week 2 gives
    // "Story2.txt" and "QM_STORY2_OVERRIDE".
    std::string name = "Story" + std::to_string(week) + ".txt";
    std::string path = std::string(QM_SOURCE_DIR) + "/data/story/" + name;
    std::string variable = "QM_STORY" + std::to_string(week) + "_OVERRIDE";
    // A variable that is set but empty counts as not set. Otherwise its value replaces the whole
    // path and is not joined to the data directory.
    if (const char* override_path = std::getenv(variable.c_str()); override_path != nullptr && *override_path) {
        path = override_path;
    }
    // The week is passed along with the path, so an override file is still parsed as the week it
    // stands in for.
    StoryFileParser::ParseResult result = StoryFileParser::load_file(path, week);
    Loaded entry;
    if (result.ok()) {
        entry.table = std::move(result.table);
    } else {
        entry.error = result.error.to_string();
    }
    // A failed load is stored as well, so each later test that asks for this week reports the same
    // message without reading the file again. The reference returned is to the element inside the
    // map, not to the local entry, which ends with this call.
    return loaded.emplace(week, std::move(entry)).first->second;
}

// Declares `variable` as the table of `week`, or fails the test with the
// parser's message.
#define LOAD_WEEK(variable, week)                                    \
    const Loaded& variable##_loaded = week_table(week);              \
    ASSERT_TRUE(variable##_loaded.table) << variable##_loaded.error; \
    const StoryTable& variable = *variable##_loaded.table

// Short name for the table's own key splitting, so the tests cut keys the same way as the code
// they check. The tests count on it giving the part before "||", such as "idle_day1" for
// "idle_day1||v1", with a trailing blank kept.
std::string scene_of(const std::string& key) {
    return StoryTable::scene_key_of(key);
}

// Works on its own copy and strips spaces only, not tabs or line ends. "customer4_info_expenses "
// becomes "customer4_info_expenses"; a text of nothing but spaces becomes "".
std::string without_trailing_blanks(std::string text) {
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

// The client whose stage or scene the key is, or "".
std::string client_of(const std::string& scene) {
    for (const char* client : CLIENTS) {
        // The underscore is part of the match, so a name such as "customer10_intro" would not be
        // taken for customer1. It also means that at most one client can match, whatever the order
        // of CLIENTS.
        if (scene.starts_with(std::string(client) + "_")) {
            return client;
        }
    }
    // An empty result marks the scenes outside the encounters; the callers leave them out of the
    // counts per client or give them an empty stage.
    return {};
}

// The speaker tag is the text before the first "||" of a content line: "VOID||None" gives "VOID".
std::string tag_of(const std::string& line) {
    std::size_t at = line.find("||");
    // Two kinds of line give "": one without any "||", which is narration, and one that begins
    // with "||", which names no speaker. A caller that must tell them apart has to search for "||"
    // itself, as the line count test does.
    return at == std::string::npos || at == 0 ? std::string() : line.substr(0, at);
}

// The full-screen week intro and the two week ending chains.
bool is_week_intro_or_ending(const std::string& scene) {
    // The prefixes are matched at the start of the key, so "week1_end3" counts but
    // "post_end_week1_c1_necklace_1" does not. "week1_badend" needs its own test because
    // "week1_end" does not match it.
    return scene.starts_with("week1_intro") || scene.starts_with("week1_end") || scene.starts_with("week1_badend");
}

// Those and the office welcome.
bool is_week_scene(const std::string& scene) {
    // The office welcome is kept out of is_week_intro_or_ending because the two callers differ:
    // the grandmother may speak in the welcome, but its narration does not count towards the share
    // of the full-screen scenes.
    return is_week_intro_or_ending(scene) || scene.starts_with("game_intro");
}

// The ending an entry must have, in the notation of the table above.
std::string expected_ending(const CatalogueEntry& entry) {
    // This compares pointers, not text: STAGE is null, so a row with "" takes this branch and is
    // returned as "", not given the default outcome.
    if (entry.ending != STAGE) {
        return entry.ending;
    }
    // The scene key loses its bars and trailing blank before the suffix is added:
    // "customer4_info_expenses ||" gives "-> customer4_info_expenses_end". Without the trimming
    // the blank would end up in the middle of the expected outcome.
    return "-> " + without_trailing_blanks(scene_of(entry.key)) + "_end";
}

// Writes a parsed entry in the notation of the WEEK1 endings, so that outcome and choices are
// checked with one string comparison that prints both sides readably. The spacing must stay in
// step with the table, or every entry with an ending would fail.
std::string actual_ending(const StoryEntry& entry) {
    std::string ending;
    if (entry.outcome) {
        ending = "-> " + *entry.outcome;
    }
    for (std::size_t i = 0; i < entry.choices.size(); ++i) {
        // The first choice is led in by "? " and later ones by " | ", so outcomes A and B give "?
        // A | B". An entry with both an outcome X and choices becomes "-> X ? A | B", a form no
        // WEEK1 row uses, so it shows up as a mismatch.
        ending += (i == 0 ? (ending.empty() ? "? " : " ? ") : " | ") + entry.choices[i].outcome;
    }
    return ending;
}

// Keeps the order of the table, which the key tests compare along with the keys themselves.
std::vector<std::string> keys_of(const StoryTable& table) {
    std::vector<std::string> keys;
    for (const StoryEntry& entry : table.entries()) {
        keys.push_back(entry.key);
    }
    return keys;
}

// A readable account of how two key lists differ.
std::string key_differences(const std::vector<std::string>& expected, const std::vector<std::string>& actual) {
    // The account has three parts: keys only expected, keys only found, and the first key out of
    // order among those in both lists. It only explains a difference; whether the lists agree is
    // decided by the caller's comparison of the full vectors.
    std::ostringstream out;
    std::set<std::string> expected_set(expected.begin(), expected.end());
    std::set<std::string> actual_set(actual.begin(), actual.end());
    for (const std::string& key : expected) {
        if (!actual_set.contains(key)) {
            out << "  missing: \"" << key << "\"\n";
        }
    }
    for (const std::string& key : actual) {
        if (!expected_set.contains(key)) {
            out << "  not in the catalogue: \"" << key << "\"\n";
        }
    }
    // Order is judged on the shared keys alone. With A B C expected and A C D found, B is reported
    // missing and D unknown, and both reduced lists are A C, so no order line follows. Comparing
    // the full lists instead would call every key after the gap out of order.
    std::vector<std::string> common_expected;
    std::vector<std::string> common_actual;
    std::copy_if(expected.begin(), expected.end(), std::back_inserter(common_expected),
                 [&](const std::string& key) { return actual_set.contains(key); });
    std::copy_if(actual.begin(), actual.end(), std::back_inserter(common_actual),
                 [&](const std::string& key) { return expected_set.contains(key); });
    // The reduced lists can differ in length when a key occurs twice in one of them, so the loop
    // stops at the shorter.
    for (std::size_t i = 0; i < common_expected.size() && i < common_actual.size(); ++i) {
        if (common_expected[i] != common_actual[i]) {
            out << "  out of order: \"" << common_actual[i] << "\" stands where the catalogue has \""
                << common_expected[i] << "\"\n";
            // Only the first misplaced key is named, since one moved key shifts those behind it.
            // With A B C expected and B A C found, the line says that B stands where the catalogue
            // has A.
            break;
        }
    }
    return out.str();
}

// Needs no story file: it looks only at the constants above, so it still runs when the week's file
// cannot be parsed. Adding or removing a WEEK1 row means changing the totals here and, for a
// client row, ENTRIES_PER_CLIENT.
TEST(Week1StoryCatalogue, ExpectedTableAgreesWithTheCataloguesCounts) {
    // A check of the table above, so a slip in it does not pass for a fault
    // of the story file.
    std::map<std::string, std::size_t> per_client;
    std::size_t two_choices = 0;
    std::size_t one_choice = 0;
    std::size_t neither = 0;
    std::set<std::string> keys;
    for (const CatalogueEntry& entry : WEEK1) {
        // insert reports false for a key already seen, so a row entered twice fails with its key
        // named.
        EXPECT_TRUE(keys.insert(entry.key).second) << entry.key;
        std::string client = client_of(scene_of(entry.key));
        if (!client.empty()) {
            ++per_client[client];
        }
        // Going through expected_ending turns STAGE rows into "-> ..." text, so only rows with a
        // literal "" are counted as having neither outcome nor choice.
        std::string ending = expected_ending(entry);
        if (ending.empty()) {
            ++neither;
        } else if (ending.starts_with("?")) {
            // The conditional picks the counter to increment. Only the separator " | " tells the
            // two forms apart: "? customer1_intro2_choice" counts as one choice, "?
            // customer5_a_choice | customer5_b_choice" as two.
            ++(ending.find(" | ") == std::string::npos ? one_choice : two_choices);
        }
    }
    EXPECT_EQ(std::size(WEEK1), 331u);
    // Comparing whole maps also catches a client present on one side only, not just a wrong count.
    EXPECT_EQ(per_client, ENTRIES_PER_CLIENT);
    EXPECT_EQ(two_choices, 11u);
    EXPECT_EQ(one_choice, 2u);
    EXPECT_EQ(neither, 5u);
}

// Compares the complete key lists, so a missing, extra, repeated or moved entry fails here. The
// other week-1 tests lean on this one for missing keys or look only at what the table holds.
TEST(Week1StoryCatalogue, KeysAreTheCataloguesInItsOrder) {
    LOAD_WEEK(table, 1);
    std::vector<std::string> expected;
    for (const CatalogueEntry& entry : WEEK1) {
        expected.push_back(entry.key);
    }
    std::vector<std::string> actual = keys_of(table);
    EXPECT_EQ(actual.size(), 331u);
    // The equality is wrapped in EXPECT_TRUE so that the failure shows the account from
    // key_differences instead of a dump of two vectors with hundreds of keys. The account is built
    // only when the check fails.
    EXPECT_TRUE(actual == expected) << table.file_name() << " differs from the catalogue:\n"
                                    << key_differences(expected, actual);
}

TEST(Week1StoryCatalogue, EachClientHasItsNumberOfEntries) {
    LOAD_WEEK(table, 1);
    std::map<std::string, std::size_t> per_client;
    for (const StoryEntry& entry : table.entries()) {
        std::string client = client_of(scene_of(entry.key));
        if (!client.empty()) {
            ++per_client[client];
        }
    }
    // The loop runs over the expected clients, and the lookup creates a zero for one the table
    // lacks, so an absent client is reported as 0 entries against its count.
    for (const auto& [client, count] : ENTRIES_PER_CLIENT) {
        EXPECT_EQ(per_client[client], count) << client;
    }
}

// Walks the catalogue rather than the file and looks each key up, so the order of entries does not
// matter here and one misplaced scene does not blur the check of the endings.
TEST(Week1StoryCatalogue, EntriesEndAsTheOutcomeGraphSays) {
    LOAD_WEEK(table, 1);
    for (const CatalogueEntry& expected : WEEK1) {
        const StoryEntry* entry = table.find(expected.key);
        if (entry == nullptr) {
            continue;  // reported by KeysAreTheCataloguesInItsOrder
        }
        // A non-fatal check, so a single run lists each wrong ending with its file and line.
        EXPECT_EQ(actual_ending(*entry), expected_ending(expected))
            << table.file_name() << ":" << entry->source_line << ": entry \"" << entry->key << "\"";
        for (const ChoiceRecord& choice : entry->choices) {
            EXPECT_FALSE(choice.choice.empty()) << entry->key << ": every choice of the data is offered";
            EXPECT_TRUE(choice.response.empty()) << entry->key << ": no choice of the data has a response";
        }
    }
}

TEST(Week1StoryCatalogue, EndingPicturesArePictureOnlyLines) {
    LOAD_WEEK(table, 1);
    for (const char* client : CLIENTS) {
        for (const char* ending : {"_end_a_1||", "_end_b_1||"}) {
            std::string key = std::string(client) + ending;
            const StoryEntry* entry = table.find(key);
            // Must be ASSERT, as the entry is dereferenced next. The first missing ending
            // therefore stops the test, and the remaining clients are not looked at.
            ASSERT_NE(entry, nullptr) << key;
            // The content must be this one line and nothing else, so an added caption or narration
            // line fails. Should a second line ever be expected, build the vector outside the
            // macro: the preprocessor would take a comma inside the braces as the start of another
            // argument.
            EXPECT_EQ(entry->content, std::vector<std::string>{"VOID||None"})
                << table.file_name() << ":" << entry->source_line << ": " << key;
        }
    }
}

TEST(Week1StoryCatalogue, SpeakersAreTheCataloguesTags) {
    LOAD_WEEK(table, 1);
    for (const StoryEntry& entry : table.entries()) {
        for (const std::string& line : entry.content) {
            std::string tag = tag_of(line);
            // Narration has no speaker to check and is passed over.
            if (tag.empty()) {
                continue;
            }
            // Only the names in TAG_LINES matter here, so a misspelt speaker is caught whatever
            // the counts. The reverse case, a speaker who no longer appears, is caught by the
            // lower bound in the line count test.
            EXPECT_TRUE(TAG_LINES.contains(tag))
                << table.file_name() << ": entry \"" << entry.key << "\" has the speaker \"" << tag
                << "\", which is not a tag of the catalogue: " << line;
            if (tag == "GRANDMOTHER") {
                EXPECT_TRUE(is_week_scene(scene_of(entry.key)))
                    << table.file_name() << ": GRANDMOTHER speaks in \"" << entry.key
                    << "\"; she speaks only in the week scenes";
            }
        }
    }
}

TEST(Week1StoryCatalogue, PlaceholdersStandOnlyInTheStagesThatFillThem) {
    LOAD_WEEK(table, 1);
    for (const StoryEntry& entry : table.entries()) {
        std::string scene = scene_of(entry.key);
        std::string client = client_of(scene);
        // What remains is the part after the client's name and underscore. For
        // "customer4_info_expenses " the client has 9 characters, substr(10) leaves "info_expenses
        // ", and trimming gives "info_expenses", the spelling used in PLACEHOLDER_STAGES. A scene
        // without a client gets "", which is in none of the sets, so a listed placeholder there
        // fails.
        std::string stage = client.empty() ? std::string() : without_trailing_blanks(scene.substr(client.size() + 1));
        for (const std::string& line : entry.content) {
            for (const auto& [placeholder, stages] : PLACEHOLDER_STAGES) {
                if (line.find(placeholder) != std::string::npos) {
                    EXPECT_TRUE(stages.contains(stage))
                        << table.file_name() << ": entry \"" << entry.key << "\" holds " << placeholder
                        << ", which the office fills in only in the client stages of that placeholder: " << line;
                }
            }
        }
    }
}

TEST(Week1StoryCatalogue, LineCountsAreAboutTheCatalogues) {
    LOAD_WEEK(table, 1);
    std::map<std::string, std::size_t> tag_lines;
    std::size_t narration = 0;
    std::size_t week_scene_narration = 0;
    for (const StoryEntry& entry : table.entries()) {
        for (const std::string& line : entry.content) {
            // Narration means no "||" anywhere in the line. A line that begins with "||" is
            // neither narration nor speech and goes into neither count.
            if (line.find("||") == std::string::npos) {
                ++narration;
                week_scene_narration += is_week_intro_or_ending(scene_of(entry.key)) ? 1 : 0;
            } else if (std::string tag = tag_of(line); !tag.empty()) {
                ++tag_lines[tag];
            }
        }
    }
    // The size is the catalogue's (some 1,800 lines) and every speaker has
    // about the share of lines the catalogue gives it; the lines themselves
    // are our own, so the counts are not exact.
    EXPECT_GE(table.line_count(), 1700u) << table.file_name() << ": lines of all entries";
    // Together with the check before it this allows 1700 to 1950 lines, both ends included.
    EXPECT_LE(table.line_count(), 1950u) << table.file_name() << ": lines of all entries";
    // At least 80 percent, written without division so nothing is rounded away: 80 of 100
    // narration lines pass as 800 against 800, 79 fail. A table with no narration passes as 0
    // against 0.
    EXPECT_GE(week_scene_narration * 10, narration * 8) << table.file_name()
        << ": narration belongs mainly to the week intro and endings";
    for (const auto& [tag, count] : TAG_LINES) {
        // At least 80 percent of the catalogue's count. PLAYER with 846 needs 67680 hundredths, so
        // 677 lines; GIRLFRIEND with 4 needs all 4, as 3 gives only 300 against 320. A speaker
        // absent from the table is looked up as 0 and fails.
        EXPECT_GE(tag_lines[tag] * 100, count * 80) << table.file_name() << ": lines spoken by " << tag;
        // At most 125 percent plus two lines. The fixed part gives room to the small roles:
        // POLICE1 with 1 line may have 3, where the percentage alone would allow no second line.
        // For PLAYER it hardly matters, with a limit of 1059.
        EXPECT_LE(tag_lines[tag] * 100, count * 125 + 200) << table.file_name() << ": lines spoken by " << tag;
    }
}

TEST(Week1StoryCatalogue, LaterWeeksHoldOnlyTheIdleAndObjectScenes) {
    for (int week : {2, 3}) {
        // The macro's declarations live in the loop body, so both weeks can use the same name. If
        // week 2 fails to load, the assertion leaves the whole test and week 3 is not checked.
        LOAD_WEEK(table, week);
        // Exact comparison of keys and order, so any client or story scene added to a later week
        // fails here until LATER_WEEKS is changed.
        EXPECT_EQ(keys_of(table), std::vector<std::string>(std::begin(LATER_WEEKS), std::end(LATER_WEEKS)))
            << table.file_name();
        for (const StoryEntry& entry : table.entries()) {
            // Comparing the scene part covers the variants v1 to v3 of the idle scene at once; the
            // mirror, cash register, door, windows and shelf scenes all fall to "object_done".
            std::string expected = scene_of(entry.key) == "idle_day1" ? "idle_done" : "object_done";
            // An entry without an outcome is compared as "", which fails with a readable message
            // instead of dereferencing an empty optional.
            EXPECT_EQ(entry.outcome.value_or(""), expected) << table.file_name() << ": " << entry.key;
            EXPECT_TRUE(entry.choices.empty()) << table.file_name() << ": " << entry.key;
        }
        EXPECT_EQ(table.line_count(), 18u) << table.file_name();
        EXPECT_TRUE(table.full_names().empty()) << table.file_name();
    }
}

}  // namespace
}  // namespace qm
