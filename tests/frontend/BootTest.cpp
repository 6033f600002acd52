/*
 * Follows the start of the game from the logo to the first real screen. Intro copies its build
 * settings into Globals, shows the logo with its jingle and goes on by itself or on "next";
 * Disclaimer reveals its notice and waits for Continue. A screen change is observed in two ways:
 * the counter in Boot sees the fade begin, and Globals holds the scene that was asked for. The
 * tests call count_changes after opening the screen, so they count only what that screen causes.
 */
#include <gtest/gtest.h>

#include "FrontEndGame.h"
#include "diagnostics/Debug.h"
#include "services/GlobalFade.h"
#include "intro/Disclaimer.h"
#include "intro/Intro.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/controls/Button.h"
#include "platform/controls/RichTextLabel.h"
#include "platform/controls/TextEdit.h"
#include "platform/input/InputMap.h"
#include "platform/scene/AnimationPlayer.h"

namespace qm {
namespace {

using testing::FrontEndGame;

// Base for both screens' tests. It adds a counter for fades and a way to press "next" through the
// real key binding.
class Boot : public FrontEndGame {
protected:
    // Counts the faded changes of screen asked for from now on.
    void count_changes() {
        // The start of "outro" stands for one change of screen. The connection belongs to the ANIM
        // of the current run, so count_changes has to be called again after a restart.
        globals().ANIM->animation_started.connect([this](const std::string& name) {
            if (name == "outro") ++changes_;
        });
    }
    void press_next() {
        // Sends the first key bound to "next" and then returns, since going through every binding
        // would press several times. The event is a copy, so clearing its handled flag leaves the
        // input map as it was. Without a bound key nothing is sent.
        for (InputEvent ev : InputMap::instance().events_for("next")) {
            if (ev.kind != InputEvent::Kind::Key) continue;
            ev.handled = false;
            tree().dispatch_input(ev);
            return;
        }
    }
    // to_text puts quotes round a string, which is why the expected values carry them. The first
    // test uses as_string and compares without quotes.
    std::string next_scene() const { return Globals::get()->next_scene.to_text(); }

