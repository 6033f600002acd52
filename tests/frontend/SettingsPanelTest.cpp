#include <gtest/gtest.h>

#include "FrontEndGame.h"
#include "game/Menu.h"
#include "game/Settings.h"
#include "platform/audio/AudioServer.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/HSlider.h"

namespace qm {
namespace {

using testing::FrontEndGame;

class SettingsPanel : public FrontEndGame {
protected:
    Settings& open_settings() {
        menu_ = open(std::make_unique<Menu>(), Menu::SCENE_ID);
        run_for(0.3);
        return *menu_->settings();
    }
    void store_config(const Value& v) { ASSERT_TRUE(AtomicFile::store_value(file("config.dat"), v)); }

    Menu* menu_ = nullptr;
};

TEST_F(SettingsPanel, AFirstStartLeavesTheSlidersAndBusesWhereTheyStart) {
    Settings& s = open_settings();
    EXPECT_TRUE(globals().audio_data.empty());
    for (HSlider* slider : {s.master_slider(), s.bgm_slider(), s.sfx_slider()}) {
        EXPECT_EQ(slider->value(), 1.0);
        EXPECT_EQ(slider->min_value(), 0.0);
        EXPECT_EQ(slider->max_value(), 1.0);
        EXPECT_EQ(slider->step(), 0.05);
    }
    for (const char* bus : {"Master", "background", "effects"}) EXPECT_EQ(audio_->get_bus_volume_db(bus), 0.0);
    EXPECT_EQ(s.text_speed_slider()->value(), 3);
    EXPECT_TRUE(globals().audio_data.empty());  // nothing moved, nothing recorded
}

TEST_F(SettingsPanel, TheStoredTextSpeedPicksItsNotch) {
    struct Case {
        double stored;
        double notch;
    } cases[] = {{0.1, 1}, {0.08, 2}, {0.05, 3}, {0.03, 4}, {0.01, 5}, {0.3, 5}, {0.2, 5}};
    for (const Case& c : cases) {
        store_config(Value::dict({{"text_speed", c.stored}, {"full_screen", false}, {"audio_data", Value::dict()}}));
        restart();
        Settings& s = open_settings();
        EXPECT_EQ(s.text_speed_slider()->value(), c.notch) << c.stored;
    }
}

TEST_F(SettingsPanel, EveryNotchAppliesItsSpeedFromSlowToFast) {
    Settings& s = open_settings();
    const double expected[] = {0.1, 0.08, 0.05, 0.03, 0.01};
    for (int notch = 1; notch <= 5; ++notch) {
        s.show_settings(true);
        run_for(0.5);
        EXPECT_EQ(run_script("slide Settings/Panel/Volumes/TextSpeed/Slider " + std::to_string(notch) +
                             "\nclick **/Apply\nwait 0.5\n"),
                  "");
        EXPECT_EQ(globals().text_speed, expected[notch - 1]) << notch;
        EXPECT_EQ(AtomicFile::load_value(file("config.dat")).get("text_speed"), Value(expected[notch - 1]));
    }
    EXPECT_EQ(run_script("expect-text Settings/Panel/Volumes/TextSpeed/Slow Slow\n"
                         "expect-text Settings/Panel/Volumes/TextSpeed/Fast Fast\n"),
              "");
}

TEST_F(SettingsPanel, StoredVolumesReachTheBusesAndZeroSilences) {
    store_config(Value::dict({{"text_speed", 0.05},
                              {"full_screen", false},
                              {"audio_data", Value::dict({{"background", 0.5}, {"effects", 0.0}})}}));
    restart();
    Settings& s = open_settings();
    EXPECT_EQ(s.bgm_slider()->value(), 0.5);
    EXPECT_NEAR(audio_->get_bus_volume_db("background"), -6.0206, 1e-3);
    EXPECT_EQ(s.sfx_slider()->value(), 0.0);
    EXPECT_EQ(audio_->effective_gain(0, "effects"), 0.0);
    EXPECT_EQ(s.master_slider()->value(), 1.0);  // no entry: left where it was

    // A slider moved by the player is heard at once and kept for the run only.
    s.show_settings(true);
    run_for(0.5);
    std::string before = read_raw("config.dat");
    EXPECT_EQ(run_script("slide Settings/Panel/Volumes/Master/Slider 0\n"), "");
    EXPECT_EQ(audio_->effective_gain(0, "background"), 0.0);
    EXPECT_EQ(globals().audio_data.get("Master"), Value(0.0));
    EXPECT_EQ(read_raw("config.dat"), before);
}

TEST_F(SettingsPanel, DefaultThenCloseWritesNothingAndApplyWritesTheFile) {
    store_config(Value::dict({{"text_speed", 0.1},
                              {"full_screen", false},
                              {"audio_data", Value::dict({{"Master", 0.25}})}}));
    restart();
    Settings& s = open_settings();
    std::string before = read_raw("config.dat");
    EXPECT_EQ(run_script("click **/Launch\nwait 1\nclick MenuMain/Menu/Settings\nwait 0.5\n"
                         "click **/Default\nclick Settings/Panel/Buttons/Close\nwait 0.5\n"
                         "expect-hidden Settings\n"
                         "expect-value config.dat text_speed 0.1\n"),
              "");
    EXPECT_EQ(read_raw("config.dat"), before);
    EXPECT_EQ(globals().text_speed, 0.05);  // the defaults hold for the run
    EXPECT_EQ(s.master_slider()->value(), 1.0);
    EXPECT_EQ(audio_->get_bus_volume_db("Master"), 0.0);
    EXPECT_EQ(s.text_speed_slider()->value(), 3);

    EXPECT_EQ(run_script("click MenuMain/Menu/Settings\nwait 0.5\nclick **/Apply\nwait 0.5\n"
                         "expect-value config.dat text_speed 0.05\n"
                         "expect-value config.dat audio_data/Master 1.0\n"
                         "expect-value config.dat full_screen false\n"),
              "");
    EXPECT_FALSE(s.showing);
}

TEST_F(SettingsPanel, DefaultLeavesATickedFullScreenBoxForApply) {
    Settings& s = open_settings();
    s.show_settings(true);
    run_for(0.5);
    EXPECT_EQ(run_script("click Settings/Panel/FullScreen\nclick **/Default\nclick **/Apply\nwait 0.5\n"
                         "expect-value config.dat full_screen true\n"),
              "");
    EXPECT_TRUE(s.full_screen_box()->is_pressed());
    EXPECT_TRUE(globals().full_screen);
}

TEST_F(SettingsPanel, EscClosesTheSettingsAsCloseWould) {
    Settings& s = open_settings();
    menu_->_on_Settings_pressed();
    run_for(0.5);
    ASSERT_TRUE(s.is_visible_in_tree());
    InputEvent esc = InputEvent::key_event(SDLK_ESCAPE, true);
    tree().dispatch_input(esc);
    run_for(0.5);
    EXPECT_FALSE(s.showing);
    EXPECT_FALSE(s.is_visible_in_tree());
}

}  // namespace
}  // namespace qm
