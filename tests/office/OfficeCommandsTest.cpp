// The office's script commands: `choose` clicks exactly one button and says
// what is on screen otherwise; the advance commands press next until their
// goal and report the screen when they give up; the slot commands refuse
// what is not a slot.
#include <gtest/gtest.h>

#include <memory>

#include "app/OfficeScreens.h"
#include "app/ServiceScriptCommands.h"
#include "app/Services.h"
#include "globals/ServicesFixture.h"
#include "platform/app/App.h"
#include "platform/app/ScriptRunner.h"
#include "platform/controls/Button.h"
#include "platform/controls/Control.h"
#include "platform/files/OS.h"

namespace qm::testing {
namespace {

// Runs scripts against a real headless App whose tree holds the services and one bare screen.
// Buttons made by button() note their clicks in `pressed_`, and run_script() turns the outcome of
// a run into a string to compare.
class OfficeCommands : public ServicesTest {
protected:
    // The order matters: headless mode is set before the App is made, and init() comes before the
    // services because they are created in the App's own tree.
    void SetUp() override {
        ServicesTest::SetUp();
        OS::set_headless(true);
        AppOptions options;
        options.headless = true;
        app_ = std::make_unique<App>(options);
        ASSERT_TRUE(app_->init()) << app_->last_error();
        create_services(app_->tree());
        register_service_script_commands();
        register_office_screens();
        auto screen = std::make_unique<Control>("Screen");
        screen->set_rect({0, 0, 1920, 1080});
        app_->tree().change_scene_to(std::move(screen), "test/Screen");
        // The scene change is carried out by the flush, so current_scene() is read after it. The
        // id given above is the one the scripts and messages use for this screen.
        app_->tree().flush();
        screen_ = dynamic_cast<Control*>(app_->tree().current_scene());
    }
    void TearDown() override {
        // The App goes first, taking the screen and buttons with it, and the process-wide headless
        // flag is put back before the base fixture is torn down.
        app_.reset();
        OS::set_headless(false);
        ServicesTest::TearDown();
    }
    Button* button(const std::string& name, const std::string& text, Vec2 at) {
        auto* b = screen_->add<Button>(name, text);
        b->set_rect({at.x, at.y, 300, 60});
        // The name is captured by value because the handler outlives this call. Each click adds
        // the name and a space, so clicking A and then B leaves "A B ".
        b->pressed.connect([this, name] { pressed_ += name + " "; });
        return b;
    }
    // Returns an empty string for a run that finished without failing. Otherwise the result is the
    // load error, what the run printed to stderr, or a short fixed text. The default of 120 frames
    // is two simulated seconds, longer than the half-second limits the scripts use.
    std::string run_script(const std::string& text, int frames = 120) {
        ScriptRunner runner(*app_);
        std::string error;
        // Returns before the capture starts, so no capture is left open.
        if (!runner.load_text(text, "test.qms", &error)) return error;
        ::testing::internal::CaptureStderr();
        // The script acts first and the tree steps after it, so the effect of a command is worked
        // through before the next tick.
        for (int i = 0; i < frames && !runner.finished(); ++i) {
            runner.tick(1.0 / 60);
            app_->tree().step(1.0 / 60);
        }
        // The capture is closed before any of the returns below, since googletest allows one
        // stderr capture at a time.
        std::string printed = ::testing::internal::GetCapturedStderr();
        if (runner.failed()) return printed.empty() ? "failed" : printed;
        return runner.finished() ? "" : "did not finish";
    }