    // A restart of the game doesn't reset this, because it belongs to the test and not to the run.
    int changes_ = 0;
};

// SFW alone decides where the logo leads. The prototype flag is tried both ways to show that it
// has no say at this point.
TEST_F(Boot, GoesOnToTheDisclaimerOrInASafeBuildToTheMenu) {
    struct Case {
        bool sfw, prototype;
        const char* next;
    } cases[] = {
        {false, false, "intro/Disclaimer"},
        {false, true, "intro/Disclaimer"},
        {true, false, "game/Menu"},
        {true, true, "game/Menu"},
    };
    for (const Case& c : cases) {
        restart();
        Intro::BuildSettings s;
        s.SFW = c.sfw;
        s.prototype = c.prototype;
        Intro* intro = open(std::make_unique<Intro>(s), Intro::SCENE_ID);
        EXPECT_FALSE(intro->skipped);
        count_changes();
        // No key is pressed, so the logo has to run out by itself. The extra 0.1 seconds are about
        // six frames, enough for the end of the animation to be noticed.
        run_for(Intro::LOGO_SECONDS + 0.1);
        EXPECT_TRUE(intro->skipped);
        EXPECT_EQ(changes_, 1);
        EXPECT_EQ(Globals::get()->next_scene.as_string(), c.next) << "SFW " << c.sfw << " prototype " << c.prototype;
        // Cleared by hand, or the next case would start at 1 and its check for a single change
        // would fail.
        changes_ = 0;
    }
}

// The settings differ from the defaults except for developer, so a field that isn't copied shows
// up. Before Intro opens, Globals holds a version of its own, which the settings then replace.
TEST_F(Boot, CopiesTheBuildSettingsIntoGlobals) {
    EXPECT_EQ(globals().version, "v0.2.50d");
    Intro::BuildSettings s;
    s.version_code = "v9.9.9z";
    s.prototype = true;
    s.prototype_character = "monster2";
    s.SFW = true;
    s.PUBLIC = true;
    open(std::make_unique<Intro>(s), Intro::SCENE_ID);
    EXPECT_EQ(globals().version, "v9.9.9z");
    EXPECT_TRUE(globals().prototype);
    EXPECT_EQ(globals().prototype_chararacter, Value("monster2"));
    EXPECT_TRUE(globals().SFW);
    EXPECT_TRUE(globals().PUBLIC);
    EXPECT_FALSE(globals().developer_version);

    // An empty client leaves the one Globals holds.
    restart();
    // Only the character is protected by being empty. The version is still overwritten, here with
    // the default v0.1.25a.
    globals().prototype_chararacter = "customer4";
    open(std::make_unique<Intro>(Intro::BuildSettings{}), Intro::SCENE_ID);
    EXPECT_EQ(globals().prototype_chararacter, Value("customer4"));
    EXPECT_EQ(globals().version, "v0.1.25a");
}

// Pins the values a plain build starts with, so a developer or prototype switch left on fails
// here.
TEST_F(Boot, TheShippedBuildTakesTheDefaultSettings) {
    Intro::BuildSettings built = Intro::from_build();
    EXPECT_EQ(built.version_code, "v0.1.25a");
    EXPECT_FALSE(built.prototype);
    EXPECT_TRUE(built.prototype_character.empty());
    EXPECT_FALSE(built.developer);
    EXPECT_EQ(built.game_speed, 1.0);
    EXPECT_FALSE(built.SFW);
    EXPECT_FALSE(built.PUBLIC);
}

// game_speed is 3.0 in both runs, so the developer flag alone decides whether it reaches the
// tree's time scale.
TEST_F(Boot, BannersAndTheTimeScaleOnlyInDeveloperMode) {
    for (bool developer : {false, true}) {
        restart();
        Intro::BuildSettings s;
        s.developer = developer;
        s.game_speed = 3.0;
        ::testing::internal::CaptureStdout();
        // Intro prints its banner while it opens, so only this call is captured.
        open(std::make_unique<Intro>(s), Intro::SCENE_ID);
        std::string printed = ::testing::internal::GetCapturedStdout();
        std::string overlay = Debug::get()->message_box()->text();
        if (developer) {
            // The printed text is compared whole, while the overlay is only searched, since its
            // box may hold other lines too.
            EXPECT_EQ(printed, "\n==============\n==============\nDEVELOPER MODE\n==============\n==============\n\n");
            EXPECT_NE(overlay.find("================\n DEVELOPER MODE\n================"), std::string::npos)
                << overlay;
            EXPECT_EQ(tree().time_scale(), 3.0);
            EXPECT_TRUE(globals().developer_version);
        } else {
            EXPECT_EQ(printed.find("DEVELOPER MODE"), std::string::npos) << printed;
            EXPECT_EQ(overlay.find("DEVELOPER MODE"), std::string::npos) << overlay;
            EXPECT_EQ(tree().time_scale(), 1.0);
        }
        tree().set_time_scale(1.0);
    }
}

// The skip and the end of the animation both ask for the next screen. The skipped flag has to let
// just one of them through, or the fade would start twice.
TEST_F(Boot, NextSkipsTheLogoStopsTheJingleAndChangesTheScreenOnce) {
    Intro* intro = open(std::make_unique<Intro>(Intro::BuildSettings{}), Intro::SCENE_ID);
    count_changes();
    run_for(0.5);
    // Makes sure that the logo and the jingle are still running after half a second; otherwise the
    // skip would prove nothing.
    ASSERT_TRUE(intro->anim()->is_playing());
    ASSERT_TRUE(intro->jingle()->is_playing());
    // The jump to the end ends the animation, which is a second cause to go on.
    press_next();
    EXPECT_FALSE(intro->anim()->is_playing());
    // The animation is moved to its end and not just stopped, so the picture stands in its final
    // state while the screen fades.
    EXPECT_DOUBLE_EQ(intro->anim()->current_position(), intro->anim()->current_length());
    EXPECT_FALSE(intro->jingle()->is_playing());
    EXPECT_TRUE(intro->skipped);
    EXPECT_EQ(changes_, 1);
    // Presses once it has gone on change nothing.
    press_next();
    // Called directly as well, since the guard has to hold for any caller and not only for the
    // key. The 0.2 seconds give a late second change time to show.
    intro->start_load(false);
    run_for(0.2);
    EXPECT_EQ(changes_, 1);
    EXPECT_EQ(next_scene(), "\"intro/Disclaimer\"");
}

// Adds nothing to Boot; it gives the disclaimer tests a suite name of their own.
class DisclaimerScreen : public Boot {};

// Continue has two stages. While the text is being revealed a click plays the sound and leaves the
// reveal running; once the whole text is shown it changes the screen. "next" only ends the reveal
// and never leaves the screen.
TEST_F(DisclaimerScreen, ContinueDuringTheRevealOnlyPlaysItsSound) {
    Disclaimer* d = open(std::make_unique<Disclaimer>(), Disclaimer::SCENE_ID);
    count_changes();
    run_for(0.5);
    // The count lies between nothing and the full text, which proves that the clicks below fall
    // into the reveal.
    int shown = d->notification()->visible_characters();
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, d->notification()->get_total_character_count());

