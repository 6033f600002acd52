// The question asked before leaving: its answers by mouse and keyboard, and
// that it holds the keyboard and the pointer while it is up, also in a
// paused game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/LeaveConfirm.h"
#include "platform/controls/Button.h"
#include "platform/controls/Label.h"
#include "widgets/WidgetWorld.h"

namespace qm {
namespace {

using testing::WidgetWorld;

struct Asking {
    WidgetWorld world;
    LeaveConfirm* confirm = nullptr;
    std::vector<std::string> answers;

    Asking() {
        confirm = world.place(std::make_unique<LeaveConfirm>());
        confirm->leave.connect([this] { answers.push_back("leave"); });
        confirm->stay.connect([this] { answers.push_back("stay"); });
        world.step();
    }
    bool key(SDL_Keycode k, Uint16 mods = 0) {
        InputEvent down = InputEvent::key_event(k, true, mods);
        world.tree->dispatch_input(down);
        InputEvent up = InputEvent::key_event(k, false, mods);
        world.tree->dispatch_input(up);
        return down.handled;
    }
};

TEST(LeaveConfirm, AsksInOneLineAndAnswersByClick) {
    Asking a;
    EXPECT_FALSE(a.confirm->visible());
    a.confirm->ask("Leave now? This client will come back later.");
    a.world.step(0.4);
    EXPECT_EQ(a.confirm->question()->text(), "Leave now? This client will come back later.");
    EXPECT_EQ(a.confirm->leave_button()->text(), "Leave");
    EXPECT_EQ(a.confirm->stay_button()->text(), "Stay");
    a.world.click(a.confirm->stay_button());
    EXPECT_EQ(a.answers, std::vector<std::string>{"stay"});
    a.world.step(0.4);
    EXPECT_FALSE(a.confirm->visible());
    a.confirm->ask("Leave now?");
    a.world.step(0.4);
    a.world.click(a.confirm->leave_button());
    // A second press while it fades away answers nothing.
    a.confirm->leave_button()->pressed.emit();
    EXPECT_EQ(a.answers, (std::vector<std::string>{"stay", "leave"}));
}

TEST(LeaveConfirm, TheKeyboardAnswersAndNothingBehindHearsIt) {
    Asking a;
    // Even with the game paused behind it.
    a.world.tree->set_paused(true);
    a.confirm->ask("Leave now?");
    // Stay holds the focus: Enter keeps the player where they are.
    EXPECT_TRUE(a.confirm->stay_button()->has_focus());
    EXPECT_TRUE(a.key(SDLK_RETURN));
    EXPECT_EQ(a.answers, std::vector<std::string>{"stay"});
    a.confirm->ask("Leave now?");
    // Tab moves to Leave; Space presses it.
    EXPECT_TRUE(a.key(SDLK_TAB));
    EXPECT_TRUE(a.confirm->leave_button()->has_focus());
    EXPECT_TRUE(a.key(SDLK_SPACE));
    EXPECT_EQ(a.answers, (std::vector<std::string>{"stay", "leave"}));
    a.confirm->ask("Leave now?");
    EXPECT_TRUE(a.key(SDLK_LEFT));
    // Esc is Stay, wherever the focus is; other keys stop at the question.
    EXPECT_TRUE(a.key(SDLK_l));
    EXPECT_TRUE(a.key(SDLK_ESCAPE));
    EXPECT_EQ(a.answers, (std::vector<std::string>{"stay", "leave", "stay"}));
    // The window's own keys pass, and nothing is heard once it is closed.
    a.confirm->ask("Leave now?");
    EXPECT_FALSE(a.key(SDLK_F11));
    a.confirm->close();
    EXPECT_FALSE(a.key(SDLK_ESCAPE));
    EXPECT_EQ(a.answers.size(), 3u);
}

}  // namespace
}  // namespace qm
