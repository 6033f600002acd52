/*
 * Listens to self-voicing through a recording speech backend, so each test compares exact texts
 * instead of sound. The tests cover the wording of lines, notices, amounts and choices, the text
 * controls give for themselves, the V key with its stored setting, a settings file that cannot be
 * written, and the ducking of music. The fixture installs the recorder before the services start,
 * and key() sends input through the tree as a player's key would arrive.
 */
#include <gtest/gtest.h>

#include "services/Globals.h"
#include "services/Notification.h"
#include "services/SelfVoicing.h"
#include "platform/controls/Label.h"
#include "services/NotifUI.h"
#include "globals/ServicesFixture.h"
#include "platform/audio/AudioServer.h"
#include "platform/audio/Speech.h"
#include "platform/controls/Button.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/HSlider.h"
#include "platform/input/InputEvent.h"

namespace qm {
namespace {

class SelfVoicingTest : public testing::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        Speech::set_backend(std::make_unique<Speech::Recorder>());
        start();
    }
    std::vector<std::string>& spoken() { return Speech::recorder()->spoken; }
    void key(SDL_Keycode k) {
        // Both the press and the release are sent, so no key is left held down for the next call.
        for (bool down : {true, false}) {
            InputEvent e = InputEvent::key_event(k, down);
            tree().dispatch_input(e);
        }
    }
};

TEST_F(SelfVoicingTest, WhatIsSaidForLinesNoticesAndAmounts) {
    globals().access.self_voicing = true;
    struct Case {
        std::function<void()> say;
        const char* want;
    };
    // The peso sign is spoken as a word after the number, singular for 1 and plural for 0 or
    // 18,500, and colour and centring tags are dropped. A thought without a speaker is announced
    // as "Thought".
    const Case cases[] = {
        {[] { SelfVoicing::say_line("CLIENT", "I need ₱18,500 tonight.", false); }, "CLIENT: I need 18,500 pesos tonight."},
        {[] { SelfVoicing::say_line("YOU", "The chain is still warm.", true); }, "YOU, thinking: The chain is still warm."},
        {[] { SelfVoicing::say_line("", "The rain keeps on.", false); }, "The rain keeps on."},
        {[] { SelfVoicing::say_line("", "(Again.)", true); }, "Thought: (Again.)"},
        {[] { SelfVoicing::say_line("YOU", "[center]A [color=#00d502]₱1[/color] coin.", false); }, "YOU: A 1 peso coin."},
        {[] { SelfVoicing::say_notice("WELCOME", "Your budget is [color=#01d300]₱50,000[/color]."); },
         "WELCOME. Your budget is 50,000 pesos."},
        {[] { SelfVoicing::say_amount("₱0"); }, "Amount 0 pesos"},
        {[] { SelfVoicing::say_amount(""); }, "Amount empty"},
        {[] { SelfVoicing::say_choices({"Basic Info", "Skip Questions"}); },
         "2 choices: 1, Basic Info; 2, Skip Questions. Tab moves between them."},
        {[] { SelfVoicing::say_choices({"Ask about her mother"}); },
         "One choice: 1, Ask about her mother. Tab moves between them."},
    };
    for (const Case& c : cases) {
        // Clearing first makes the count below belong to this case alone.
        spoken().clear();
        c.say();
        // This must be an ASSERT, since back() on an empty list is undefined.
        ASSERT_EQ(spoken().size(), 1u) << c.want;
        EXPECT_EQ(spoken().back(), c.want);
    }
    // Nothing to say is no utterance; neither is anything while it is off.
    spoken().clear();
    // The voice is still on for these two calls, so their silence comes from the empty text; a
    // text made of tags alone counts as empty.
    SelfVoicing::say_line("YOU", "", false);
    SelfVoicing::say("[center][/center]");
    globals().access.self_voicing = false;
    SelfVoicing::say_line("CLIENT", "Hello?", false);
    SelfVoicing::say_amount("₱5");
    EXPECT_TRUE(spoken().empty());
}

