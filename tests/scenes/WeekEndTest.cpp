/*
 * Covers what comes after a week's last client, and the intros that lead into play. Outcomes
 * stored in the save are matched against a rule table to earn follow-up scenes; the completion
 * screen counts up figures and marks, and its button passes the earned scenes on through globals.
 * The gallery replays seen scenes, while the intro screens lead to the office or the menu. Tests
 * share the save, the globals and the screens list from SceneFlowTest. They fill the save and
 * globals first, then let the screen enter the tree, and read screens to learn where it led.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneFlowWorld.h"
#include "engine/Choice.h"
#include "engine/ContentManager.h"
#include "engine/ContentParser.h"
#include "engine/StoryHUD.h"
#include "engine/StoryManager.h"
#include "game/ContentEnd.h"
#include "game/IntroSceneManager.h"
#include "game/MainIntro.h"
#include "platform/controls/BoxContainer.h"
#include "platform/controls/Button.h"
#include "platform/controls/Label.h"
#include "platform/draw/Renderer.h"
#include "platform/draw/Sprite.h"
#include "platform/input/InputEvent.h"
#include "platform/scene/AnimationPlayer.h"
#include "scenes/scene_script.h"
#include "ui/CompletionIndex.h"
#include "ui/CompletionIndexPerson.h"
#include "ui/gallery.h"
#include "ui/postscene_buttons.h"

namespace qm {
namespace {

// --- the post-end rules ---

struct RuleCase {
    const char* client;
    const char* field;
    const char* earning;  // the value that earns the scene
    const char* other;    // a value of the same field that earns nothing
    const char* scene;
};

// Printed by what it is, so the test's name stays the same build after build.
void PrintTo(const RuleCase& c, std::ostream* out) { *out << c.client << " " << c.field << " " << c.earning; }

class PostEndRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(PostEndRules, EachRowEarnsItsSceneOnlyWithItsValue) {
    const RuleCase& c = GetParam();
    Value row = CompletionIndex::get_post_scenes().get(c.client);
    EXPECT_EQ(row.get("scene"), Value(c.scene));
    // is_true takes what is left in the row as conditions on the record, so the scene name has to
    // come out first: a target's record has no scene field to match it. For customer1, a record
    // whose collateral is customer1_collateral_necklace then passes, and one with the contract
    // does not.
    row.erase("scene");
    EXPECT_TRUE(CompletionIndex::is_true(row, Value::dict({{"need", 0}, {c.field, c.earning}})));
    EXPECT_FALSE(CompletionIndex::is_true(row, Value::dict({{"need", 0}, {c.field, c.other}})));
    // A record that never got the field (the stage was not reached) fails.
    EXPECT_FALSE(CompletionIndex::is_true(row, Value::dict({{"need", 0}, {"received", Value()}})));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PostEndRules,
    ::testing::Values(
        RuleCase{"customer1", "collateral", "customer1_collateral_necklace", "customer1_collateral_contract",
                 "post_end_week1_c1_necklace_1"},
        RuleCase{"monster1", "received2", "monster1_amount0", "monster1_amount1", "post_end_week1_m1_amount0_1"},
        RuleCase{"customer2", "interest2", "customer2_interest2", "customer2_interest1", "post_end_week1_c2_interest2_1"},
        RuleCase{"monster2", "received2", "monster2_amount1", "monster2_amount3", "post_end_week1_m2_amount1_1"},
        RuleCase{"customer3", "received2", "customer3_amount2", "customer3_amount0", "post_end_week1_c3_amount2_1"},
        RuleCase{"customer4", "collateral", "customer4_collateral_wedding_ring", "customer4_collateral_salmon",
                 "post_end_week1_c4_wedding_ring_1"},
        RuleCase{"monster3", "received2", "monster3_amount0", "monster3_amount2", "post_end_week1_m3_amount0_1"},
        RuleCase{"customer5", "received2", "customer5_amount2", "customer5_amount3", "post_end_week1_c5_amount2_1"}),
    [](const auto& info) { return std::string(info.param.client); });

TEST(PostEndRuleTable, IsBuiltAfreshEachTimeAndEveryConditionMustHold) {
    Value first = CompletionIndex::get_post_scenes();
    // Callers erase the scene name from a row before comparing, as the test above does. If the
    // table were shared between calls, the first comparison would lose the name for the next
    // caller.
    first.get("customer1").erase("scene");
    EXPECT_TRUE(CompletionIndex::get_post_scenes().get("customer1").has("scene"));
    Value two = Value::dict({{"a", 1}, {"b", 2}});
    // Extra fields in the record do no harm: a and b match and c is ignored. One wrong value, b
    // being 3 where 2 is asked, is enough to fail, and an empty set of conditions holds.
    EXPECT_TRUE(CompletionIndex::is_true(two, Value::dict({{"a", 1}, {"b", 2}, {"c", 3}})));
    EXPECT_FALSE(CompletionIndex::is_true(two, Value::dict({{"a", 1}, {"b", 3}})));
    EXPECT_TRUE(CompletionIndex::is_true(Value::dict(), Value::dict()));
}

// --- the completion screen ---

class Completion : public testing::SceneFlowTest {
protected:
    // Week 1's targets in their stored order, each with the fields given.
    void store_targets(const std::vector<std::pair<const char*, Value>>& decided) {
        start_slot();
        Value targets = save().data.get("progress").get("goals").get(1).get("targets");
        // The figure and scene lists are later checked against this order: monster1 first,
        // customer1 fourth, customer5 last. A null in received stands for a client who never
        // reached a decision.
        for (const char* client : {"monster1", "monster2", "monster3", "customer1", "customer2", "customer3",
                                   "customer4", "customer5"})
            targets.set(client, Value::dict({{"need", 0}, {"received", Value()}}));
        // The given fields are laid over the defaults one at a time. A target given just received2
        // therefore still has need 0 and a null received. The order in which a test lists its
        // clients is not meant to matter.
        for (const auto& [client, fields] : decided)
            for (const auto& [field, value] : fields.items()) targets.get(client).set(field, value);
    }
    CompletionIndex& open(int index, int max) {
        // The counts must be in globals before the screen enters the tree: index is the number of
        // marks and max the number of figures. The tree then owns the screen, so the returned
        // reference is good until the next scene change. Clearing screens drops the entry made by
        // this change, leaving the list to show where the screen itself leads.
        globals().temp_comp_index = Value::dict({{"index", index}, {"max", max}, {"need", 2}});
        auto screen = std::make_unique<CompletionIndex>();
        CompletionIndex* raw = screen.get();
        tree().change_scene_to(std::move(screen), CompletionIndex::SCENE_ID);
        tree().step(0);
        screens.clear();
        return *raw;
    }
    // Seconds of play until EndScene shows.
    double time_to_end_scene(CompletionIndex& screen) {
        double t = 0;
        // The ten-second limit turns a button that never appears into a failed check instead of an
        // endless loop.
        while (!screen.ENDSCENE->visible() && t < 10) {
            tree().step(FRAME);
            t += FRAME;
        }
        return t;
    }
};

TEST_F(Completion, EndSceneShowsAfterOneStepPerFigureAndOnePerMark) {
    struct Timing {
        int index, max;
        double seconds;
    };
    // The expected time is 0.3 s for each figure and each mark. With 2 marks and 8 figures that is
    // 10 steps, or 3.0 s; with 8 and 8 it is 16 steps, or 4.8 s. Time is counted in whole frames,
    // hence the tolerance of one and a half.
    for (Timing c : {Timing{0, 8, 2.4}, Timing{2, 8, 3.0}, Timing{1, 8, 2.7}, Timing{8, 8, 4.8}}) {
        CompletionIndex& screen = open(c.index, c.max);
        EXPECT_FALSE(screen.ENDSCENE->visible());
        EXPECT_NEAR(time_to_end_scene(screen), c.seconds, 1.5 * FRAME) << c.index << " of " << c.max;
        ASSERT_EQ(screen.entries.size(), static_cast<std::size_t>(c.max));
        for (int i = 0; i < c.max; ++i)
            EXPECT_EQ(screen.entries[i]->picture() == screen.texture, i < c.index) << "figure " << i;
    }
}

TEST_F(Completion, FiguresComeUpOneAfterAnotherAndTheMarksFollowInOrder) {
    CompletionIndex& screen = open(2, 8);
    // The first figure comes up at once and the second after one step, so just past that step two
    // intros have started and the third has not.
    run(CompletionIndex::STEP_SECONDS + FRAME);
    EXPECT_TRUE(screen.entries[0]->ANIM->current_animation() == "intro");
    EXPECT_TRUE(screen.entries[1]->ANIM->current_animation() == "intro");
    EXPECT_FALSE(screen.entries[2]->ANIM->current_animation() == "intro");
    // Together with the first run this makes eight steps and one frame. All eight figures are up
    // by then and the first mark has just fallen; the second is due one step later.
    run(8 * CompletionIndex::STEP_SECONDS - CompletionIndex::STEP_SECONDS);
    EXPECT_EQ(screen.entries[0]->picture(), screen.texture);
    EXPECT_NE(screen.entries[1]->picture(), screen.texture);
}

TEST_F(Completion, EightFiguresFillTheFirstRowAndANinthStartsTheSecond) {
    CompletionIndex& screen = open(0, 9);
    auto* row1 = tree().current_scene()->get<HBoxContainer>("V/1");
    auto* row2 = tree().current_scene()->get<HBoxContainer>("V/2");
    ASSERT_NE(row1, nullptr);
    ASSERT_NE(row2, nullptr);
    EXPECT_EQ(row1->child_count(), 8u);
    EXPECT_EQ(row2->child_count(), 1u);
    EXPECT_EQ(screen.entries.back()->parent(), row2);
}

TEST_F(Completion, TheWayOnStaysInsideTheCanvasBelowEveryRow) {
    // 1 and 8 figures fit in one row, while 9, 12 and 16 need the second, where the button has the
    // least room left. The rectangles are read after the button has come up, as its place below
    // the rows is what counts.
    for (int max : {1, 8, 9, 12, 16}) {
        CompletionIndex& screen = open(0, max);
        time_to_end_scene(screen);
        Rect2 button = screen.ENDSCENE->global_rect();
        EXPECT_LE(button.end().y, Renderer::CANVAS_HEIGHT) << max << " figures";
        for (CompletionIndexPerson* figure : screen.entries)
            EXPECT_GE(button.position.y, figure->global_rect().end().y) << max << " figures";
    }
}

TEST_F(Completion, EachFigureIsItsClientsPortraitWithTheNameLearnedAtTheDesk) {
    store_targets({{"monster1", Value::dict({{"received", 0}})},
                   {"customer1", Value::dict({{"received", 12000}})}});
    // Learned names are keyed by the client's id in capitals, while the figures and targets use
    // small letters. A nickname in quotes takes the place of the first name, as the second figure
    // checked here shows.
    globals().true_names.set("MONSTER1", "Bungo Tawanan");
    globals().true_names.set("CUSTOMER1", "Rosalinda \"Rosie\" Dimaculangan");
    CompletionIndex& screen = open(1, 8);
    ASSERT_EQ(screen.entries.size(), 8u);
    // The figures follow the week's targets: monster1 first, customer1 fourth.
    EXPECT_EQ(screen.entries[0]->client(), "monster1");
    EXPECT_EQ(screen.entries[3]->client(), "customer1");
    EXPECT_EQ(screen.entries[0]->PORTRAIT->picture(), "characters/monster1/portrait.svg");
    EXPECT_EQ(screen.entries[0]->NAME->text(), "Bungo Tawanan");
    EXPECT_EQ(screen.entries[3]->NAME->text(), "Rosie Dimaculangan");
    // monster2 never reached a decision: the player never learned the name.
    EXPECT_EQ(screen.entries[1]->NAME->text(), "Client");
    // Marks fall after the figures are up, so marked() and the tint of the portraits mean nothing
    // until the button shows. monster1 received 0 against a need of 0, which meets it, and takes
    // the single mark; monster2 has a null received and stays unmarked.
    time_to_end_scene(screen);
    EXPECT_TRUE(screen.entries[0]->marked());
    EXPECT_FALSE(screen.entries[1]->marked());
    EXPECT_NE(screen.entries[0]->PORTRAIT->modulate(), screen.entries[1]->PORTRAIT->modulate());
}

TEST_F(Completion, TheMarksFallOnTheClientsWhoGotWhatTheyTrulyNeeded) {
    // monster1 and monster3 got at least their need; monster2 got less.
    store_targets({{"monster1", Value::dict({{"need", 8000}, {"received", 9000}})},
                   {"monster2", Value::dict({{"need", 5000}, {"received", 1000}})},
                   {"monster3", Value::dict({{"need", 12000}, {"received", 12000}})},
                   {"customer1", Value::dict({{"received", 3000}})}});
    // The clients to be marked are moved to the front, so monster3 overtakes monster2 and the rest
    // keep their stored order. customer1 has the default need of 0 and received 3000, yet is
    // expected to stay unmarked: index is 2, and monster1 and monster3 take both marks.
    CompletionIndex& screen = open(2, 8);
    time_to_end_scene(screen);
    std::vector<std::string> marked, order;
    for (CompletionIndexPerson* figure : screen.entries) {
        order.push_back(figure->client());
        if (figure->marked()) marked.push_back(figure->client());
    }
    EXPECT_EQ(marked, (std::vector<std::string>{"monster1", "monster3"}));
    EXPECT_EQ(order, (std::vector<std::string>{"monster1", "monster3", "monster2", "customer1", "customer2",
                                               "customer3", "customer4", "customer5"}));
}

TEST_F(Completion, ThePostEndListFollowsTheWeeksTargetsNotTheRuleTable) {
    // The clients are listed out of order on purpose, and customer2 has a value that earns
    // nothing. Four scenes remain, in the order of the stored targets: monster1, monster3,
    // customer1, customer5. The rule rows would have put customer1 ahead of monster3.
    store_targets({{"customer5", Value::dict({{"received2", "customer5_amount2"}})},
                   {"customer1", Value::dict({{"collateral", "customer1_collateral_necklace"}})},
                   {"monster3", Value::dict({{"received2", "monster3_amount0"}})},
                   {"monster1", Value::dict({{"received2", "monster1_amount0"}})},
                   {"customer2", Value::dict({{"interest2", "customer2_interest1"}})}});
    CompletionIndex& screen = open(0, 8);
    EXPECT_EQ(screen.get_post_endings(),
              (std::vector<std::string>{"post_end_week1_m1_amount0_1", "post_end_week1_m3_amount0_1",
                                        "post_end_week1_c1_necklace_1", "post_end_week1_c5_amount2_1"}));
}

TEST_F(Completion, EveryClientQualifyingEarnsAllEightScenes) {
    store_targets({{"monster1", Value::dict({{"received2", "monster1_amount0"}})},
                   {"monster2", Value::dict({{"received2", "monster2_amount1"}})},
                   {"monster3", Value::dict({{"received2", "monster3_amount0"}})},
                   {"customer1", Value::dict({{"collateral", "customer1_collateral_necklace"}})},
                   {"customer2", Value::dict({{"interest2", "customer2_interest2"}})},
                   {"customer3", Value::dict({{"received2", "customer3_amount2"}})},
                   {"customer4", Value::dict({{"collateral", "customer4_collateral_wedding_ring"}})},
                   {"customer5", Value::dict({{"received2", "customer5_amount2"}})}});
    std::vector<std::string> list = open(0, 8).get_post_endings();
    ASSERT_EQ(list.size(), 8u);
    EXPECT_EQ(list.front(), "post_end_week1_m1_amount0_1");
    EXPECT_EQ(list.back(), "post_end_week1_c5_amount2_1");
}

TEST_F(Completion, EndSceneHandsTheEarnedScenesToTheSceneManager) {
    store_targets({{"monster1", Value::dict({{"received2", "monster1_amount0"}})}});
    CompletionIndex& screen = open(0, 8);
    time_to_end_scene(screen);
    screen.ENDSCENE->pressed.emit();
    // The press uses up the counts and leaves the earned scenes in globals before the scene
    // changes, so both are checked ahead of settle(). The scene manager is then the next screen.
    EXPECT_TRUE(globals().temp_comp_index.is_null());
    EXPECT_EQ(globals().temp_post_end_scenes, Value::array({"post_end_week1_m1_amount0_1"}));
    settle();
    EXPECT_EQ(screens, (std::vector<std::string>{"game/SceneManager"}));
}

TEST_F(Completion, EndSceneWithNothingEarnedLeadsToTheOffice) {
    store_targets({});
    CompletionIndex& screen = open(0, 8);
    time_to_end_scene(screen);
    screen.ENDSCENE->pressed.emit();
    // With nothing earned the value stays null instead of becoming an empty list, and the way
    // leads to the office.
    EXPECT_TRUE(globals().temp_post_end_scenes.is_null());
    settle();
    EXPECT_EQ(screens, (std::vector<std::string>{"game/Game"}));
}

// --- the content-end screen ---

TEST_F(Completion, TheClosingScreenPlaysItsSecondAnimationAfterTheFirstAndLeadsToTheMenu) {
    auto screen = std::make_unique<ContentEnd>();
    ContentEnd* end = screen.get();
    tree().change_scene_to(std::move(screen), ContentEnd::SCENE_ID);
    tree().step(0);
    // The record is cleared after the screen has entered, so the comparison at the end sees
    // nothing but the move to the menu.
    screens.clear();
    EXPECT_TRUE(end->MAINANIM->is_playing());
    EXPECT_FALSE(end->END1ANIM->is_playing());
    EXPECT_EQ(end->get_node("End1/Anim"), end->END1ANIM);
    // The two extra frames leave time for the first animation to end and for its end to start the
    // second.
    run(ContentEnd::MAIN_SECONDS + 2 * FRAME);
    EXPECT_TRUE(end->END1ANIM->is_playing());
    EXPECT_EQ(end->END1ANIM->current_animation(), "intro");
    run(ContentEnd::END1_SECONDS + 2 * FRAME);
    end->ENDSCENE->pressed.emit();
    settle();
    EXPECT_EQ(screens, (std::vector<std::string>{"game/Menu"}));
}

// --- the gallery ---

class Gallery : public testing::SceneFlowTest {
protected:
    gallery& open() {
        auto screen = std::make_unique<gallery>();
        // The pointer is taken before the move, because the tree owns the gallery afterwards. The
        // rows are filled while the screen enters, so a test has to store its seen scenes before
        // calling this.
        gallery* raw = screen.get();
        tree().change_scene_to(std::move(screen), gallery::SCENE_ID);
        tree().step(0);
        screens.clear();
        return *raw;
    }
    std::vector<std::string> row_keys(gallery& g, int row) {
        std::vector<std::string> keys;
        // The cast skips children that are not scene buttons, so the keys come out in the order
        // the buttons stand in the row.
        for (const auto& child : g.ROWS[row]->children())
            if (auto* b = dynamic_cast<postscene_buttons*>(child.get())) keys.push_back(b->story_keys);
        return keys;
    }
};

TEST_F(Gallery, WithNothingSeenItShowsNoButtonAndSaysSo) {
    // Both scenes count as seen but are not post-end scenes, so the rows must stay empty. A wholly
    // empty save would not show that the gallery filters what it lists.
    save().update_scenes("week1_intro1");
    save().update_scenes("customer1_end_a_1");
    gallery& g = open();
    EXPECT_TRUE(globals().gallery_mode);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(g.ROWS[r]->child_count(), 0u);
    EXPECT_TRUE(tree().current_scene()->get<Label>("Empty")->visible());
    g.SKIP->pressed.emit();
    settle();
    EXPECT_EQ(screens, (std::vector<std::string>{"game/Menu"}));
}

TEST_F(Gallery, FiveSeenScenesFillOneRowAndStartTheNextInTheOrderFirstStarted) {
    // Eight keys are stored and five buttons are expected. week1_end1 is no post-end scene, the
    // part2 key gets no button of its own, and the second m3_amount0_1 keeps the place of the
    // first. Four buttons fill the first row and the fifth, c4_wedding_ring_1, opens the second.
    for (const char* key : {"post_end_week1_m3_amount0_1", "week1_end1", "post_end_week1_c1_necklace_1",
                            "post_end_week1_m3_part2_amount0_1", "post_end_week1_c5_amount2_1",
                            "post_end_week1_m1_amount0_1", "post_end_week1_m3_amount0_1",
                            "post_end_week1_c4_wedding_ring_1"})
        save().update_scenes(key);
    gallery& g = open();
    EXPECT_EQ(row_keys(g, 0), (std::vector<std::string>{"post_end_week1_m3_amount0_1", "post_end_week1_c1_necklace_1",
                                                        "post_end_week1_c5_amount2_1", "post_end_week1_m1_amount0_1"}));
    EXPECT_EQ(row_keys(g, 1), (std::vector<std::string>{"post_end_week1_c4_wedding_ring_1"}));
    EXPECT_TRUE(row_keys(g, 2).empty());
    EXPECT_FALSE(tree().current_scene()->get<Label>("Empty")->visible());
    EXPECT_EQ(tree().get_nodes_in_group("gallery_buttons").size(), 5u);
}

TEST_F(Gallery, AButtonReplaysItsSceneInTheSceneManager) {
    save().update_scenes("post_end_week1_c2_interest2_1");
    gallery& g = open();
    // The week is moved off 1 beforehand, so the later check proves that the replay sets it to the
    // week in the scene's key.
    globals().week = 3;
    auto* button = dynamic_cast<postscene_buttons*>(g.ROWS[0]->child(0));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->caption()->text().empty());
    button->pressed.emit();
    EXPECT_EQ(globals().current_scene, Value("post_end_week1_c2_interest2_1"));
    EXPECT_EQ(globals().week, 1);
    settle();
    EXPECT_EQ(screens, (std::vector<std::string>{"game/SceneManager"}));
}

TEST_F(Gallery, EveryCaptionStaysUnderItsOwnPicture) {
    // The longest full names are wider than a picture; a caption that ran on
    // past its button would print into its neighbour's.
    gallery probe;
    // The probe never enters the tree and just supplies the full list of post-end scenes. They are
    // all stored as seen before the real gallery opens, so the longest names are among the
    // captions measured below.
    for (const std::string& key : probe.post_scenes) save().update_scenes(key);
    gallery& g = open();
    int buttons = 0;
    for (Node* node : tree().get_nodes_in_group(postscene_buttons::GROUP)) {
        auto* button = dynamic_cast<postscene_buttons*>(node);
        ASSERT_NE(button, nullptr);
        ++buttons;
        const Label* caption = button->caption();
        SCOPED_TRACE(caption->text());
        EXPECT_FALSE(caption->text().empty());
        EXPECT_LE(caption->size().x, button->size().x);
        // The height the text needs must not exceed the height the caption has. Without this check
        // a wrapped name could keep to its width and still spill out below.
        EXPECT_LE(caption->minimum_size().y, caption->size().y);
        EXPECT_LE(caption->get_line_count(), 2);
    }
    EXPECT_EQ(buttons, static_cast<int>(g.post_scenes.size()));
}

TEST_F(Gallery, AReplayAndItsReturnLeaveEveryStoredSlotUntouched) {
    // A slot stored earlier, and no slot in use in this run.
    ASSERT_TRUE(save().__save_database("save2", Value::dict({{"progress", Value::dict()}, {"savetitle", "old"}})));
    // The stored slot is compared as text before and after the replay, so a changed field anywhere
    // in it would show.
    std::string before = AtomicFile::load_value(UserDir::file("save2.dat")).to_text();
    // The mode and the scene are set by hand, as a gallery button would leave them, and must be in
    // place before the scene manager opens. At the end of the scene the way then leads back to the
    // gallery.
    globals().gallery_mode = true;
    globals().current_scene = "post_end_week1_c1_necklace_1";
    SceneManager& sm = open_scene_manager();
    run(0.6);
    finish_scene(sm, "post_end_week1_c1_necklace_1_end");
    settle();
    EXPECT_EQ(screens, (std::vector<std::string>{"ui/gallery"}));
    EXPECT_EQ(AtomicFile::load_value(UserDir::file("save2.dat")).to_text(), before);
    // These slots did not exist beforehand, so a replay that saved its progress would betray
    // itself by creating one of them.
    for (const char* slot : {"save1.dat", "save3.dat", "save4.dat"})
        EXPECT_FALSE(std::filesystem::exists(UserDir::file(slot))) << slot;
}

// --- the intro screens ---

class Intros : public testing::SceneFlowTest {};

TEST_F(Intros, TheClientIntroShowsTheClientsPictureAndTheOfficeFollowsWhenItLeaves) {
    // A client intro picture of the test's own, with a short intro.
    SceneRegistry::instance().add("scenes/testclient_intro", [] {
        auto picture = std::make_unique<scene_script>("testclient_intro");
        picture->add<AnimationPlayer>("Anim")->add_animation("intro", 0.5);
        return picture;
    });
    // The picture is looked up by the active client's name followed by _intro, here
    // testclient_intro, so it has to be registered before the screen enters.
    globals().active_monster = "testclient";
    tree().change_scene_to(std::make_unique<IntroSceneManager>(), IntroSceneManager::SCENE_ID);
    tree().step(0);
    screens.clear();
    EXPECT_TRUE(tree().current_scene()->has_node("testclient_intro"));
    // The intro lasts 0.5 s. After 0.4 s the picture is still up and nothing has changed; the next
    // 0.2 s carry it past the end, and the office must follow within that time.
    run(0.4);
    EXPECT_TRUE(screens.empty());
    run(0.2);
    EXPECT_EQ(screens, (std::vector<std::string>{"game/Game"}));  // at once, no fade
}

TEST_F(Intros, AClientWithoutAnIntroPictureGoesStraightOnToTheOffice) {
    globals().active_monster = "nobody_at_all";
    tree().change_scene_to(std::make_unique<IntroSceneManager>(), IntroSceneManager::SCENE_ID);
    tree().step(0);
    tree().step(FRAME);
    // The list is not cleared in this test, because the office may already be on its way during
    // the first step. The last entry is checked instead of the whole list.
    EXPECT_EQ(screens.back(), "game/Game");
}

class Prologue : public testing::SceneFlowTest {
protected:
    MainIntro& open() {
        auto screen = std::make_unique<MainIntro>();
        MainIntro* raw = screen.get();
        tree().change_scene_to(std::move(screen), MainIntro::SCENE_ID);
        tree().step(0);
        screens.clear();
        return *raw;
    }
    static void press_next(SceneTree& tree) {
        // A single press of Return is sent, and the frame after it lets the screen act on it.
        InputEvent e = InputEvent::key_event(SDLK_RETURN, true);
        tree.dispatch_input(e);
        tree.step(1.0 / 60);
    }
};

TEST_F(Prologue, PlaysItsChainByOutcomesWithoutFadesAndLeavesTheLastPictureOnScreen) {
    MainIntro& intro = open();
    StoryManager* manager = intro.STORYPLAYER->STORYMANAGER;
    EXPECT_TRUE(manager->story_mode);
    EXPECT_EQ(manager->curr_key, "main_intro1");
    EXPECT_TRUE(intro.SCENE->has_node("main_intro1"));
    // The outcome is sent by hand, so no story text has to play. It names the next link in the
    // chain, which must take over before another frame is stepped.
    intro.STORYPLAYER->story_done.emit("main_intro2");
    // the next picture is there in the same frame: no fade
    EXPECT_EQ(manager->curr_key, "main_intro2");
    EXPECT_TRUE(intro.SCENE->has_node("main_intro2"));
    // The old picture leaves at the end of the frame, so the count of one holds after this step
    // and not before it.
    tree().step(0);
    EXPECT_EQ(intro.SCENE->child_count(), 1u);
    // The ending _INTRO_DONE closes the chain instead of naming another picture. main_intro2 stays
    // up behind the continue prompt, and the menu waits for a press.
    intro.STORYPLAYER->story_done.emit("main_intro2_INTRO_DONE");
    tree().step(0);
    EXPECT_TRUE(intro.done());
    EXPECT_TRUE(intro.SCENE->has_node("main_intro2"));
    EXPECT_TRUE(intro.CONTINUE->visible());
    EXPECT_TRUE(screens.empty());
    press_next(tree());
    settle();
    EXPECT_EQ(screens, (std::vector<std::string>{"game/Menu"}));
}

TEST_F(Prologue, TheShippedChainReachesItsEndByPlayingAndThenANextPressLeadsToTheMenu) {
    MainIntro& intro = open();
    std::vector<std::string> seen;
    // The signal is connected after open() has already started main_intro1, which is why the
    // expected list begins with main_intro2.
    intro.STORYPLAYER->story_start.connect([&](const std::string& key) { seen.push_back(key); });
    ContentManager* content = intro.STORYPLAYER->STORYMANAGER->CONTENT;
    // The loop plays as a reader would, taking the first choice when one is shown and pressing on
    // otherwise. The limit of 400 passes keeps a chain that never ends from hanging the test; the
    // ASSERT after the loop then reports it.
    for (int i = 0; i < 400 && !intro.done(); ++i) {
        content->parser()->force_content();
        auto choices = intro.STORYPLAYER->STORYMANAGER->HUD->choice_buttons();
        if (!choices.empty() && choices[0]->visible()) {
            choices[0]->pressed.emit();
            tree().step(FRAME);
            continue;
        }
        press_next(tree());
    }
    ASSERT_TRUE(intro.done());
    EXPECT_EQ(seen, (std::vector<std::string>{"main_intro2", "main_intro3", "main_intro4"}));
    EXPECT_TRUE(intro.SCENE->has_node("main_intro4"));
    EXPECT_TRUE(screens.empty());
    press_next(tree());
    settle();
    EXPECT_EQ(screens, (std::vector<std::string>{"game/Menu"}));
}

}  // namespace
}  // namespace qm
