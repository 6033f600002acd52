// The office's stage machine: bands, labels, question phases, the loan and
// rate decisions, story choices, cutscenes, the welcome, the week checks and
// the end of an encounter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ContentParser.h"
#include "engine/StoryManager.h"
#include "game/Choices.h"
#include "game/GameCalendar.h"
#include "game/HUD.h"
#include "game/Interest.h"
#include "game/Loan.h"
#include "game/Notice.h"
#include "office/OfficeWorld.h"
#include "platform/controls/Button.h"
#include "platform/controls/Label.h"
#include "platform/controls/RichTextLabel.h"
#include "platform/draw/AnimatedSprite.h"
#include "platform/scene/AnimationPlayer.h"
#include "ui/ChoiceButton.h"

namespace qm::testing {
namespace {

std::vector<std::string> labels(Game* game) {
    std::vector<std::string> out;
    for (ChoiceButton* b : game->CHOICES->buttons()) out.push_back(b->text());
    return out;
}

ChoiceButton* button(Game* game, const std::string& label) {
    for (ChoiceButton* b : game->CHOICES->buttons())
        if (b->text() == label) return b;
    ADD_FAILURE() << "no choice button labelled " << label;
    return nullptr;
}

void pick(Game* game, const std::string& label) {
    if (ChoiceButton* b = button(game, label)) game->_on_Choice_clicked(b);
}

std::string text(const Value& v) { return v.is_string() ? v.as_string() : v.to_text(); }

TEST(StageRules, LabelsAreTheTopicInTitleCase) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"basic_info", "Basic Info"},   {"wedding_ring", "Wedding Ring"}, {"skip_questions", "Skip Questions"},
        {"about_his_boss", "About His Boss"}, {"don't_say", "Don't Say"}, {"2_days", "2 Days"},
        {"expenses ", "Expenses"},      {"__odd__spacing_", "Odd Spacing"}, {"LOUD_words", "Loud Words"},
    };
    for (const auto& [topic, label] : cases) EXPECT_EQ(Game::title_case(topic), label) << topic;
}

TEST(StageRules, EveryAmountFallsInOneBand) {
    const std::int64_t T = 12000;
    const std::vector<std::pair<std::int64_t, const char*>> cases = {
        {-5, "c_amount0"},       {0, "c_amount0"},        {1, "c_amount1"},        {T - 101, "c_amount1"},
        {T - 100, "c_amount2"},  {T - 99, "c_amount2"},   {T, "c_amount2"},        {T + 99, "c_amount2"},
        {T + 100, "c_amount2"},  {T + 101, "c_amount3"},  {9999999, "c_amount3"},
    };
    for (const auto& [amount, band] : cases) EXPECT_EQ(Game::amount_band("c", amount, T), band) << amount;
}

TEST(StageRules, RatesPickTheirBand) {
    const std::vector<std::pair<double, const char*>> cases = {
        {0, "c_interest0"}, {1, "c_interest1"}, {5, "c_interest1"}, {5.5, "c_interest2"}, {6, "c_interest2"},
        {20, "c_interest2"},
    };
    for (const auto& [rate, band] : cases) EXPECT_EQ(Game::interest_band("c", rate), band) << rate;
}

class EncounterTest : public OfficeTest {
protected:
    // From the intro to the open loan pad, skipping the questions.
    void walk_to_amount(Game* game, const std::string& who) {
        route(game, who + "_intro_end");
        route(game, who + "_infostart_end");
        pick(game, "Skip Questions");
        route(game, who + "_info_skip_questions_end");
        route(game, who + "_postinfo_end");
        ASSERT_EQ(game->current_encounter, Value(who + "_amount"));
        ASSERT_TRUE(game->LOAN->showing);
    }
    Value record(const std::string& who) { return goals().get(1).get("targets").get(who); }
};

