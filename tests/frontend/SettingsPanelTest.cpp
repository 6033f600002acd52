/*
 * Drives the settings panel inside a real Menu and follows a setting through its stops: the
 * control, the running value in globals or on an audio bus, and config.dat. Moving a volume slider
 * or pressing Default changes the run at once, but the file changes only with Apply. Tests that
 * begin from stored settings write config.dat first, restart so that it is read, and then open the
 * menu. The last test measures the layout of both pages instead, at the text sizes the game
 * offers.
 */
#include <gtest/gtest.h>

#include "FrontEndGame.h"
#include "game/Menu.h"
#include "game/Settings.h"
#include "platform/audio/AudioServer.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ColorRect.h"
#include "platform/controls/HSlider.h"
#include "platform/controls/Label.h"
#include "platform/draw/FontCache.h"
#include "platform/draw/Renderer.h"

#include <functional>

namespace qm {
namespace {

using testing::FrontEndGame;

class SettingsPanel : public FrontEndGame {
protected:
    // Opens a new Menu and lets it run 0.3 s before handing out its settings. After another call
    // menu_ points to a different Menu, so take the returned reference anew and drop the old one.
    Settings& open_settings() {
        menu_ = open(std::make_unique<Menu>(), Menu::SCENE_ID);
        run_for(0.3);
        return *menu_->settings();
    }
    // Call restart() afterwards for the game to pick up the stored values. A failed ASSERT_TRUE
    // leaves only this helper: the failure is recorded, but the calling test runs on.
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
    // A slider at 1.0 means an unchanged signal, which is 0 dB.
    for (const char* bus : {"Master", "background", "effects"}) EXPECT_EQ(audio_->get_bus_volume_db(bus), 0.0);
    // Notch 3 stands for a text speed of 0.05, the default.
    EXPECT_EQ(s.text_speed_slider()->value(), 3);
    EXPECT_TRUE(globals().audio_data.empty());  // nothing moved, nothing recorded
}

TEST_F(SettingsPanel, TheStoredTextSpeedPicksItsNotch) {
    // The first five speeds have a notch of their own. 0.3 and 0.2 match none of them and fall to
    // notch 5.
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
    // Smaller numbers are faster. Notches count from 1 and the array from 0, so notch 2 is checked
    // against expected[1], 0.08.
    const double expected[] = {0.1, 0.08, 0.05, 0.03, 0.01};
    for (int notch = 1; notch <= 5; ++notch) {
        // Apply closes the panel, so it has to be shown again for the next notch.
        s.show_settings(true);
        run_for(0.5);
        EXPECT_EQ(run_script("slide Settings/Panel/Volumes/TextSpeed/Slider " + std::to_string(notch) +
                             "\nclick **/Apply\nwait 0.5\n"),
                  "");
        EXPECT_EQ(globals().text_speed, expected[notch - 1]) << notch;
        // The speed must reach the file as well as the running game, and as exactly the same
        // number.
        EXPECT_EQ(AtomicFile::load_value(file("config.dat")).get("text_speed"), Value(expected[notch - 1]));
    }
    EXPECT_EQ(run_script("expect-text Settings/Panel/Volumes/TextSpeed/Slow Slow\n"
                         "expect-text Settings/Panel/Volumes/TextSpeed/Fast Fast\n"),
              "");
}

TEST_F(SettingsPanel, StoredVolumesReachTheBusesAndZeroSilences) {
    // Master is left out on purpose, to show that a missing entry keeps its slider at 1.0 while
    // the stored ones move.
    store_config(Value::dict({{"text_speed", 0.05},
                              {"full_screen", false},
                              {"audio_data", Value::dict({{"background", 0.5}, {"effects", 0.0}})}}));
    restart();
    Settings& s = open_settings();
    EXPECT_EQ(s.bgm_slider()->value(), 0.5);
    // Half volume is 20 · log10(0.5), about -6.0206 dB, hence the small tolerance.
    EXPECT_NEAR(audio_->get_bus_volume_db("background"), -6.0206, 1e-3);
    EXPECT_EQ(s.sfx_slider()->value(), 0.0);
    // Zero volume has no finite decibel value, so silence is checked through the gain that
    // results.
    EXPECT_EQ(audio_->effective_gain(0, "effects"), 0.0);
    EXPECT_EQ(s.master_slider()->value(), 1.0);  // no entry: left where it was

    // A slider moved by the player is heard at once and kept for the run only.
    s.show_settings(true);
    run_for(0.5);
    // The raw bytes are kept to prove later that moving the slider did not touch the file.
    std::string before = read_raw("config.dat");
    EXPECT_EQ(run_script("slide Settings/Panel/Volumes/Master/Slider 0\n"), "");
    // The background slider still stands at 0.5. Its bus falls silent because Master's gain
    // applies to it too.
    EXPECT_EQ(audio_->effective_gain(0, "background"), 0.0);
    EXPECT_EQ(globals().audio_data.get("Master"), Value(0.0));
    EXPECT_EQ(read_raw("config.dat"), before);
}

TEST_F(SettingsPanel, DefaultThenCloseWritesNothingAndApplyWritesTheFile) {
    // Both stored values differ from the defaults, 0.1 against 0.05 and 0.25 against 1.0, so that
    // Default has something visible to change.
    store_config(Value::dict({{"text_speed", 0.1},
                              {"full_screen", false},
                              {"audio_data", Value::dict({{"Master", 0.25}})}}));
    restart();
    Settings& s = open_settings();
    std::string before = read_raw("config.dat");
    // This goes in through the menu's own buttons instead of show_settings, so Launch comes first
    // and the waits let the screens settle before the next click.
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

    // Close did not bring the stored values back, so Apply now writes what Default left behind:
    // speed 0.05 and Master 1.0.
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
    // The tick is made before Default and must survive it. Were the box cleared, Apply would write
    // false.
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
    // The flag and the real visibility are checked separately, since closing takes time: the panel
    // gets 0.5 s before it must be gone from view.
    EXPECT_FALSE(s.showing);
    EXPECT_FALSE(s.is_visible_in_tree());
}

TEST_F(SettingsPanel, TheAccessPageAppliesEveryAidAndDefaultTurnsThemOff) {
    Settings& s = open_settings();
    s.show_settings(true);
    run_for(0.5);
    // The script starts on the general page and must see the pages swap. self_voicing is the one
    // aid in the list that is not clicked, so its false shows that Apply does not simply turn
    // everything on. The wait multiplier is shown as 2.5× and the opacity as 40%, but both are
    // stored as plain numbers.
    EXPECT_EQ(run_script("expect-hidden Settings/Panel/Access\n"
                         "click Settings/Panel/Tabs/Access\n"
                         "expect-hidden Settings/Panel/Volumes\n"
                         "expect-hidden Settings/Panel/FullScreen\n"
                         "click Settings/Panel/Access/ReadingFont\n"
                         "click Settings/Panel/Access/ReduceMotion\n"
                         "click Settings/Panel/Access/Captions\n"
                         "slide Settings/Panel/Access/LineSpacing/Slider 150\n"
                         "slide Settings/Panel/Access/AutoWait/Slider 2.5\n"
                         "slide Settings/Panel/Access/BoxOpacity/Slider 40\n"
                         "expect-text Settings/Panel/Access/AutoWait/Value 2.5×\n"
                         "expect-text Settings/Panel/Access/BoxOpacity/Value 40%\n"
                         "click **/Apply\nwait 0.5\n"
                         "expect-value config.dat reading_font true\n"
                         "expect-value config.dat reduce_motion true\n"
                         "expect-value config.dat captions true\n"
                         "expect-value config.dat self_voicing false\n"
                         "expect-value config.dat line_spacing 150\n"
                         "expect-value config.dat auto_wait 2.5\n"
                         "expect-value config.dat box_opacity 40\n"),
              "");
    // The reading face is a static switch in FontCache, outside the panel, so it is asked directly
    // whether Apply reached it.
    EXPECT_TRUE(FontCache::reading_face());
    // Starts from the default values and changes only what the script touched. The comparison
    // therefore also catches an aid that changed without being asked to.
    Globals::Access want;
    want.reading_font = want.reduce_motion = want.captions = true;
    want.line_spacing = 150;
    want.auto_wait = 2.5;
    want.box_opacity = 40;
    EXPECT_EQ(globals().access, want);

    // The panel is reopened because Apply closed it. Default alone is not enough here; a second
    // Apply has to carry the reset to the file.
    s.show_settings(true);
    run_for(0.5);
    EXPECT_EQ(run_script("click **/Default\nclick **/Apply\nwait 0.5\n"
                         "expect-value config.dat reading_font false\n"
                         "expect-value config.dat box_opacity 100\n"),
              "");
    EXPECT_FALSE(FontCache::reading_face());
    EXPECT_FALSE(s.reading_font_box()->is_pressed());
    EXPECT_EQ(s.box_opacity_slider()->value(), 100);
}

// Every text of both pages stays inside the panel, and the panel on the
// screen, at each text size: "150%" once ran over the panel's right edge.
TEST_F(SettingsPanel, BothPagesFitInsideThePanelAtEveryTextSize) {
    for (std::int64_t size : Globals::TEXT_SIZES) {
        // Set before the menu is opened, so that the panel is built with this text size.
        globals().text_size = size;
        Settings& s = open_settings();
        s.show_settings(true);
        run_for(0.5);
        const Rect2 panel = s.panel()->global_rect();
        EXPECT_GE(panel.position.x, 0) << size;
        EXPECT_GE(panel.position.y, 0) << size;
        EXPECT_LE(panel.end().x, Renderer::CANVAS_WIDTH) << size;
        EXPECT_LE(panel.end().y, Renderer::CANVAS_HEIGHT) << size;
        for (const char* page : {"General", "Access"}) {
            s.show_page(page);
            std::vector<Control*> shown;
            // Collects the labels, buttons and sliders in view. A hidden control ends the descent,
            // which keeps the other page out of the list; a node that is no Control is passed
            // through to its children.
            std::function<void(Node*)> walk = [&](Node* n) {
                auto* c = dynamic_cast<Control*>(n);
                if (c && !c->visible()) return;
                if (c && (dynamic_cast<Label*>(c) || dynamic_cast<BaseButton*>(c) || dynamic_cast<HSlider*>(c)))
                    shown.push_back(c);
                for (const auto& child : n->children()) walk(child.get());
            };
            walk(s.panel());
            // Without this an empty list would let the loops below succeed without checking
            // anything.
            ASSERT_GT(shown.size(), 10u);
            for (Control* c : shown) {
                Rect2 r = c->global_rect();
                // A label's text, not only its box, must fit.
                double width = r.size.x;
                // Text can be wider than its box. A label 100 wide whose text measures 130 is held
                // to 130.
                if (auto* l = dynamic_cast<Label*>(c))
                    width = std::max(width, FontCache::text_width(l->text(), l->font_size(), l->font()));
                EXPECT_GE(r.position.x, panel.position.x) << size << " " << page << " " << c->get_path();
                EXPECT_LE(r.position.x + width, panel.end().x) << size << " " << page << " " << c->get_path();
                EXPECT_LE(r.end().y, panel.end().y) << size << " " << page << " " << c->get_path();
            }
            // Nothing of the page runs into the buttons below it.
            double buttons_top = panel.end().y;
            // If no child is called Buttons, the limit stays at the panel's lower edge.
            for (const auto& child : s.panel()->children())
                if (child->name() == "Buttons") buttons_top = dynamic_cast<Control*>(child.get())->global_rect().position.y;
            for (Control* c : shown) {
                std::string path = c->get_path();
                // The buttons themselves lie below the limit and would fail the check meant for
                // the page above them.
                if (path.find("/Buttons/") != std::string::npos) continue;
                EXPECT_LE(c->global_rect().end().y, buttons_top) << size << " " << page << " " << path;
            }
        }
        // Larger text, larger panel.
        if (size == 150) {
            EXPECT_GT(panel.size.x, 1300) << "the panel did not grow with the text";
        }
    }
}

}  // namespace
}  // namespace qm
