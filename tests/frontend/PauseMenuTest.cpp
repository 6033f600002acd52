#include <gtest/gtest.h>

#include "FrontEndGame.h"
#include "game/PauseMenu.h"
#include "platform/controls/Button.h"
#include "platform/controls/Label.h"

namespace qm {
namespace {

using testing::FrontEndGame;

// A screen that holds the pause menu, as the office does, and says what
// leaving it would cost.
class PauseMenuLeaving : public FrontEndGame {
protected:
    void SetUp() override {
        FrontEndGame::SetUp();
        auto screen = std::make_unique<Control>("Screen");
        pause_ = screen->add<PauseMenu>();
        pause_->leave_warning = [this] { return warning_; };
        open(std::move(screen), "game/Game");
    }

    PauseMenu* pause_ = nullptr;
    std::string warning_;
};

TEST_F(PauseMenuLeaving, MainMenuDuringAnEncounterAsksFirstInTheOfficesWords) {
    warning_ = "Leave now? This client will come back later.";
    pause_->open();
    EXPECT_TRUE(tree().paused());
    pause_->_on_MainMenu_pressed();
    ASSERT_TRUE(pause_->asking());
    EXPECT_EQ(pause_->leave_message()->text(), warning_);
    EXPECT_TRUE(globals().next_scene.is_null());
    // Stay: back on the menu, the game still held.
    pause_->_on_Stay_pressed();
    EXPECT_FALSE(pause_->asking());
    EXPECT_TRUE(pause_->showing);
    EXPECT_TRUE(tree().paused());
    // Leave: the main menu, the game held until the screen is gone.
    pause_->_on_MainMenu_pressed();
    pause_->_on_Leave_pressed();
    EXPECT_EQ(globals().next_scene, Value("game/Menu"));
    EXPECT_TRUE(tree().paused());
    tree().change_scene_to(std::make_unique<Control>(), "game/Menu");
    run_for(0.1);
    EXPECT_FALSE(tree().paused()) << "the next screen runs";
}

TEST_F(PauseMenuLeaving, QuitAsksTooAndLeavingThatCostsNothingGoesAtOnce) {
    warning_ = "Leave now? The loan stands; this client will not come back.";
    pause_->open();
    pause_->_on_Quit_pressed();
    EXPECT_EQ(pause_->leave_message()->text(), warning_);
    EXPECT_FALSE(tree().quit_requested());
    // Esc answers Stay.
    InputEvent esc = InputEvent::key_event(SDLK_ESCAPE, true);
    tree().dispatch_input(esc);
    EXPECT_FALSE(pause_->asking());
    EXPECT_TRUE(pause_->showing);
    pause_->_on_Quit_pressed();
    pause_->_on_Leave_pressed();
    EXPECT_TRUE(tree().quit_requested());

    warning_.clear();
    pause_->close();
    EXPECT_FALSE(tree().paused());
    pause_->open();
    pause_->_on_MainMenu_pressed();
    EXPECT_FALSE(pause_->asking());
    EXPECT_EQ(globals().next_scene, Value("game/Menu"));
}

TEST_F(PauseMenuLeaving, ThePauseMenuNeverUnpausesWhatItDidNotPause) {
    // The office's notice holds the game: the menu does not open over it,
    // and so never lets the game run under the notice.
    tree().set_paused(true);
    pause_->open();
    pause_->close();
    EXPECT_TRUE(tree().paused());
}

}  // namespace
}  // namespace qm
