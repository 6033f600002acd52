// The office's stage machine: bands, labels, question phases, the loan and
// rate decisions, story choices, cutscenes, the welcome, the week checks and
// the end of an encounter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ContentManager.h"
#include "engine/ContentParser.h"
#include "engine/StoryManager.h"
#include "game/Choices.h"
#include "game/GameCalendar.h"
#include "game/HUD.h"
#include "game/Interest.h"
#include "game/LeaveConfirm.h"
#include "game/Ledger.h"
#include "game/Table.h"
#include "game/Loan.h"
#include "game/Notice.h"
#include "office/OfficeWorld.h"
#include "platform/controls/Button.h"
#include "platform/controls/Gui.h"
#include "platform/controls/Label.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/controls/RichTextLabel.h"
#include "platform/draw/AnimatedSprite.h"
#include "platform/input/InputEvent.h"
#include "platform/scene/AnimationPlayer.h"
#include "services/Sound.h"
#include "ui/ChoiceButton.h"

namespace qm::testing {
namespace {

// Gives the button texts in the order buttons() holds them, disabled ones included, so a
// comparison checks both the content and the order of the list.
std::vector<std::string> labels(Game* game) {
    std::vector<std::string> out;
    for (ChoiceButton* b : game->CHOICES->buttons()) out.push_back(b->text());
    return out;
}

// Looks a button up by the text the player sees, not by its key, and the first match wins. A label
// that is not there records a failure without stopping the test and gives null, which pick() turns
// into no click.
ChoiceButton* button(Game* game, const std::string& label) {
    for (ChoiceButton* b : game->CHOICES->buttons())
        if (b->text() == label) return b;
    ADD_FAILURE() << "no choice button labelled " << label;
    return nullptr;
}

// Calls the click handler directly instead of sending a mouse event, so a pick does not depend on
// where the button is drawn or on what lies over it.
void pick(Game* game, const std::string& label) {
    if (ChoiceButton* b = button(game, label)) game->_on_Choice_clicked(b);
}

// A string value is taken as it is and other values in their text form, so the result can be
// joined into an expected string.
std::string text(const Value& v) { return v.is_string() ? v.as_string() : v.to_text(); }

TEST(StageRules, LabelsAreTheTopicInTitleCase) {
    // Underscores count as gaps between words. Runs of them, those at the ends and a trailing
    // blank leave nothing behind, so "__odd__spacing_" becomes "Odd Spacing". Letters after the
    // first are lowered, and an apostrophe does not start a new word: "don't_say" gives "Don't
    // Say", not "Don'T Say".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"basic_info", "Basic Info"},   {"wedding_ring", "Wedding Ring"}, {"skip_questions", "Skip Questions"},
        {"about_his_boss", "About His Boss"}, {"don't_say", "Don't Say"}, {"2_days", "2 Days"},
        {"expenses ", "Expenses"},      {"__odd__spacing_", "Odd Spacing"}, {"LOUD_words", "Loud Words"},
    };
    for (const auto& [topic, label] : cases) EXPECT_EQ(Game::title_case(topic), label) << topic;
}

TEST(StageRules, EveryAmountFallsInOneBand) {
    // Band 2 is the target give or take 100, both edges included: 11900 to 12100 for a target of
    // 12000. So 11899 is still band 1 and 12101 is already band 3. Band 0 takes zero and also
    // negative amounts, and band 1 begins at 1.
    const std::int64_t T = 12000;
    const std::vector<std::pair<std::int64_t, const char*>> cases = {
        {-5, "c_amount0"},       {0, "c_amount0"},        {1, "c_amount1"},        {T - 101, "c_amount1"},
        {T - 100, "c_amount2"},  {T - 99, "c_amount2"},   {T, "c_amount2"},        {T + 99, "c_amount2"},
        {T + 100, "c_amount2"},  {T + 101, "c_amount3"},  {9999999, "c_amount3"},
    };
    for (const auto& [amount, band] : cases) EXPECT_EQ(Game::amount_band("c", amount, T), band) << amount;
}

TEST(StageRules, RatesPickTheirBand) {
    // Zero has a band of its own, 1 to 5 share the next and what lies above 5 goes to the last.
    // The 5.5 case guards the fraction: cut down to a whole 5 it would land in band 1.
    const std::vector<std::pair<double, const char*>> cases = {
        {0, "c_interest0"}, {1, "c_interest1"}, {5, "c_interest1"}, {5.5, "c_interest2"}, {6, "c_interest2"},
        {20, "c_interest2"},
    };
    for (const auto& [rate, band] : cases) EXPECT_EQ(Game::interest_band("c", rate), band) << rate;
}

// Fixture for tests that play a client's stages. Its helpers work on the first week, and
// walk_to_amount() leaves a test where the next call can be _on_Loan_confirmed().
class EncounterTest : public OfficeTest {
protected:
    // From the intro to the open loan pad, skipping the questions.
    void walk_to_amount(Game* game, const std::string& who) {
        // The calls follow the order of the stages, and each route() reports the end of the scene
        // then playing. The question list opens with the end of infostart, so the pick of "Skip
        // Questions" can't come earlier.
        route(game, who + "_intro_end");
        route(game, who + "_infostart_end");
        pick(game, "Skip Questions");
        route(game, who + "_info_skip_questions_end");
        route(game, who + "_postinfo_end");
        // A failed ASSERT leaves this helper but not the test that called it, so the checks after
        // the call still run and may fail as a consequence.
        ASSERT_EQ(game->current_encounter, Value(who + "_amount"));
        ASSERT_TRUE(game->LOAN->showing);
    }
    // Fetches the client's entry anew on each call, so a check sees what the last handler has
    // written. A field not decided yet reads as null.
    Value record(const std::string& who) { return goals().get(1).get("targets").get(who); }
};

TEST_F(EncounterTest, TheFirstClientArrivesOnTheIdleTimerAndItsIntroPlays) {
    Game* game = office_with_client();
    ASSERT_TRUE(game);
    EXPECT_EQ(game->current_character, Value("customer1"));
    EXPECT_EQ(globals().active_monster, "customer1");
    // The encounter, the scene and the active key agree during the intro but part later: with the
    // loan pad open, current_encounter still names the stage while current_scene is null.
    EXPECT_EQ(game->current_encounter, Value("customer1_intro"));
    EXPECT_EQ(game->current_scene, Value("customer1_intro"));
    EXPECT_EQ(game->active_key, Value("customer1_intro"));
    EXPECT_TRUE(game->story_active);
    // A child of Creature under the client's name will do, and so will exactly one child under
    // another name.
    ASSERT_TRUE(game->get_node("Creature/customer1") || game->get_node("Creature")->child_count() == 1);
    EXPECT_EQ(goals().get(1).get("arrivals").size(), 7u);
}

TEST_F(EncounterTest, AnInfoPhaseOfThreeQuestionsMovesOnWithoutTheSkipScene) {
    Game* game = office_with_client();
    ASSERT_TRUE(game);
    route(game, "customer1_intro_end");
    route(game, "customer1_infostart_end");
    // The skip entry comes last, after the three questions. It is a button like the others, so it
    // counts in this comparison.
    EXPECT_EQ(labels(game), (std::vector<std::string>{"Basic Info", "Income", "Expenses", "Skip Questions"}));
    // One key ties the steps together: "income" gives the label "Income" to click, the scene
    // customer1_info_income to play and the outcome customer1_info_income_end to report. The third
    // end uses up the questions, and that alone moves the stage on.
    for (const char* q : {"basic_info", "income", "expenses"}) {
        std::string key = std::string("customer1_info_") + q;
        SCOPED_TRACE(key);
        pick(game, Game::title_case(q));
        // The list is put away while an answer plays and returns with the scene's end, as long as
        // a question is left.
        EXPECT_FALSE(game->CHOICES->visible());
        EXPECT_EQ(game->current_scene, Value(key));
        route(game, key + "_end");
        // Each asked question stays in the list, disabled.
        bool disabled = false;
        // The buttons are fetched again after the scene's end. This holds after the third question
        // too: the stage has moved on by then, yet the asked buttons can still be found, so an
        // empty list is not the sign that the phase is over.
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
    // An amount equal to the budget is accepted and one more is refused: 12000 of 12000 passes,
    // 12001 does not. Zero passes even with an empty budget, since it turns the client down and
    // costs nothing. The bands are measured from this client's target of 12000, so 11900 is band 2
    // and 12101 band 3. Refused rows have no band, and theirs is not read.
    const std::vector<Case> cases = {
        {12000, 12000, true, "customer1_amount2"},
        {12000, 12001, false, ""},
        {43889, 50000, false, ""},
        {50000, 11899, true, "customer1_amount1"},
        {50000, 11900, true, "customer1_amount2"},
        {50000, 12101, true, "customer1_amount3"},
        {0, 0, true, "customer1_amount0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.budget) + " / " + std::to_string(c.amount));
        // An accepted amount moves the stage on and fills the client's record, so each case opens
        // an office of its own.
        Game* game = office_with_client();
        ASSERT_TRUE(game);
        walk_to_amount(game, "customer1");
        // Set after the walk, so that the figure the pad tests against is the case's own and not
        // the one the office opened with.
        globals().budget = c.budget;
        // A typed digit gives a refused amount something to clear. Without it the later check for
        // "0" could pass on a pad that was not reset.
        game->LOAN->append_key("7");
        game->_on_Loan_confirmed(c.amount);
        if (c.accepted) {
            EXPECT_EQ(record("customer1").get("received"), Value(c.amount));
            EXPECT_EQ(record("customer1").get("received2"), Value(c.band));
            EXPECT_EQ(game->current_scene, Value(c.band));
        } else {
            // A refused amount must leave no trace in the record: received stays null and
            // received2 is not even added as a key.
            EXPECT_TRUE(record("customer1").get("received").is_null());
            EXPECT_FALSE(record("customer1").has("received2"));
            EXPECT_TRUE(game->LOAN->showing);
            EXPECT_EQ(game->LOAN->active_string, "0");
            EXPECT_EQ(game->get<AnimationPlayer>("Anims/Anims1")->current_animation(), "loan_fail");
            // In words too, with what is really left.
            EXPECT_EQ(game->LOAN->refusal_label()->text(),
                      "Not enough in tonight's budget: " + Globals::number_format(c.budget).insert(0, "\u20b1"));
            EXPECT_TRUE(game->LOAN->refusal_label()->is_visible_in_tree());
            EXPECT_EQ(game->current_encounter, Value("customer1_amount"));
        }
        // The display shows the money leaving only at the end of the encounter.
        EXPECT_EQ(globals().budget, c.budget);
    }
}

TEST_F(EncounterTest, ARefusedClientGivesAReasonAndLeaves) {
    Game* game = office_with_client();
    ASSERT_TRUE(game);
    walk_to_amount(game, "customer1");
    // Turning a client down goes through the same handler as a loan, with the amount 0. Band 0
    // then leads to the reason stage, where an accepted amount goes on to collateral, interest and
    // deadline.
    game->_on_Loan_confirmed(0);
    EXPECT_EQ(game->current_scene, Value("customer1_amount0"));
    ASSERT_TRUE(Sound::get());
    EXPECT_EQ(Sound::get()->STING->stream_path(), Sound::sting_path(Sound::STING_LOAN_REFUSED));
    route(game, "customer1_amount0_end");
    EXPECT_EQ(game->current_encounter, Value("customer1_reason"));
    EXPECT_EQ(labels(game), (std::vector<std::string>{"No Funds", "Not Fit", "Don't Say"}));
    pick(game, "Not Fit");
    // Unlike a question, a reason can be given once: the pick empties the whole list instead of
    // disabling one button.
    EXPECT_TRUE(game->CHOICES->all_choices.empty());
    route(game, "customer1_reason_not_fit_end");
    // The record keeps the key of the picked scene, not the label on the button.
    EXPECT_EQ(record("customer1").get("reason"), Value("customer1_reason_not_fit"));
    EXPECT_EQ(game->current_scene, Value("customer1_rejected"));
    route(game, "customer1_rejected_end");
    // temp_scene carries the ending over to the next screen. A refused client gets end_b_1, while
    // a client served to the end, as in the next test, gets end_a_1.
    EXPECT_EQ(globals().temp_scene, Value("customer1_end_b_1"));
    EXPECT_EQ(Sound::get()->STING->stream_path(), Sound::sting_path(Sound::STING_CLIENT_LEAVING));
    EXPECT_EQ(game->HUD_->anim()->current_animation(), "fade_out");
    // The decisions are in the slot file already.
    Value stored = this->stored("save1.dat");
    EXPECT_EQ(stored.get("progress").get("goals").get(1).get("targets").get("customer1").get("received"), Value(0));
    // The screen changes some time after the ending is chosen, as the fade has to play first, so
    // the test waits for it instead of checking at once.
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
    // The outcome comes without the blank that the key has: the scene is "customer4_info_expenses
    // " but its end is "customer4_info_expenses_end". The stage has to match the two, or the
    // question list would not come back for the next pick.
    route(game, "customer4_info_expenses_end");
    pick(game, "Skip Questions");
    route(game, "customer4_info_skip_questions_end");
    route(game, "customer4_postinfo_end");
    // Gives the 6000 below plenty of room, so that this test does not hang on the budget check.
    globals().budget = 50000;
    game->_on_Loan_confirmed(6000);
    ASSERT_TRUE(Sound::get());
    EXPECT_EQ(Sound::get()->STING->stream_path(), Sound::sting_path(Sound::STING_LOAN_CONFIRMED));
    route(game, "customer4_amount2_end");
    route(game, "customer4_collateralintro_end");
    pick(game, "Wedding Ring");
    EXPECT_EQ(record("customer4").get("collateral"), Value("customer4_collateral_wedding_ring"));
    // As with a reason, one pick settles the collateral and the list is emptied.
    EXPECT_TRUE(game->CHOICES->all_choices.empty());
    route(game, "customer4_collateral_wedding_ring_end");
    route(game, "customer4_interestintro_end");
    EXPECT_TRUE(game->INTEREST->visible());
    // The rate is recorded twice: interest holds the number 5, and interest2 the scene key of its
    // band. Five is the top of band 1, hence customer4_interest1.
    game->_on_Interest_confirmed(5);
    EXPECT_EQ(record("customer4").get("interest"), Value(5));
    EXPECT_EQ(record("customer4").get("interest2"), Value("customer4_interest1"));
    route(game, "customer4_interest1_end");
    route(game, "customer4_deadlineintro_end");
    ASSERT_FALSE(game->CHOICES->buttons().empty());
    // Takes whichever deadline is listed first, so the test does not depend on its wording. The
    // key is copied before the click because a pick can empty the list, and the button should not
    // be read after that.
    ChoiceButton* first = game->CHOICES->buttons().front();
    std::string deadline = first->key;
    game->_on_Choice_clicked(first);
    EXPECT_EQ(record("customer4").get("deadline"), Value(deadline));
    route(game, deadline + "_end");
    EXPECT_EQ(game->current_scene, Value("customer4_final"));
    route(game, "customer4_final_end");
    EXPECT_EQ(globals().temp_scene, Value("customer4_end_a_1"));
}

TEST_F(EncounterTest, ClicksAndTheWheelReadOnAndBackWhileASceneKeepsTheRoomShut) {
    Game* game = office_with_client("customer1");
    ASSERT_TRUE(game);
    Gui gui(tree());
    ContentManager* content = game->STORYMANAGER->CONTENT;
    // Sends a press and a release at one point through the tree, so the click takes the way of
    // real input and can be caught by what lies on top. pick() goes around all of that.
    auto click = [&](Vec2 at) {
        InputEvent down = InputEvent::mouse_button(SDL_BUTTON_LEFT, true, at);
        tree().dispatch_input(down);
        InputEvent up = InputEvent::mouse_button(SDL_BUTTON_LEFT, false, at);
        tree().dispatch_input(up);
    };
    auto* box = game->get<Control>("StoryPlayer/StoryManager/HUD/DIALOGUE2");
    ASSERT_TRUE(run_until([&] { return box->is_visible_in_tree(); }, 3));
    ASSERT_EQ(content->idx, 0);
    // On the box: the first click completes the line, the second reads on.
    Vec2 on_box = Gui::center_of(box);
    click(on_box);
    click(on_box);
    EXPECT_EQ(content->idx, 1);
    // Gives the next line time to start typing, so that the following pair of clicks again has one
    // to complete the line and one to read on.
    run(0.5);
    click(on_box);
    click(on_box);
    EXPECT_EQ(content->idx, 2);
    // The wheel turned up goes back a line.
    ASSERT_TRUE(run_until([&] { return !game->PARSER->playing; }, 10));
    InputEvent wheel = InputEvent::wheel(1, on_box);
    tree().dispatch_input(wheel);
    EXPECT_EQ(content->idx, 1);
    // A click on the door behind the dialogue reads on and opens nothing.
    ASSERT_TRUE(run_until([&] { return !game->PARSER->playing; }, 10));
    // The door lies behind the dialogue and has a scene of its own. The line index going up while
    // current_scene stays at the intro shows that the click went to the dialogue alone.
    auto* door = game->get<Control>("Table/DoorButton");
    click(Gui::center_of(door));
    EXPECT_EQ(content->idx, 2);
    EXPECT_EQ(game->current_scene, Value("customer1_intro"));
    // With the pad open and no scene playing, a click on the room does nothing.
    walk_to_amount(game, "customer1");
    // The typed digit is the witness: a click that reached the pad or reset it would change the
    // "5", and one that opened an object would set current_scene.
    game->LOAN->append_key("5");
    click({200, 900});
    EXPECT_EQ(game->LOAN->active_string, "5");
    EXPECT_TRUE(game->current_scene.is_null());
}

TEST_F(EncounterTest, TheRoomCanBeLookedAtWhileTheClientWaitsOnAList) {
    Game* game = office_with_client("customer4");
    ASSERT_TRUE(game);
    walk_to_amount(game, "customer4");
    // The pad waits on the player alone: the room stays shut.
    game->object_scene("shelf");
    EXPECT_TRUE(game->current_scene.is_null());
    globals().budget = 50000;
    game->_on_Loan_confirmed(6000);
    ASSERT_TRUE(Sound::get());
    EXPECT_EQ(Sound::get()->STING->stream_path(), Sound::sting_path(Sound::STING_LOAN_CONFIRMED));
    route(game, "customer4_amount2_end");
    route(game, "customer4_collateralintro_end");
    ASSERT_TRUE(game->CHOICES->visible());
    ASSERT_TRUE(game->current_scene.is_null());

    // The shelf's scene plays with the list put away, and its end brings the
    // list back; it is no part of the client's story.
    game->object_scene("shelf");
    // The object's name is turned into a scene key that includes the day, so "shelf" plays
    // shelf_day1.
    EXPECT_EQ(game->current_scene, Value("shelf_day1"));
    EXPECT_FALSE(game->CHOICES->visible());
    // Nothing the stage does meanwhile may start a scene over the object's.
    game->start_scene("customer4_collateral_wedding_ring");
    EXPECT_EQ(game->current_scene, Value("shelf_day1"));
    // Objects that play a scene share this one outcome, which does not name the object. It is
    // enough to end the shelf's scene here and the door's in a later test.
    route(game, "object_done");
    // The list comes back on a frame after the object is closed, not within the call, so one frame
    // has to pass before the check. The calendar below needs the same.
    run(FRAME);
    EXPECT_TRUE(game->CHOICES->visible());
    EXPECT_TRUE(game->CHOICES->choice_mode);
    EXPECT_FALSE(globals().has_progress(1, "customer4", "shelf_day1"));

    // The calendar too, closed by its own button.
    game->object_scene("calendar");
    EXPECT_TRUE(game->CALENDAR->showing);
    EXPECT_FALSE(game->CHOICES->visible());
    // The calendar is closed directly and reports no object_done, so the return of the list must
    // not depend on that outcome.
    game->CALENDAR->show_calendar(false);
    run(FRAME);
    EXPECT_TRUE(game->CHOICES->visible());

    pick(game, "Wedding Ring");
    EXPECT_EQ(record("customer4").get("collateral"), Value("customer4_collateral_wedding_ring"));
    EXPECT_EQ(game->current_scene, Value("customer4_collateral_wedding_ring"));
    // With the pick made the list is gone, and so is the room until the
    // next list.
    route(game, "customer4_collateral_wedding_ring_end");
    EXPECT_EQ(game->current_encounter, Value("customer4_interestintro"));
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
    // choice_mode is off already although the skip scene has not ended. If it stayed on, the list
    // could come back between the two story choices.
    EXPECT_FALSE(game->CHOICES->choice_mode);
    EXPECT_FALSE(game->CHOICES->visible());
    // The two reports of one choice must count as one: after the second, the scene is still the
    // chosen one, neither ended nor skipped.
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
    // A key that starts with "%%_" hands over to a cutscene instead of starting an ordinary scene
    // in the office.
    route(game, "%%_customer3_cutscene_basic_info1");
    EXPECT_TRUE(game->cutscene_active);
    // The questions wait under the cutscene, out of reach.
    EXPECT_FALSE(game->CHOICES->visible());
    EXPECT_TRUE(game->CHOICES->choice_mode);
    EXPECT_EQ(game->HUD_->cutscene_anim()->current_animation(), "outro");
    // cutscene_scene holds a string until the hand-over is through. The room is checked for being
    // hidden only after that, since the outro still plays before it.
    ASSERT_TRUE(run_until([game] { return !game->cutscene_scene.is_string(); }, 3));
    EXPECT_FALSE(game->get<CanvasItem>("Background")->visible());
    EXPECT_FALSE(game->get<Control>("Menu")->visible());
    // An outcome that names a scene is held back while the cutscene plays.
    route(game, "customer3_amount3_1");
    EXPECT_TRUE(game->current_scene.is_null());
    // The cutscene's end arrives through the scene manager but carries the question's own end key.
    // From there it is treated like an answer given in the office: the list returns with that
    // question disabled.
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
    walk_to_amount(game, "customer3");
    globals().budget = 40000;
    // The budget lives in two places, the figure on display and the week's entry in the goals.
    // Both are set, so that the payment starts from 40000 in each.
    goals().get(1).set("budget", 40000);
    std::int64_t loans = globals().loans;
    game->_on_Loan_confirmed(13000);
    // The collateral stage is jumped over below, so the progress it would have left behind is put
    // in by hand.
    globals().save_progress(1, "customer3", "customer3_collateral_yourself");
    // Jump to the last stage.
    while (game->ENC->idx < 10) game->ENC->get_next_encounter();
    // The amount's scene still counts as playing after the jump. Clearing it stands in for its
    // end, so that proceed_encounter() can go on to the ending.
    game->current_scene = Value();
    game->proceed_encounter();
    EXPECT_EQ(game->current_encounter, Value("%%_customer3_end_s1_1"));
    EXPECT_TRUE(game->cutscene_active);
    // Long enough for the money animation to land: 40000 less 13000 leaves 27000 on display and in
    // the week, and the loans grow by the same 13000.
    run(1.7);
    EXPECT_EQ(globals().budget, 27000);
    EXPECT_EQ(globals().loans, loans + 13000);
    EXPECT_EQ(goals().get(1).get("budget"), Value(27000));
}

TEST_F(EncounterTest, TheEndOfAnEncounterShowsTheLoanLeavingAndStoresTheBudgetOnce) {
    Game* game = office_with_client("monster1");
    ASSERT_TRUE(game);
    // The key placed here is the one that temp_scene must hold when the encounter ends.
    globals().story_keys = Value::array({"monster1_end_a_1"});
    walk_to_amount(game, "monster1");
    ASSERT_EQ(globals().budget, 50000);
    std::int64_t loans = globals().loans;
    game->_on_Loan_confirmed(10000);
    while (game->ENC->idx < 11) game->ENC->get_next_encounter();
    game->current_scene = Value();
    game->proceed_encounter();
    EXPECT_EQ(globals().temp_scene, Value("monster1_end_a_1"));
    EXPECT_EQ(stored("save1.dat").get("progress").get("goals").get(1).get("budget"), Value(40000));
    EXPECT_FALSE(game->get<Control>("Menu")->visible());
    // Set from inside the wait, because the moment looked for passes: the display, the loans and
    // the week must all have their final figures while the office is still the current screen. A
    // check after the change of screen could not tell whether the money landed in time.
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
    // Read again after leaving to catch a second payment: 50000 less 10000 must still be 40000,
    // where paying twice would leave 30000.
    EXPECT_EQ(stored("save1.dat").get("progress").get("goals").get(1).get("budget"), Value(40000));
}

// However the encounter is left after the amount is confirmed, the money
// leaves the budget once: with the decision, in the slot.
TEST_F(EncounterTest, AConfirmedLoanIsPaidOnceHoweverTheEncounterIsLeft) {
    Game* game = office_with_client("customer1");
    ASSERT_TRUE(game);
    walk_to_amount(game, "customer1");
    game->_on_Loan_confirmed(12000);
    // The display shows the money leaving at the end of the encounter; the
    // slot has it gone at once.
    EXPECT_EQ(globals().budget, 50000);
    Value stored_week = stored("save1.dat").get("progress").get("goals").get(1);
    EXPECT_EQ(stored_week.get("budget"), Value(38000));
    EXPECT_EQ(stored_week.get("targets").get("customer1").get("received"), Value(12000));
    // A money animation that lands meanwhile stores what is really left.
    game->HUD_->money_tween(0, true, false);
    run(1.6);
    // The display still shows 50000 when this animation of zero lands. Storing the displayed
    // figure would put the lent 12000 back into the week's budget.
    EXPECT_EQ(goals().get(1).get("budget"), Value(38000));

    // Left through the Menu (or the window closed): the next start counts
    // from what is left, and the loan stands.
    restart_run();
    // From here the figures come from the slot and not from the run before. The slot's name is set
    // again by hand after loading.
    ASSERT_TRUE(save().load_save("save1"));
    save().save_name = "save1";
    game = open_office();
    ASSERT_TRUE(game);
    run(1.6);
    EXPECT_EQ(globals().budget, 38000);
    // The total is worked out anew from the loans recorded in the slot, and the 12000 is counted
    // once.
    EXPECT_EQ(globals().loans, Globals::LOANS_START + 12000);
    ASSERT_TRUE(run_until([game] { return game->current_character.is_string(); }, 4));
    EXPECT_EQ(game->current_character, Value("monster1"));
}

TEST_F(EncounterTest, AQuestionPickedWhileALineTypesStartsItsOwnSceneAtOnce) {
    Game* game = office_with_client();
    ASSERT_TRUE(game);
    route(game, "customer1_intro_end");
    route(game, "customer1_infostart_end");
    // A line still typing in the client's box as the question is picked.
    game->PARSER->play_content("CUSTOMER1||A long answer that is still being typed when the question comes.");
    ASSERT_TRUE(game->PARSER->playing);
    // Fetched while the old line is typing, so the last check looks at the very box that line was
    // written in.
    RichTextLabel* box = game->PARSER->cnode();
    ASSERT_TRUE(box);
    pick(game, "Income");
    EXPECT_EQ(game->current_scene, Value("customer1_info_income"));
    EXPECT_EQ(game->active_key, Value("customer1_info_income"));
    // The question's scene starts from its first line, typed afresh.
    run(0.1);
    // Checked after a short wait, while the first line of the answer is still being typed. The old
    // words must be gone from the box by then, not followed by the new ones.
    EXPECT_TRUE(game->PARSER->playing);
    EXPECT_EQ(box->text().find("still being typed"), std::string::npos) << box->text();
}

TEST_F(EncounterTest, PlaceholdersAndFacesFollowTheLineBeingTyped) {
    Game* game = office_with_client();
    ASSERT_TRUE(game);
    // Writes the decisions straight into the client's record, so no stage has to be played to fill
    // the placeholders.
    game->ENC->update_info("customer1", "received", 11500);
    game->ENC->update_info("customer1", "interest", 7);
    game->_on_Speaker_detected(std::string("PLAYER"), game->PARSER);
    const Value& f = game->PARSER->filters;
    // The loan amount is what the client asks for, the target of 12000, while the debt is what was
    // really given, 11500. The values are filled in when a speaker is detected and carry their
    // colour tags with them.
    EXPECT_EQ(f.get("%%LOAN_AMOUNT%%"), Value("[color=#00d502]\u20b112,000[/color]"));
    EXPECT_EQ(f.get("%%DEBT_AMOUNT%%"), Value("[color=#00d502]\u20b111,500[/color]"));
    EXPECT_EQ(f.get("%%GIVEN_INTEREST%%"), Value("[color=#00d502]7%[/color]"));
    EXPECT_EQ(f.get("%%FULL_NAME%%"), Value("[color=#00d502]" + text(globals().true_names.get("CUSTOMER1")) + "[/color]"));
    ASSERT_TRUE(game->PLAYER_FACE && game->CHARACTER_FACE);
    EXPECT_EQ(game->PLAYER_FACE->animation(), "normal_talking");
    EXPECT_EQ(game->CHARACTER_FACE->animation(), "normal_idle");
    // A line without a named speaker belongs to the client, so the two faces swap: the client
    // talks and the player goes idle.
    game->_on_Speaker_detected(std::nullopt, game->PARSER);
    EXPECT_EQ(game->PLAYER_FACE->animation(), "normal_idle");
    EXPECT_EQ(game->CHARACTER_FACE->animation(), "normal_talking");
}

// Adds nothing to the base fixture. The separate type gives these tests a suite of their own, in
// which they mostly prepare the goals and open the office themselves.
class OfficeStartTest : public OfficeTest {};

TEST_F(OfficeStartTest, TheWelcomeComesBeforeTheFirstClient) {
    // With these arguments the welcome is still due, so the budget starts at 0 and is handed over
    // only when the notice is confirmed.
    prepare_goals(true, false);
    Game* game = open_office();
    ASSERT_TRUE(game);
    EXPECT_EQ(globals().budget, 0);
    run(2.1);
    EXPECT_EQ(game->current_scene, Value("game_intro1"));
    EXPECT_TRUE(game->get<Control>("Menu")->visible());
    // Time enough for a client to turn up if the welcome's scene did not hold the arrivals back.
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
    // The confirmation, not the end of the scene, marks the welcome as done. It also lifts the
    // pause and starts the count from 0 to 50000.
    EXPECT_EQ(goals().get(1).get("intro2"), Value(true));
    run(1.6);
    EXPECT_EQ(globals().budget, 50000);
    EXPECT_EQ(goals().get(1).get("budget"), Value(50000));
    ASSERT_TRUE(run_until([game] { return game->current_character.is_string(); }, 4));
    EXPECT_EQ(game->current_character, Value("customer1"));
}

TEST_F(OfficeStartTest, AnObjectOpenInTheFirstSecondsPutsTheWelcomeOffButNeverDropsIt) {
    const std::vector<std::string> looks = {"calendar", "door", Table::LEDGER_CODE};
    for (const std::string& look : looks) {
        SCOPED_TRACE(look);
        prepare_goals(true, false);
        Game* game = open_office();
        ASSERT_TRUE(game);
        run(0.5);
        // Opened after half a second, before the welcome has started. The wait of 8 that follows
        // goes well past the time at which it would otherwise have come.
        game->object_scene(look);
        run(8);
        // Neither the welcome over the object nor a client before the welcome.
        EXPECT_TRUE(game->current_character.is_null());
        EXPECT_NE(game->current_scene, Value("game_intro1"));
        // Each object is closed in its own way: the door by the end of its scene, the calendar and
        // the ledger by their own calls. The welcome has to follow in all three cases.
        if (look == "door") route(game, "object_done");
        else if (look == "calendar") game->CALENDAR->show_calendar(false);
        else game->LEDGER->close();
        // Two frames are enough: the postponed welcome starts as soon as the room is free and does
        // not wait out its delay again.
        run(FRAME * 2);
        EXPECT_EQ(game->current_scene, Value("game_intro1"));
        run(5);
        EXPECT_TRUE(game->current_character.is_null());
        route(game, "game_intro1_end");
        game->get<Button>("HUD/Notice/Confirm")->pressed.emit();
        run(1.6);
        EXPECT_EQ(globals().budget, 50000);
        ASSERT_TRUE(run_until([game] { return game->current_character.is_string(); }, 4));
    }
}

TEST_F(OfficeStartTest, TheMenuButtonAsksFirstDuringAnEncounter) {
    prepare_goals();
    Game* game = open_office();
    ASSERT_TRUE(game);
    // Between clients leaving costs nothing: the menu comes at once.
    EXPECT_EQ(game->leave_warning(), "");
    game->get<Button>("Menu")->pressed.emit();
    EXPECT_FALSE(game->LEAVE->showing);
    EXPECT_FALSE(tree().paused());
}

TEST_F(EncounterTest, TheMenuButtonSaysWhatLeavingCosts) {
    Game* game = office_with_client("customer1");
    ASSERT_TRUE(game);
    auto* menu = game->get<Button>("Menu");
    // Shown by hand, so the test does not depend on whether this stage leaves the button visible.
    menu->show();
    EXPECT_EQ(game->leave_warning(), "Leave now? This client will come back later.");
    menu->pressed.emit();
    ASSERT_TRUE(game->LEAVE->showing);
    EXPECT_EQ(game->LEAVE->question()->text(), "Leave now? This client will come back later.");
    // The office holds still while the player thinks it over; Stay goes on.
    EXPECT_TRUE(tree().paused());
    game->LEAVE->stay_button()->pressed.emit();
    EXPECT_FALSE(game->LEAVE->showing);
    EXPECT_FALSE(tree().paused());
    EXPECT_EQ(tree().current_scene_id(), Game::SCENE_ID);

    walk_to_amount(game, "customer1");
    game->_on_Loan_confirmed(0);
    EXPECT_EQ(game->leave_warning(), "Leave now? The loan stands; this client will not come back.");
    // A refusal is in the slot at once too, so leaving keeps the client away.
    EXPECT_EQ(stored("save1.dat").get("progress").get("goals").get(1).get("targets").get("customer1").get("received"),
              Value(0));
    menu->pressed.emit();
    // Esc answers Stay.
    InputEvent esc = InputEvent::key_event(SDLK_ESCAPE, true);
    tree().dispatch_input(esc);
    EXPECT_FALSE(game->LEAVE->showing);
    EXPECT_EQ(tree().current_scene_id(), Game::SCENE_ID);
    menu->pressed.emit();
    // Leaving lifts the pause at once, while the change to the menu takes a little longer and has
    // to be waited for.
    game->LEAVE->leave_button()->pressed.emit();
    EXPECT_FALSE(tree().paused());
    ASSERT_TRUE(run_until([&] { return tree().current_scene_id() == "game/Menu"; }, 3));
}

TEST_F(OfficeStartTest, LoansGivenCountWhatTheSlotHasLent) {
    prepare_goals();
    // The value shares its data with the goals, so what is set through it is what the next
    // open_office() reads.
    Value targets = goals().get(1).get("targets");
    targets.get("customer1").set("received", 12000);
    targets.get("monster1").set("received", 0);
    targets.get("customer2").set("received", 3000);
    // A leftover figure that has to disappear: the total is counted anew as the start value plus
    // 12000, 0 and 3000, not added to what was there.
    globals().loans = 5;
    open_office();
    EXPECT_EQ(globals().loans, Globals::LOANS_START + 15000);
    // An edited file does not make the total wrap.
    targets.get("customer3").set("received", INT64_MAX);
    open_office();
    // The sum stops at the largest value. Adding the earlier loans to it without a limit would
    // overflow.
    EXPECT_EQ(globals().loans, INT64_MAX);
}

TEST_F(OfficeStartTest, WeekChecksSendThePlayerWhereTheWeekStands) {
    struct Case {
        const char* name;
        std::function<void(Value&)> prepare;
        const char* screen;
        Value temp_scene;
    };
    // An empty arrivals list means that all clients were served, and then the needs decide the
    // ending: 10000 for monster1 and 25000 for monster3. One short, 24999, gives the bad end. A
    // week marked as ended goes to the end screen and hands over no scene.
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
        // Carries out the change of screen requested while the office opened, so the result can be
        // checked without letting time run.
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
    // Far longer than a client needs to arrive. The budget still counts up to the stored 31000
    // meanwhile, so an open object holds back the clients but not the money.
    run(7);
    EXPECT_TRUE(game->current_character.is_null());
    EXPECT_EQ(globals().budget, 31000);
    // Stands in for closing the calendar: once no scene is set, the arrivals go on.
    game->current_scene = Value();
    ASSERT_TRUE(run_until([game] { return game->current_character.is_string(); }, 4));
}

TEST_F(OfficeStartTest, LeavingMidEncounterBringsTheSameClientBack) {
    Game* game = office_with_client("monster1");
    ASSERT_TRUE(game);
    route(game, "monster1_intro_end");
    // Saved after the intro but before any amount is confirmed, so the slot holds no decision
    // about this client.
    EXPECT_TRUE(save().save_game());
    restart_run();
    ASSERT_TRUE(save().load_save("save1"));
    save().save_name = "save1";
    game = open_office();
    ASSERT_TRUE(game);
    ASSERT_TRUE(run_until([game] { return game->current_character.is_string(); }, 4));
    EXPECT_EQ(game->current_character, Value("monster1"));
    // The stage reached is not kept: the client had got past the intro, yet the encounter starts
    // again from it.
    EXPECT_EQ(game->current_encounter, Value("monster1_intro"));
}

}  // namespace
}  // namespace qm::testing