TEST_F(SelfVoicingTest, ControlsReadTheirNameAndState) {
    Button plain("B", "Apply");
    Button icon("X", "X");
    // The accessible name takes the place of the visible text, which here is a bare "X".
    icon.set_accessible_name("Hide the Brisk tile");
    Button off("Load", "Load Game");
    off.set_disabled(true);
    CheckBox box("C", "Full screen");
    HSlider slider("S");
    slider.set_range(0, 1, 0.05);
    slider.set_value_no_signal(0.8);
    slider.set_accessible_name("Music");
    // The added half rounds to the nearest whole percent: 0.8 gives 80.5, cut to 80. Without it, a
    // product a hair under 80 would read as 79.
    slider.set_value_text([](double v) { return std::to_string(static_cast<int>(v * 100 + 0.5)) + "%"; });
    HSlider bare("Rate");
    bare.set_range(0, 10, 0.5);
    bare.set_value_no_signal(2.5);
    EXPECT_EQ(plain.accessible_text(), "Apply");
    EXPECT_EQ(icon.accessible_text(), "Hide the Brisk tile");
    EXPECT_EQ(off.accessible_text(), "Load Game, unavailable");
    EXPECT_EQ(box.accessible_text(), "Full screen, not checked");
    box.set_pressed(true);
    EXPECT_EQ(box.accessible_text(), "Full screen, checked");
    EXPECT_EQ(slider.accessible_text(), "Music, 80%");
    // With neither a name nor a value text, the slider reads its bare number.
    EXPECT_EQ(bare.accessible_text(), "2.5");
}

TEST_F(SelfVoicingTest, VSwitchesItOnAndOffStoresItAndSaysSo) {
    key(SDLK_v);
    EXPECT_TRUE(globals().access.self_voicing);
    // The file is read back after each press, which shows that the switch is saved and not merely
    // held in memory.
    EXPECT_EQ(stored("config.dat").get("self_voicing"), Value(true));
    key(SDLK_v);
    EXPECT_FALSE(globals().access.self_voicing);
    EXPECT_EQ(stored("config.dat").get("self_voicing"), Value(false));
    // The farewell is spoken even though the setting is off by the time the key has been handled.
    EXPECT_EQ(spoken(), (std::vector<std::string>{"Self-voicing on", "Self-voicing off"}));
    // B reads the totals only in the office.
    key(SDLK_v);
    spoken().clear();
    key(SDLK_b);
    EXPECT_TRUE(spoken().empty());
}

// A settings file that cannot be written is told to the player, and the
// settings still hold for the run.
using SettingsFile = SelfVoicingTest;
TEST_F(SettingsFile, ThatCannotBeWrittenIsToldToThePlayerAndTheSettingsHold) {
    // The file has to go before a folder can take its name. The folder is given a child so that it
    // is not empty, and an ordinary remove or rename cannot clear it out of the way.
    std::filesystem::remove(file("config.dat"));
    std::filesystem::create_directories(file("config.dat") / "in the way");
    globals().access.captions = true;
    globals().update_settings();
    ASSERT_NE(globals().NOTIFY, nullptr);
    // One notice, naming the file and why.
    EXPECT_EQ(globals().NOTIFY->panel()->title_label()->text(), "Not saved: config.dat");
    EXPECT_NE(globals().NOTIFY->panel()->content_label()->text().find("config.dat"), std::string::npos);
    // An empty queue means no second notice waits behind the one on the panel.
    EXPECT_TRUE(globals().NOTIFY->queue.empty());
    EXPECT_TRUE(globals().access.captions);
}

TEST_F(SelfVoicingTest, MusicDucksWhileTheVoiceSpeaksAndComesBackAfter) {
    AudioServer audio(true);
    globals().access.self_voicing = true;
    SelfVoicing::say("A line read aloud.");
    EXPECT_EQ(audio.music_duck_db(), SelfVoicing::DUCK_DB);
    // Effects are not ducked, so they serve as the measure: the two gains differ while the voice
    // speaks and match again afterwards.
    EXPECT_LT(audio.effective_gain(0, "background"), audio.effective_gain(0, "effects"));
    Speech::stop();
    // The duck is not lifted by stop() itself but when the voice is next polled, so the test lets
    // one poll interval pass.
    tree().step(SelfVoicing::DUCK_POLL_SECONDS);
    EXPECT_EQ(audio.music_duck_db(), 0);
    EXPECT_EQ(audio.effective_gain(0, "background"), audio.effective_gain(0, "effects"));
}

}  // namespace
}  // namespace qm