    std::unique_ptr<App> app_;
    Control* screen_ = nullptr;
    std::string pressed_;
};

TEST_F(OfficeCommands, ChooseClicksTheOneVisibleEnabledButtonWithThatText) {
    button("A", "Basic Info", {100, 100});
    button("B", "Income", {100, 200});
    // Shares its text with B. While it is hidden it does not count, so "choose Income" has a
    // single match.
    Button* hidden = button("C", "Income", {100, 300});
    hidden->hide();
    Button* off = button("D", "Expenses", {100, 400});
    off->set_disabled(true);
    EXPECT_EQ(run_script("choose Basic Info\nchoose Income\n"), "");
    EXPECT_EQ(pressed_, "A B ");

    struct Case {
        const char* script;
        const char* said;
    };
    // Disabled D does not match, and the list of buttons on offer names neither it nor hidden C.
    // Matching is case-sensitive, so "basic info" does not find "Basic Info".
    const std::vector<Case> cases = {
        {"choose Expenses\n", "no visible, enabled button shows \"Expenses\""},
        {"choose Skip Questions\n", "buttons: \"Basic Info\", \"Income\""},
        {"choose basic info\n", "no visible, enabled button"},
        {"choose\n", "usage: choose TEXT"},
    };
    for (const Case& c : cases) {
        std::string out = run_script(c.script);
        EXPECT_NE(out.find(c.said), std::string::npos) << c.script << " said " << out;
    }
    // With C shown, two buttons read "Income", and choose reports the tie instead of picking one.
    hidden->show();
    std::string twice = run_script("choose Income\n");
    EXPECT_NE(twice.find("2 visible, enabled buttons"), std::string::npos) << twice;
}

// A failed run asks the game to quit, so each test ends on its one failure.
TEST_F(OfficeCommands, AdvanceStopsAsSoonAsItsGoalIsThere) {
    auto* later = screen_->add<Control>("Later");
    // Both goals already hold when the script starts, as the screen is open and a new control is
    // visible, so neither command has to wait.
    EXPECT_EQ(run_script("advance-until-screen test/Screen 0.5\nadvance-until-visible Later 0.5\n"), "");
    later->hide();
    // The word in place of the seconds is refused as an argument before any waiting matters.
    std::string bad = run_script("advance-until-visible Later soon\n");
    EXPECT_NE(bad.find("SECONDS must be a positive number"), std::string::npos) << bad;
}

TEST_F(OfficeCommands, AdvanceGivesUpAfterItsTimeAndSaysWhatIsOnScreen) {
    button("A", "Menu", {100, 100});
    auto* later = screen_->add<Control>("Later");
    later->hide();
    // Half a second is about 30 of the 120 frames, so the command gives up by itself before
    // run_script stops counting.
    std::string out = run_script("advance-until-visible Later 0.5\n");
    EXPECT_NE(out.find("Later did not become visible within"), std::string::npos) << out;
    EXPECT_NE(out.find("on screen test/Screen"), std::string::npos) << out;
    EXPECT_NE(out.find("\"Menu\""), std::string::npos) << out;
}

TEST_F(OfficeCommands, AdvanceToAScreenThatNeverOpensGivesUp) {
    std::string out = run_script("advance-until-screen game/Nowhere 0.5\n");
    EXPECT_NE(out.find("the screen game/Nowhere did not open"), std::string::npos) << out;
}

TEST_F(OfficeCommands, SlotCommandsStartLoadAndChangeSlots) {
    // The slot is named without an ending, while the value commands take the file name save3.dat.
    // A new game starts with an empty progress dictionary.
    EXPECT_EQ(run_script("new-game save3\nexpect-value save3.dat progress {}\n"), "");
    EXPECT_EQ(save().save_name, "save3");
    // The value is written to the save file first and then loaded, so finding 5 in the services'
    // data shows that load-game read it from there.
    EXPECT_EQ(run_script("set-value save3.dat progress/goals 5\nload-game save3\n"
                         "expect-value save3.dat progress/goals 5\n"),
              "");
    EXPECT_EQ(save().data.get("progress").get("goals"), Value(5));
}

TEST_F(OfficeCommands, SlotCommandsRefuseWhatIsNotASlot) {
    // Each refusal is the run's first and only command.
    struct Case {
        const char* script;
        const char* said;
    };
    // The whole name must be a slot's name, so "../save1" is refused although it ends in one.
    // save2 is a proper slot, but nothing was saved in it, so those two commands fail for that
    // reason.
    const std::vector<Case> cases = {
        {"new-game save5\n", "the slots are save1 to save4"},
        {"new-game ../save1\n", "the slots are save1 to save4"},
        {"load-game config\n", "the slots are save1 to save4"},
        {"load-game save2\n", "holds no save"},
        {"set-value save2.dat progress 1\n", "holds no dictionary"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // A failed run leaves the App asked to quit, so each case gets a new one. The last SetUp
        // is matched by the TearDown googletest calls itself.
        TearDown();
        SetUp();
        std::string out = run_script(c.script);
        EXPECT_NE(out.find(c.said), std::string::npos) << out;
        // A refused command must leave the slot in use as it was after the set-up.
        EXPECT_EQ(save().save_name, "save1");
    }
}

}  // namespace
}  // namespace qm::testing