TEST_F(EncounterTest, TheFirstClientArrivesOnTheIdleTimerAndItsIntroPlays) {
    Game* game = office_with_client();
    ASSERT_TRUE(game);
    EXPECT_EQ(game->current_character, Value("customer1"));
    EXPECT_EQ(globals().active_monster, "customer1");
    EXPECT_EQ(game->current_encounter, Value("customer1_intro"));
    EXPECT_EQ(game->current_scene, Value("customer1_intro"));
    EXPECT_EQ(game->active_key, Value("customer1_intro"));
    EXPECT_TRUE(game->story_active);
    ASSERT_TRUE(game->get_node("Creature/customer1") || game->get_node("Creature")->child_count() == 1);
    EXPECT_EQ(goals().get(1).get("arrivals").size(), 7u);
}

TEST_F(EncounterTest, AnInfoPhaseOfThreeQuestionsMovesOnWithoutTheSkipScene) {
    Game* game = office_with_client();
    ASSERT_TRUE(game);
    route(game, "customer1_intro_end");
    route(game, "customer1_infostart_end");
    EXPECT_EQ(labels(game), (std::vector<std::string>{"Basic Info", "Income", "Expenses", "Skip Questions"}));
    for (const char* q : {"basic_info", "income", "expenses"}) {
        std::string key = std::string("customer1_info_") + q;
        SCOPED_TRACE(key);
        pick(game, Game::title_case(q));
        EXPECT_FALSE(game->CHOICES->visible());
        EXPECT_EQ(game->current_scene, Value(key));
        route(game, key + "_end");
        // Each asked question stays in the list, disabled.
        bool disabled = false;
        for (ChoiceButton* b : game->CHOICES->buttons())
            if (b->key == key) disabled = b->is_disabled();
        EXPECT_TRUE(disabled);
    }
    EXPECT_EQ(game->current_encounter, Value("customer1_postinfo"));
    EXPECT_EQ(game->current_scene, Value("customer1_postinfo"));
    EXPECT_FALSE(game->CHOICES->choice_mode);
}