    // It looks disabled while it only clicks, and live once it leads on.
    EXPECT_EQ(d->continue_button()->look(), Disclaimer::waiting_look());
    EXPECT_NE(Disclaimer::waiting_look(), Disclaimer::live_look());
    // An empty result means that the script found the button and ran to its end, so the button
    // takes clicks even while it looks disabled.
    EXPECT_EQ(run_script("click Continue\n", 1), "");
    EXPECT_TRUE(d->get<AudioPlayer>("Sfx")->is_playing());
    EXPECT_EQ(changes_, 0);
    EXPECT_TRUE(d->anim()->is_playing());

    // "next" shows the whole text at once; a second one does nothing.
    press_next();
    EXPECT_FALSE(d->anim()->is_playing());
    EXPECT_EQ(d->continue_button()->look(), Disclaimer::live_look());
    EXPECT_EQ(d->notification()->visible_characters(), d->notification()->get_total_character_count());
    press_next();
    EXPECT_EQ(changes_, 0);
    EXPECT_EQ(run_script("click **/Continue\n", 1), "");
    EXPECT_EQ(changes_, 1);
    EXPECT_EQ(next_scene(), "\"game/Menu\"");
}

TEST_F(DisclaimerScreen, TheWholeNoticeFitsAboveContinue) {
    Disclaimer* d = open(std::make_unique<Disclaimer>(), Disclaimer::SCENE_ID);
    RichTextLabel* text = d->notification();
    // Lifts the limit on shown characters, so the height measured is that of the whole notice and
    // not of the part revealed so far.
    text->set_visible_characters(-1);
    Rect2 box = text->global_rect();
    EXPECT_LE(text->get_content_height(), box.size.y);
    EXPECT_LT(box.position.y + text->get_content_height(), d->continue_button()->global_rect().position.y);
}

// The prototype flag, which made no difference to the logo, counts here: Continue leads to
// game/Game and not to the menu.
TEST_F(DisclaimerScreen, StartsHiddenAndLeadsAPrototypeToTheOffice) {
    globals().prototype = true;
    Disclaimer* d = open(std::make_unique<Disclaimer>(), Disclaimer::SCENE_ID);
    // Opening the screen already runs one frame, in which a first character may appear, so 1 is
    // allowed as well as 0.
    EXPECT_LE(d->notification()->visible_characters(), 1);
    count_changes();
    run_for(Disclaimer::REVEAL_SECONDS + 0.1);
    EXPECT_EQ(changes_, 0);  // the reveal alone goes nowhere
    EXPECT_EQ(d->continue_button()->look(), Disclaimer::live_look());
    d->_on_Continue_pressed();
    EXPECT_EQ(changes_, 1);
    EXPECT_EQ(next_scene(), "\"game/Game\"");
}

}  // namespace
}  // namespace qm
