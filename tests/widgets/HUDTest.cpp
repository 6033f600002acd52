/*
 * Drives the money display, its floating indicators and the notice panel inside a scene tree, and
 * checks texts, totals and signals as time is stepped by hand. Display puts a HUD into a world
 * with services, so the totals it animates are the ones in that world's Globals; NoticeCase adds
 * the HUD's own notice and a record of its confirmations. A money test sets the totals first, then
 * starts an animation, then steps. Nothing moves between steps, so a check made right after a call
 * sees the starting state. The panel test compares rectangles instead of values.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "WidgetWorld.h"
#include "services/Globals.h"
#include "game/GameCalendar.h"
#include "game/HUD.h"
#include "game/Notice.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/controls/Button.h"
#include "platform/controls/Label.h"
#include "platform/controls/RichTextLabel.h"
#include "platform/draw/Renderer.h"
#include "platform/scene/AnimationPlayer.h"
#include "platform/scene/Timer.h"
#include "platform/scene/Tween.h"
#include "ui/Indicator.h"

namespace qm {
namespace {

using testing::WidgetWorld;

struct Display {
    // The services are required: g() dereferences Globals::get() without a check.
    WidgetWorld world{true};
    HUD* hud = nullptr;
    int done = 0;

    Display() {
        hud = world.place(std::make_unique<HUD>());
        // Counts landings, not animations: several that overlap are expected to add one together.
        hud->tween_done.connect([this] { ++done; });
        world.step();
    }
    Globals& g() const { return *Globals::get(); }
    std::string budget_text() const { return hud->get<Label>("Info/Amount")->text(); }
    std::string loans_text() const { return hud->get<Label>("Info2/Amount")->text(); }
    // Lists the texts in child order. Children of another type fail the cast, and indicators
    // queued for deletion are left out because they can still be among the children.
    std::vector<std::string> indicators(const std::string& gains) const {
        std::vector<std::string> out;
        for (const auto& c : hud->get_node(gains)->children())
            if (auto* i = dynamic_cast<Indicator*>(c.get()); i && !i->is_queued_for_deletion())
                out.push_back(i->amount()->text());
        return out;
    }
};

TEST(OfficeDisplay, LabelsFollowTotalsChangedElsewhereInTheNextFrame) {
    Display d;
    d.g().budget = 0;
    d.g().loans = 1923529;
    // Exactly one frame, since step() loops while t is below 1/60 less a tiny margin. A display
    // that needed a second frame to follow would fail here.
    d.world.step(1.0 / 60);
    EXPECT_EQ(d.budget_text(), "₱0");
    EXPECT_EQ(d.loans_text(), "₱1,923,529");
}

TEST(OfficeDisplay, PaidOutLoanMovesBothTotalsLinearlyAndReportsOnce) {
    Display d;
    d.g().budget = 50000;
    d.g().loans = 1000;
    d.hud->lose_money(30000);
    EXPECT_EQ(d.indicators("Info/Gains"), std::vector<std::string>{"-₱30,000"});
    EXPECT_EQ(d.indicators("Info2/Gains"), std::vector<std::string>{"+₱30,000"});
    EXPECT_TRUE(d.hud->gain()->is_playing());
    d.world.step(0.75);
    // Half-way in time is half-way in value, in whole pesos.
    EXPECT_NEAR(static_cast<double>(d.g().budget), 35000, 400);
    // The loans rise by the same 30,000 that leaves the budget, so half-way is 1,000 + 15,000. A
    // run of 1.5 s has 90 frames of about 333 each, so a tolerance of 400 forgives one frame but
    // not two.
    EXPECT_NEAR(static_cast<double>(d.g().loans), 16000, 400);
    EXPECT_EQ(d.done, 0);
    // Now at 1.55 s, just past the end, where the totals must be exact and no longer merely near.
    d.world.step(0.8);
    EXPECT_EQ(d.g().budget, 20000);
    EXPECT_EQ(d.g().loans, 31000);
    EXPECT_EQ(d.budget_text(), "₱20,000");
    EXPECT_EQ(d.loans_text(), "₱31,000");
    EXPECT_EQ(d.done, 1);
    d.world.step(1.0);
    EXPECT_EQ(d.done, 1);
    // The indicators have gone by themselves.
    EXPECT_TRUE(d.indicators("Info/Gains").empty());
    EXPECT_TRUE(d.indicators("Info2/Gains").empty());
}

TEST(OfficeDisplay, MoneyChangesShowIndicatorsAndSoundAsAsked) {
    // add picks the direction and change decides whether an indicator appears. The sound follows
    // add alone: the second row plays it with no indicator, the third shows one in silence.
    struct Case {
        bool add, change;
        std::int64_t after;
        std::vector<std::string> shown;
        bool sound;
    };
    const Case cases[] = {
        {true, true, 150000, {"+₱50,000"}, true},
        {true, false, 150000, {}, true},
        {false, true, 50000, {"-₱50,000"}, false},
        {false, false, 50000, {}, false},
    };
    for (const Case& c : cases) {
        // A new display for every row, so that done, the sound and the indicators start from
        // nothing.
        Display d;
        d.g().budget = 100000;
        d.hud->money_tween(50000, c.add, c.change);
        EXPECT_EQ(d.indicators("Info/Gains"), c.shown) << c.add << c.change;
        EXPECT_TRUE(d.indicators("Info2/Gains").empty());
        EXPECT_EQ(d.hud->gain()->is_playing(), c.sound) << c.add << c.change;
        d.world.step(1.6);
        EXPECT_EQ(d.g().budget, c.after);
        EXPECT_EQ(d.done, 1);
    }
}

TEST(OfficeDisplay, AnimationsStartedAtDifferentTimesReportOnceWhenTheLastLands) {
    Display d;
    d.g().budget = 0;
    d.hud->money_tween(1000);
    d.world.step(1.0);
    d.hud->loan_tween(500, false);
    // At 1.6 s the budget has landed, but the loan animation begun at 1.0 s is still running, so
    // the signal has to wait for it.
    d.world.step(0.6);
    EXPECT_EQ(d.done, 0);
    d.world.step(1.0);
    EXPECT_EQ(d.done, 1);
    EXPECT_EQ(d.g().budget, 1000);
}

TEST(OfficeDisplay, InitBudgetCountsBothTotalsUpFromZero) {
    Display d;
    d.g().budget = 50000;
    d.g().loans = 1923529;
    // The totals set above are the targets, so they have to be read before the count restarts from
    // zero.
    d.hud->init_budget();
    d.world.step(1.0 / 60);
    // One frame of 90 adds about 555 to the budget and 21,373 to the loans. Both bounds lie a
    // little above that, so a total that had jumped to its target would fail.
    EXPECT_LT(d.g().budget, 1000);
    EXPECT_LT(d.g().loans, 30000);
    d.world.step(1.5);
    EXPECT_EQ(d.g().budget, 50000);
    EXPECT_EQ(d.g().loans, 1923529);
    EXPECT_EQ(d.done, 1);
}

TEST(OfficeDisplay, IndicatorRemovesItselfWhateverItsAnimation) {
    // The last name belongs to no known animation, so removal must not depend on one being played.
    for (const char* anim : {"up-down", "down-up", "no-such"}) {
        WidgetWorld world;
        auto* indicator = world.place(std::make_unique<Indicator>());
        indicator->start("+₱5", anim);
        EXPECT_EQ(indicator->amount()->text(), "+₱5");
        world.step(Indicator::LENGTH + 0.1);
        // The indicator was the only thing placed under the office, so no children means it is
        // gone.
        EXPECT_EQ(world.office->child_count(), 0u) << anim;
    }
}

struct NoticeCase {
    Display d;
    Notice* notice = nullptr;
    // Keeps the code sent with each confirmation, so that both their number and their values can
    // be checked.
    std::vector<Value> confirmed;
    NoticeCase() {
        notice = d.hud->notice();
        notice->confirmed.connect([this](const Value& code) { confirmed.push_back(code); });
    }
};

TEST(OfficeNotice, WelcomeShowsTheNewBudgetInGreenWhereThePlaceholderStood) {
    NoticeCase n;
    // The amount in the text comes from new_budget, not from the budget that the totals show.
    n.d.g().new_budget = 50000;
    n.notice->show_notice(n.notice->notice_ref.at("game_intro1_end"), Value("game_intro1_end"), Value("Welcome"));
    const std::string& text = n.notice->notification()->text();
    // The words on both sides of the amount pin its place in the sentence, which a search for the
    // number alone would not.
    EXPECT_NE(text.find("Your budget for tonight is [color=#01d300]₱50,000[/color]. Use"), std::string::npos) << text;
    EXPECT_EQ(text.find("%%BUDGET%%"), std::string::npos);
    EXPECT_EQ(n.notice->title()->text(), "Welcome");
    EXPECT_TRUE(n.notice->showing);
    EXPECT_EQ(n.notice->notice_code, Value("game_intro1_end"));
}

TEST(OfficeNotice, ContentWithoutPlaceholderIsShownUnchangedAndTheTitleStays) {
    NoticeCase n;
    n.notice->show_notice("Plain [b]words[/b]", Value(), Value("First"));
    n.notice->get<BaseButton>("Confirm")->pressed.emit();
    // Code and title are left out this time, and an omitted title must leave the earlier one
    // standing.
    n.notice->show_notice("Plain [b]words[/b]");
    EXPECT_EQ(n.notice->notification()->text(), "Plain [b]words[/b]");
    EXPECT_EQ(n.notice->title()->text(), "First");
}

TEST(OfficeNotice, PausesEverythingButItselfUntilConfirmedOnce) {
    NoticeCase n;
    auto* timer = n.d.world.place(std::make_unique<Timer>("IdleTimer", 0.5, true));
    int timeouts = 0;
    timer->timeout.connect([&] { ++timeouts; });
    timer->start();
    n.d.g().budget = 0;
    // The timer and the money animation are both under way before the notice opens, so the pause
    // has to stop two different kinds of movement.
    n.d.hud->money_tween(1000);
    n.notice->show_notice("Hold on", Value());
    EXPECT_TRUE(n.d.world.tree->paused());
    // Longer than the 0.5 s timer and the 1.5 s animation, so either would have finished if the
    // pause had missed it.
    n.d.world.step(2.0);
    EXPECT_EQ(timeouts, 0);
    EXPECT_EQ(n.d.g().budget, 0);
    // The notice's own animation ran to its end while the rest stood still.
    EXPECT_TRUE(n.notice->visible());
    EXPECT_FALSE(n.notice->anim()->is_playing());
    EXPECT_EQ(n.notice->modulate().a, 1.0);

    // A click that goes through hit-testing, so it also shows that the button still takes the
    // pointer in a paused tree.
    n.d.world.click(n.notice->get<Control>("Confirm"));
    EXPECT_FALSE(n.d.world.tree->paused());
    EXPECT_FALSE(n.notice->showing);
    ASSERT_EQ(n.confirmed.size(), 1u);
    EXPECT_TRUE(n.confirmed[0].is_null());
    // A second press while it fades away is not a second confirmation.
    n.notice->get<BaseButton>("Confirm")->pressed.emit();
    EXPECT_EQ(n.confirmed.size(), 1u);
    // Neither had advanced during the pause, so the animation needs its full 1.5 s from here.
    n.d.world.step(1.6);
    EXPECT_EQ(timeouts, 1);
    EXPECT_EQ(n.d.g().budget, 1000);
    EXPECT_FALSE(n.notice->visible());
}

// The money totals are drawn above everything in the office; a panel opened
// under them would lose its top edge (and the notice its title plate).
TEST(OfficePanels, OpenPanelsKeepClearOfTheMoneyTotalsAndInsideTheCanvas) {
    NoticeCase n;
    auto* calendar = n.d.world.place(std::make_unique<GameCalendar>());
    n.d.world.step();
    n.notice->show_notice(n.notice->notice_ref.at("game_intro1_end"), Value("game_intro1_end"), Value("Welcome"));
    calendar->show_calendar(true);
    n.d.world.step(1.0);
    double totals_bottom = 0;
    // Y grows downwards, so the largest bottom edge among the panels and their shadows is the line
    // to stay below.
    for (const char* part : {"Info/Panel", "Info/Shadow", "Info2/Panel", "Info2/Shadow"})
        totals_bottom = std::max(totals_bottom, n.d.hud->get<Control>(part)->global_rect().end().y);
    EXPECT_LE(totals_bottom, HUD::TOTALS_BOTTOM);
    for (Control* top : {n.notice->get<Control>("NOTIFICATION/Plate"), n.notice->get<Control>("Panel/Box"),
                         calendar->get<Control>("Panel/Box"), calendar->get<Control>("MonthPrev")}) {
        SCOPED_TRACE(top->name());
        // Strictly below: a panel that only touches the totals fails too.
        EXPECT_GT(top->global_rect().position.y, totals_bottom);
    }
    for (Control* bottom : {n.notice->get<Control>("Panel/Shadow"), calendar->get<Control>("Panel/Shadow")})
        EXPECT_LE(bottom->global_rect().end().y, Renderer::CANVAS_HEIGHT);
}

}  // namespace
}  // namespace qm