TEST_F(EncounterTest, TheLoanIsTestedAgainstTheBudgetLeft) {
    struct Case {
        std::int64_t budget, amount;
        bool accepted;
        const char* band;
    };
    const std::vector<Case> cases = {
        {12000, 12000, true, "customer1_amount2"},
        {12000, 12001, false, ""},
        {50000, 11899, true, "customer1_amount1"},
        {50000, 11900, true, "customer1_amount2"},
        {50000, 12101, true, "customer1_amount3"},
        {0, 0, true, "customer1_amount0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.budget) + " / " + std::to_string(c.amount));
        Game* game = office_with_client();
        ASSERT_TRUE(game);
        walk_to_amount(game, "customer1");
        globals().budget = c.budget;
        game->LOAN->append_key("7");
        game->_on_Loan_confirmed(c.amount);
        if (c.accepted) {
            EXPECT_EQ(record("customer1").get("received"), Value(c.amount));
            EXPECT_EQ(record("customer1").get("received2"), Value(c.band));
            EXPECT_EQ(game->current_scene, Value(c.band));
        } else {
            EXPECT_TRUE(record("customer1").get("received").is_null());
            EXPECT_FALSE(record("customer1").has("received2"));
            EXPECT_TRUE(game->LOAN->showing);
            EXPECT_EQ(game->LOAN->active_string, "0");
            EXPECT_EQ(game->get<AnimationPlayer>("Anims/Anims1")->current_animation(), "loan_fail");
            EXPECT_EQ(game->current_encounter, Value("customer1_amount"));
        }
        // The budget is paid out only at the end of the encounter.
        EXPECT_EQ(globals().budget, c.budget);
    }
}

TEST_F(EncounterTest, ARefusedClientGivesAReasonAndLeaves) {
    Game* game = office_with_client();
    ASSERT_TRUE(game);
    walk_to_amount(game, "customer1");
    game->_on_Loan_confirmed(0);
    EXPECT_EQ(game->current_scene, Value("customer1_amount0"));
    route(game, "customer1_amount0_end");
    EXPECT_EQ(game->current_encounter, Value("customer1_reason"));
    EXPECT_EQ(labels(game), (std::vector<std::string>{"No Funds", "Not Fit", "Don't Say"}));
    pick(game, "Not Fit");
    EXPECT_TRUE(game->CHOICES->all_choices.empty());
    route(game, "customer1_reason_not_fit_end");
    EXPECT_EQ(record("customer1").get("reason"), Value("customer1_reason_not_fit"));
    EXPECT_EQ(game->current_scene, Value("customer1_rejected"));
    route(game, "customer1_rejected_end");
    EXPECT_EQ(globals().temp_scene, Value("customer1_end_b_1"));
    EXPECT_EQ(game->HUD_->anim()->current_animation(), "fade_out");
    // The decisions are in the slot file already.
    Value stored = this->stored("save1.dat");
    EXPECT_EQ(stored.get("progress").get("goals").get(1).get("targets").get("customer1").get("received"), Value(0));
    ASSERT_TRUE(run_until([this] { return tree().current_scene_id() == "game/SceneManager"; }, 3));
}

TEST_F(EncounterTest, PicksOfCollateralAndDeadlineAreRecordedAsSceneKeys) {
    Game* game = office_with_client("customer4");
    ASSERT_TRUE(game);
    EXPECT_EQ(game->current_character, Value("customer4"));
    route(game, "customer4_intro_end");
    route(game, "customer4_infostart_end");
    // The topic keeps its trailing blank in the key and loses it in the label.
    ChoiceButton* expenses = button(game, "Expenses");
    ASSERT_TRUE(expenses);
    EXPECT_EQ(expenses->key, "customer4_info_expenses ");
    game->_on_Choice_clicked(expenses);
    EXPECT_EQ(game->current_scene, Value("customer4_info_expenses "));
    route(game, "customer4_info_expenses_end");
    pick(game, "Skip Questions");
    route(game, "customer4_info_skip_questions_end");
    route(game, "customer4_postinfo_end");
    globals().budget = 50000;
    game->_on_Loan_confirmed(6000);
    route(game, "customer4_amount2_end");
    route(game, "customer4_collateralintro_end");
    pick(game, "Wedding Ring");
    EXPECT_EQ(record("customer4").get("collateral"), Value("customer4_collateral_wedding_ring"));
    EXPECT_TRUE(game->CHOICES->all_choices.empty());
    route(game, "customer4_collateral_wedding_ring_end");
    route(game, "customer4_interestintro_end");
    EXPECT_TRUE(game->INTEREST->visible());
    game->_on_Interest_confirmed(5);
    EXPECT_EQ(record("customer4").get("interest"), Value(5));
    EXPECT_EQ(record("customer4").get("interest2"), Value("customer4_interest1"));
    route(game, "customer4_interest1_end");
    route(game, "customer4_deadlineintro_end");
    ASSERT_FALSE(game->CHOICES->buttons().empty());
    ChoiceButton* first = game->CHOICES->buttons().front();
    std::string deadline = first->key;
    game->_on_Choice_clicked(first);
    EXPECT_EQ(record("customer4").get("deadline"), Value(deadline));
    route(game, deadline + "_end");
    EXPECT_EQ(game->current_scene, Value("customer4_final"));
    route(game, "customer4_final_end");
    EXPECT_EQ(globals().temp_scene, Value("customer4_end_a_1"));
}

TEST_F(EncounterTest, TheRoomsObjectsWaitWhileAClientIsAtTheDesk) {
    Game* game = office_with_client("customer4");
    ASSERT_TRUE(game);
    walk_to_amount(game, "customer4");
    globals().budget = 50000;
    game->_on_Loan_confirmed(6000);
    route(game, "customer4_amount2_end");
    route(game, "customer4_collateralintro_end");
    // The collateral list waits for a pick and no scene runs: a look at the
    // shelf or the calendar now would leave the list behind for good.
    ASSERT_FALSE(game->CHOICES->buttons().empty());
    ASSERT_TRUE(game->current_scene.is_null());
    game->object_scene("shelf");
    game->object_scene("calendar");
    EXPECT_TRUE(game->current_scene.is_null());
    EXPECT_FALSE(game->CALENDAR->showing);
    ASSERT_FALSE(game->CHOICES->buttons().empty());
    pick(game, "Wedding Ring");
    EXPECT_EQ(record("customer4").get("collateral"), Value("customer4_collateral_wedding_ring"));
}

TEST_F(EncounterTest, StoryChoicesThatHideTheListEndThePhaseAtOnce) {
    Game* game = office_with_client("customer5");
    ASSERT_TRUE(game);
    route(game, "customer5_intro_end");
    route(game, "customer5_infostart_end");
    pick(game, "Skip Questions");
    // A story choice is reported twice: as the scene's end, then as the click.
    route(game, "customer5_a_choice");
    game->_on_StoryPlayer_story_done("customer5_a_choice", true);
    EXPECT_FALSE(game->CHOICES->choice_mode);
    EXPECT_FALSE(game->CHOICES->visible());
    EXPECT_EQ(game->current_scene, Value("customer5_a_choice"));
    route(game, "customer5_a1_choice");
    game->_on_StoryPlayer_story_done("customer5_a1_choice", true);
    EXPECT_FALSE(game->CHOICES->visible());
    route(game, "customer5_info_skip_questions_end");
    EXPECT_EQ(game->current_encounter, Value("customer5_postinfo"));
    // Each routed outcome counted the scene that was playing.
    EXPECT_TRUE(globals().has_progress(1, "customer5", "customer5_a_choice"));
}

TEST_F(EncounterTest, AQuestionCutsceneHandsOverAndItsEndRoutesLikeTheQuestion) {
    Game* game = office_with_client("customer3");
    ASSERT_TRUE(game);
    route(game, "customer3_intro_end");
    route(game, "customer3_infostart_end");
    pick(game, "Basic Info");
    route(game, "%%_customer3_cutscene_basic_info1");
    EXPECT_TRUE(game->cutscene_active);
    // The questions wait under the cutscene, out of reach.
    EXPECT_FALSE(game->CHOICES->visible());
    EXPECT_TRUE(game->CHOICES->choice_mode);
    EXPECT_EQ(game->HUD_->cutscene_anim()->current_animation(), "outro");
    ASSERT_TRUE(run_until([game] { return !game->cutscene_scene.is_string(); }, 3));
    EXPECT_FALSE(game->get<CanvasItem>("Background")->visible());
    EXPECT_FALSE(game->get<Control>("Menu")->visible());
    // An outcome that names a scene is held back while the cutscene plays.
    route(game, "customer3_amount3_1");
    EXPECT_TRUE(game->current_scene.is_null());
    game->_on_SceneManager_story_update(false, "customer3_info_basic_info_end");
    EXPECT_FALSE(game->cutscene_active);
    EXPECT_TRUE(game->get<CanvasItem>("Background")->visible());
    EXPECT_TRUE(game->CHOICES->visible());
    EXPECT_TRUE(game->CHOICES->choice_mode);
    EXPECT_TRUE(button(game, "Basic Info")->is_disabled());
}

TEST_F(EncounterTest, ACutsceneEndingIsPaidOutAsItStarts) {
    Game* game = office_with_client("customer3");
    ASSERT_TRUE(game);
    globals().budget = 40000;
    std::int64_t loans = globals().loans;
    game->ENC->update_info("customer3", "received", 13000);
    globals().save_progress(1, "customer3", "customer3_collateral_yourself");
    // Jump to the last stage.
    while (game->ENC->idx < 10) game->ENC->get_next_encounter();
    game->current_scene = Value();
    game->proceed_encounter();
    EXPECT_EQ(game->current_encounter, Value("%%_customer3_end_s1_1"));
    EXPECT_TRUE(game->cutscene_active);
    run(1.7);
    EXPECT_EQ(globals().budget, 27000);
    EXPECT_EQ(globals().loans, loans + 13000);
    EXPECT_EQ(goals().get(1).get("budget"), Value(27000));
}

TEST_F(EncounterTest, TheEndOfAnEncounterPaysOutAndStoresTheBudgetBeforeLeaving) {
    Game* game = office_with_client("monster1");
    ASSERT_TRUE(game);
    globals().story_keys = Value::array({"monster1_end_a_1"});
    ASSERT_EQ(globals().budget, 50000);
    std::int64_t loans = globals().loans;
    game->ENC->update_info("monster1", "received", 10000);
    while (game->ENC->idx < 11) game->ENC->get_next_encounter();
    game->proceed_encounter();
    EXPECT_EQ(globals().temp_scene, Value("monster1_end_a_1"));
    // The slot holds the lower budget at once, so closing the game during
    // the fade keeps the loan and the money consistent.
    EXPECT_EQ(stored("save1.dat").get("progress").get("goals").get(1).get("budget"), Value(40000));
    EXPECT_FALSE(game->get<Control>("Menu")->visible());
    bool landed_before_leaving = false;
    ASSERT_TRUE(run_until(
        [&] {
            if (globals().budget == 40000 && globals().loans == loans + 10000 &&
                goals().get(1).get("budget") == Value(40000) && tree().current_scene_id() == Game::SCENE_ID)
                landed_before_leaving = true;
            return tree().current_scene_id() == "game/SceneManager";
        },
        3));
    EXPECT_TRUE(landed_before_leaving);
}

TEST_F(EncounterTest, AQuestionPickedWhileALineTypesStartsItsOwnSceneAtOnce) {
    Game* game = office_with_client();
    ASSERT_TRUE(game);
    route(game, "customer1_intro_end");
    route(game, "customer1_infostart_end");
    // A line still typing in the client's box as the question is picked.
    game->PARSER->play_content("CUSTOMER1||A long answer that is still being typed when the question comes.");
    ASSERT_TRUE(game->PARSER->playing);
    RichTextLabel* box = game->PARSER->cnode();
    ASSERT_TRUE(box);
    pick(game, "Income");
    EXPECT_EQ(game->current_scene, Value("customer1_info_income"));
    EXPECT_EQ(game->active_key, Value("customer1_info_income"));
    // The question's scene starts from its first line, typed afresh.
    run(0.1);
    EXPECT_TRUE(game->PARSER->playing);
    EXPECT_EQ(box->text().find("still being typed"), std::string::npos) << box->text();
}

TEST_F(EncounterTest, PlaceholdersAndFacesFollowTheLineBeingTyped) {
    Game* game = office_with_client();
    ASSERT_TRUE(game);
    game->ENC->update_info("customer1", "received", 11500);
    game->ENC->update_info("customer1", "interest", 7);
    game->_on_Speaker_detected(std::string("PLAYER"), game->PARSER);
    const Value& f = game->PARSER->filters;
    EXPECT_EQ(f.get("%%LOAN_AMOUNT%%"), Value("[color=#00d502]\u20b112,000[/color]"));
    EXPECT_EQ(f.get("%%DEBT_AMOUNT%%"), Value("[color=#00d502]\u20b111,500[/color]"));
    EXPECT_EQ(f.get("%%GIVEN_INTEREST%%"), Value("[color=#00d502]7%[/color]"));
    EXPECT_EQ(f.get("%%FULL_NAME%%"), Value("[color=#00d502]" + text(globals().true_names.get("CUSTOMER1")) + "[/color]"));
    ASSERT_TRUE(game->PLAYER_FACE && game->CHARACTER_FACE);
    EXPECT_EQ(game->PLAYER_FACE->animation(), "normal_talking");
    EXPECT_EQ(game->CHARACTER_FACE->animation(), "normal_idle");
    game->_on_Speaker_detected(std::nullopt, game->PARSER);
    EXPECT_EQ(game->PLAYER_FACE->animation(), "normal_idle");
    EXPECT_EQ(game->CHARACTER_FACE->animation(), "normal_talking");
}

class OfficeStartTest : public OfficeTest {};

TEST_F(OfficeStartTest, TheWelcomeComesBeforeTheFirstClient) {
    prepare_goals(true, false);
    Game* game = open_office();
    ASSERT_TRUE(game);
    EXPECT_EQ(globals().budget, 0);
    run(2.1);
    EXPECT_EQ(game->current_scene, Value("game_intro1"));
    EXPECT_TRUE(game->get<Control>("Menu")->visible());
    run(3);
    EXPECT_TRUE(game->current_character.is_null());
    route(game, "game_intro1_end");
    Notice* notice = game->NOTICE;
    EXPECT_TRUE(notice->showing);
    EXPECT_TRUE(tree().paused());
    EXPECT_NE(notice->notification()->text().find("[color=#01d300]\u20b150,000[/color]"), std::string::npos);
    EXPECT_EQ(notice->title()->text(), "WELCOME");
    EXPECT_TRUE(game->current_character.is_null());
    game->get<Button>("HUD/Notice/Confirm")->pressed.emit();
    EXPECT_FALSE(tree().paused());
    EXPECT_EQ(goals().get(1).get("intro2"), Value(true));
    run(1.6);
    EXPECT_EQ(globals().budget, 50000);
    EXPECT_EQ(goals().get(1).get("budget"), Value(50000));
    ASSERT_TRUE(run_until([game] { return game->current_character.is_string(); }, 4));
    EXPECT_EQ(game->current_character, Value("customer1"));
}

TEST_F(OfficeStartTest, WeekChecksSendThePlayerWhereTheWeekStands) {
    struct Case {
        const char* name;
        std::function<void(Value&)> prepare;
        const char* screen;
        Value temp_scene;
    };
    const std::vector<Case> cases = {
        {"new slot", [](Value& w) { w.set("intro", false); }, "game/SceneManager", "week1_intro1"},
        {"week ended", [](Value& w) { w.set("end", true); }, "game/ContentEnd", Value()},
        {"all served, needs met",
         [](Value& w) {
             w.set("arrivals", Value::array());
             w.get("targets").get("monster1").set("received", 10000);
             w.get("targets").get("monster3").set("received", 25000);
         },
         "game/SceneManager", "week1_end1"},
        {"all served, a need unmet",
         [](Value& w) {
             w.set("arrivals", Value::array());
             w.get("targets").get("monster1").set("received", 10000);
             w.get("targets").get("monster3").set("received", 24999);
         },
         "game/SceneManager", "week1_badend1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prepare_goals();
        Value week = goals().get(1);
        c.prepare(week);
        open_office();
        tree().flush();
        EXPECT_EQ(tree().current_scene_id(), c.screen);
        EXPECT_EQ(globals().temp_scene, c.temp_scene);
    }
}

TEST_F(OfficeStartTest, AFreeOfficeCountsTheBudgetUpAndObjectsHoldClientsBack) {
    prepare_goals();
    goals().get(1).set("budget", 31000);
    Game* game = open_office();
    ASSERT_TRUE(game);
    EXPECT_TRUE(game->get<Control>("Menu")->visible());
    game->object_scene("calendar");
    EXPECT_EQ(game->current_scene, Value("calendar"));
    run(7);
    EXPECT_TRUE(game->current_character.is_null());
    EXPECT_EQ(globals().budget, 31000);
    game->current_scene = Value();
    ASSERT_TRUE(run_until([game] { return game->current_character.is_string(); }, 4));
}

TEST_F(OfficeStartTest, LeavingMidEncounterBringsTheSameClientBack) {
    Game* game = office_with_client("monster1");
    ASSERT_TRUE(game);
    route(game, "monster1_intro_end");
    EXPECT_TRUE(save().save_game());
    restart_run();
    ASSERT_TRUE(save().load_save("save1"));
    save().save_name = "save1";
    game = open_office();
    ASSERT_TRUE(game);
    ASSERT_TRUE(run_until([game] { return game->current_character.is_string(); }, 4));
    EXPECT_EQ(game->current_character, Value("monster1"));
    EXPECT_EQ(game->current_encounter, Value("monster1_intro"));
}

}  // namespace
}  // namespace qm::testing
