/*
 * Checks the panels on which the player settles a loan: the number pad for the amount, the slider
 * for the interest and the list of choice buttons. The LoanPad fixture builds the pad with its
 * surroundings and records each confirmed amount, so tests can compare what was typed, what is
 * shown and what is reported. Many tests emit the pressed signal directly, which needs no panel on
 * screen; those about real clicks or keys open the pad and step the world first. The slider and
 * list tests build their own world and place a single panel in it.
 */
#include <gtest/gtest.h>

#include "WidgetWorld.h"
#include "game/Choices.h"
#include "game/Interest.h"
#include "game/Loan.h"
#include "platform/controls/BoxContainer.h"
#include "platform/controls/ColorRect.h"
#include "platform/controls/HSlider.h"
#include "platform/controls/Label.h"
#include "ui/ChoiceButton.h"

namespace qm {
namespace {

using testing::WidgetWorld;

// The office's stand-in holds the pad inside Response, beside its blocker,
// as the office places it.
struct LoanPad {
    WidgetWorld world;
    ColorRect* blocker = nullptr;
    Loan* loan = nullptr;
    std::vector<std::int64_t> confirmed;

    // The blocker starts hidden so that a test can see show_loan bring it up. The handler captures
    // this, so a LoanPad has to stay where it was built and must not be copied or moved.
    LoanPad() {
        blocker = world.place(std::make_unique<ColorRect>("blocker"));
        blocker->hide();
        auto* response = world.place(std::make_unique<Control>("Response"));
        loan = world.place(std::make_unique<Loan>(), response);
        loan->confirmed.connect([this](std::int64_t a) { confirmed.push_back(a); });
        world.step();
    }
    // A failed ASSERT returns from press alone; the calling test runs on with the key left out.
    void press(const std::string& key) {
        auto* button = loan->get<BaseButton>("Numpad/" + key);
        ASSERT_NE(button, nullptr) << key;
        button->pressed.emit();
    }
    // Keys by what they show: digits, C (clear) and < (erase).
    void type(const std::string& keys) {
        for (char c : keys) {
            if (c == 'C') press("Key10");
            else if (c == '<') press("Key12");
            else if (c == '0') press("Key11");
            else press("Key" + std::string(1, c));
        }
    }
    std::string shown() const { return loan->amount_label()->text(); }
};

TEST(LoanPad, StartsClosedShowingZero) {
    LoanPad pad;
    EXPECT_FALSE(pad.loan->visible());
    EXPECT_FALSE(pad.loan->showing);
    EXPECT_FALSE(pad.loan->loan_mode);
    EXPECT_EQ(pad.shown(), "₱0");
}

TEST(LoanPad, TypedKeysShowTheAmountWithCommasAndNoLeadingZero) {
    struct Case {
        const char* keys;
        const char* shown;
        std::int64_t confirmed;
    };
    // Tracing 1234567<8: the erase leaves 123456, then the 8 makes 1234568. Without the erase the
    // 8 would be the eighth digit and be ignored, as in the row above. Erasing at zero leaves
    // zero.
    const Case cases[] = {
        {"", "₱0", 0},
        {"005", "₱5", 5},
        {"12000", "₱12,000", 12000},
        {"9999999", "₱9,999,999", 9999999},
        // Past seven digits nothing changes; erasing makes room again.
        {"12345678", "₱1,234,567", 1234567},
        {"1234567<8", "₱1,234,568", 1234568},
        {"<", "₱0", 0},
        {"<<5", "₱5", 5},
        {"5<", "₱0", 0},
        {"45C", "₱0", 0},
        {"45C7", "₱7", 7},
        {"1000000", "₱1,000,000", 1000000},
    };
    for (const Case& c : cases) {
        LoanPad pad;
        pad.loan->show_loan(true);
        pad.type(c.keys);
        EXPECT_EQ(pad.shown(), c.shown) << "keys " << c.keys;
        pad.loan->get<BaseButton>("ConfirmLoan")->pressed.emit();
        // Confirming reports exactly once, even for an amount of 0.
        ASSERT_EQ(pad.confirmed.size(), 1u) << "keys " << c.keys;
        EXPECT_EQ(pad.confirmed[0], c.confirmed) << "keys " << c.keys;
    }
}

TEST(LoanPad, OpeningShowsTheBlockerAndConfirmingClosesThePadButNotTheBlocker) {
    LoanPad pad;
    pad.loan->show_loan(true);
    EXPECT_TRUE(pad.blocker->visible());
    EXPECT_TRUE(pad.loan->visible());
    EXPECT_TRUE(pad.loan->showing);
    EXPECT_TRUE(pad.loan->loan_mode);
    pad.type("3");
    pad.loan->get<BaseButton>("ConfirmLoan")->pressed.emit();
    EXPECT_FALSE(pad.loan->visible());
    EXPECT_FALSE(pad.loan->showing);
    EXPECT_FALSE(pad.loan->loan_mode);
    // The pad closes itself on confirming but leaves the blocker up, so whoever handles the amount
    // has to hide it.
    EXPECT_TRUE(pad.blocker->visible());
    EXPECT_EQ(pad.confirmed, std::vector<std::int64_t>{3});
}

TEST(LoanPad, ReopeningAfterARefusedAmountStartsAgainFromZero) {
    LoanPad pad;
    pad.loan->show_loan(true);
    pad.type("250000");
    pad.loan->get<BaseButton>("ConfirmLoan")->pressed.emit();
    pad.loan->show_loan(true);
    EXPECT_EQ(pad.loan->active_string, "0");
    EXPECT_EQ(pad.shown(), "₱0");
    // If the old digits were still held, this key would give ₱2,500,007 instead of ₱7.
    pad.type("7");
    EXPECT_EQ(pad.shown(), "₱7");
}

TEST(LoanPad, KeysWorkThroughRealClicksAndAreAnnounced) {
    LoanPad pad;
    std::vector<std::string> keys;
    pad.loan->key_pressed.connect([&](const std::string& k) { keys.push_back(k); });
    pad.loan->show_loan(true);
    // Gives the pad time to open, so that the clicks below land on its keys.
    pad.world.step(0.5);
    pad.world.click(pad.loan->get<Control>("Numpad/Key4"));
    pad.world.click(pad.loan->get<Control>("Numpad/Key11"));
    EXPECT_EQ(pad.shown(), "₱40");
    // The signal carries the key's node name, not its digit: the 0 key is announced as Key11.
    EXPECT_EQ(keys, (std::vector<std::string>{"Key4", "Key11"}));
    pad.world.click(pad.loan->get<Control>("ConfirmLoan"));
    EXPECT_EQ(pad.confirmed, std::vector<std::int64_t>{40});
}

TEST(LoanPad, TheOpenPadTakesTheKeyboard) {
    LoanPad pad;
    std::vector<std::string> keys;
    pad.loan->key_pressed.connect([&](const std::string& k) { keys.push_back(k); });
    // Sends a press and a release, as a real key would, and returns whether the pad took the
    // press.
    auto key = [&](SDL_Keycode k, Uint16 mods = 0) {
        InputEvent down = InputEvent::key_event(k, true, mods);
        pad.world.tree->dispatch_input(down);
        InputEvent up = InputEvent::key_event(k, false, mods);
        pad.world.tree->dispatch_input(up);
        return down.handled;
    };
    // A closed pad hears nothing.
    EXPECT_FALSE(key(SDLK_5));
    pad.loan->show_loan(true);
    pad.world.step(0.5);
    // The digit row and the keypad alike; Backspace erases.
    for (SDL_Keycode k : {SDLK_1, SDLK_KP_2, SDLK_0, SDLK_KP_0, SDLK_9, SDLK_BACKSPACE, SDLK_KP_0}) EXPECT_TRUE(key(k));
    EXPECT_EQ(pad.shown(), "₱12,000");
    EXPECT_EQ(keys, (std::vector<std::string>{"Key1", "Key2", "Key11", "Key11", "Key9", "Key12", "Key11"}));
    // Shortcuts are not digits: Ctrl+1 and Alt+Enter (full screen) pass by.
    EXPECT_FALSE(key(SDLK_1, KMOD_LCTRL));
    EXPECT_FALSE(key(SDLK_RETURN, KMOD_LALT));
    EXPECT_TRUE(pad.confirmed.empty());
    EXPECT_TRUE(key(SDLK_KP_ENTER));
    // Still 12000, which shows that Ctrl+1 added no digit; the empty list above shows that
    // Alt+Enter did not confirm.
    EXPECT_EQ(pad.confirmed, std::vector<std::int64_t>{12000});
    EXPECT_FALSE(pad.loan->showing);
}

TEST(LoanPad, ARefusalIsToldInWordsForAMoment) {
    LoanPad pad;
    pad.loan->show_loan(true);
    auto* title = pad.loan->get<Label>("Title");
    EXPECT_FALSE(pad.loan->refusal_label()->visible());
    pad.loan->refuse("Not enough in tonight's budget: ₱43,889");
    EXPECT_TRUE(pad.loan->refusal_label()->is_visible_in_tree());
    EXPECT_EQ(pad.loan->refusal_label()->text(), "Not enough in tonight's budget: ₱43,889");
    // The refusal takes the title's place, so just one of the two is visible at a time.
    EXPECT_FALSE(title->visible());
    // Stops half a second short of the limit; the next step of one second ends half a second past
    // it.
    pad.world.step(Loan::REFUSAL_SECONDS - 0.5);
    EXPECT_TRUE(pad.loan->refusal_label()->visible());
    pad.world.step(1);
    EXPECT_FALSE(pad.loan->refusal_label()->visible());
    EXPECT_TRUE(title->visible());
}

TEST(InterestSlider, AmountFollowsTheSliderWithAPercentSign) {
    WidgetWorld world;
    auto* panel = world.place(std::make_unique<Interest>());
    world.step();
    EXPECT_FALSE(panel->visible());
    EXPECT_EQ(panel->amount_label()->text(), Interest::rate_text(Interest::START_RATE));
    EXPECT_EQ(panel->amount_label()->text(), "5%");
    // The slider holds its value between 0 and 20, so 99 reads as 20% and -3 as 0%.
    const std::pair<double, const char*> cases[] = {{0, "0%"}, {12, "12%"}, {20, "20%"}, {99, "20%"}, {-3, "0%"}};
    for (auto [value, text] : cases) {
        panel->slider()->set_value(value);
        EXPECT_EQ(panel->amount_label()->text(), text) << value;
    }
    // Whole rates show no decimals, but a fraction is kept.
    EXPECT_EQ(Interest::rate_text(2.5), "2.5%");
}

TEST(InterestSlider, ConfirmReportsTheValueAndLeavesThePanelOpen) {
    WidgetWorld world;
    auto* panel = world.place(std::make_unique<Interest>());
    world.step();
    std::vector<double> confirmed;
    panel->confirmed.connect([&](double v) { confirmed.push_back(v); });
    panel->show_slider(true);
    panel->slider()->set_value(7);
    panel->get<BaseButton>("ConfirmInterest")->pressed.emit();
    EXPECT_EQ(confirmed, std::vector<double>{7});
    // Unlike the loan pad, this panel stays open after confirming until show_slider(false) is
    // called.
    EXPECT_TRUE(panel->visible());
    panel->show_slider(false);
    EXPECT_FALSE(panel->visible());
}

TEST(ChoiceList, ButtonsStandInTheOrderMadeAndReportThemselves) {
    WidgetWorld world;
    auto* list = world.place(std::make_unique<Choices>());
    world.step();
    std::vector<std::string> picked;
    // Stands for the object that the handlers belong to. It has to outlive the presses below,
    // since a handler is not called once its receiver is gone.
    Node receiver("receiver");
    auto handler = [&](ChoiceButton* b) { picked.push_back(b->key); };
    list->make_button("Job", "customer1_questions_job", &receiver, handler);
    list->make_button("Family", "customer1_questions_family", &receiver, handler);
    auto buttons = list->buttons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->text(), "Job");
    EXPECT_EQ(buttons[1]->text(), "Family");
    EXPECT_EQ(buttons[0]->parent(), list->vbox());
    // They fade in one after the other and end fully shown.
    world.step(0.15);
    EXPECT_GT(buttons[0]->modulate().a, buttons[1]->modulate().a);
    world.step(0.5);
    EXPECT_EQ(buttons[0]->modulate(), Color::white());
    EXPECT_EQ(buttons[1]->modulate(), Color::white());
    // Pressed in reverse order, so that the list proves each button passes its own key and not its
    // position.
    buttons[1]->pressed.emit();
    buttons[0]->pressed.emit();
    EXPECT_EQ(picked, (std::vector<std::string>{"customer1_questions_family", "customer1_questions_job"}));
}

TEST(ChoiceList, TheButtonsStandOnAPanelAsTallAsTheyAre) {
    WidgetWorld world;
    auto* list = world.place(std::make_unique<Choices>());
    world.step();
    EXPECT_FALSE(list->backing()->visible());
    // No button is pressed in this test, so receiver and handler can be null.
    list->make_button("Job", "job", nullptr, nullptr);
    // Height with one button, kept to show that the panel grows as more are added.
    const double one = list->backing()->size().y;
    list->make_button("Family", "family", nullptr, nullptr);
    list->make_button("Why the money", "why", nullptr, nullptr);
    world.step(0.6);
    EXPECT_TRUE(list->backing()->visible());
    EXPECT_EQ(list->backing()->modulate(), Color::white());
    EXPECT_GT(list->backing()->size().y, one);
    // Every button lies inside the panel, and the panel is opaque.
    Rect2 panel = list->backing()->global_rect();
    for (ChoiceButton* b : list->buttons()) {
        Rect2 r = b->global_rect();
        EXPECT_GE(r.position.y, panel.position.y);
        EXPECT_LE(r.end().y, panel.end().y + 0.5);
        EXPECT_GE(r.position.x, panel.position.x);
        EXPECT_LE(r.end().x, panel.end().x);
    }
    EXPECT_GE(list->backing()->style().background.a, 0.85);
    list->clear_buttons();
    world.step();
    EXPECT_FALSE(list->backing()->visible());
}

TEST(LoanPad, ConfirmStandsApartFromTheLastRowOfKeys) {
    LoanPad pad;
    // Finds the bottom edge of the lowest key; y grows downwards, so the largest end wins. At
    // least 24 must lie between it and the confirm button, and as much between that button and the
    // pad's lower edge.
    double lowest_key = 0;
    for (int i = 1; i <= 12; ++i)
        lowest_key = std::max(lowest_key, pad.loan->get<Control>("Numpad/Key" + std::to_string(i))->global_rect().end().y);
    Rect2 confirm = pad.loan->get<Control>("ConfirmLoan")->global_rect();
    EXPECT_GE(confirm.position.y - lowest_key, 24);
    EXPECT_LE(confirm.end().y, pad.loan->global_rect().end().y - 24);
}

TEST(ChoiceList, ClearingRemovesOnlyTheButtonsMadeBeforeItAtTheEndOfTheFrame) {
    WidgetWorld world;
    auto* list = world.place(std::make_unique<Choices>());
    world.step();
    list->make_button("Old", "old", nullptr, nullptr);
    // Removal waits for the end of the frame, but the button is already marked as going. One made
    // after this call in the same frame must survive it.
    list->clear_buttons();
    list->make_button("New", "new", nullptr, nullptr);
    // Still standing until the frame ends, but no longer counted.
    EXPECT_EQ(list->vbox()->child_count(), 2u);
    world.step();
    auto buttons = list->buttons();
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0]->key, "new");
    EXPECT_EQ(list->vbox()->child_count(), 1u);
}

TEST(ChoiceList, AHandlerWhoseReceiverIsGoneIsNotCalled) {
    WidgetWorld world;
    auto* list = world.place(std::make_unique<Choices>());
    int calls = 0;
    {
        // Destroyed at the end of this block while the button lives on, so the press below meets a
        // handler whose receiver no longer exists.
        Node receiver("receiver");
        list->make_button("Job", "job", &receiver, [&](ChoiceButton*) { ++calls; });
    }
    list->buttons()[0]->pressed.emit();
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace qm
