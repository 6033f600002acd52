/*
 * Defines two self-contained screens and registers a factory for each under its scene id. The
 * first wires a few controls to one another through signals, so that a click, a tick or a slider
 * move has a visible effect. The second lays out a fixed grid of controls and keeps a line of text
 * changing on a timer. The classes are private to this source, so the registry is the way to reach
 * them.
 */
#include "debug/PlatformDemo.h"

#include <memory>
#include <string>

#include "platform/controls/BoxContainer.h"
#include "platform/controls/Button.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ColorRect.h"
#include "platform/controls/HSlider.h"
#include "platform/controls/Label.h"
#include "platform/files/Resources.h"
#include "platform/scene/SceneRegistry.h"
#include "platform/controls/RichTextLabel.h"
#include "platform/draw/Sprite.h"
#include "platform/scene/Timer.h"

namespace qm {

namespace {

constexpr Color NIGHT{0.06, 0.07, 0.11};
constexpr Color SWATCH_OFF{0.55, 0.12, 0.12};
constexpr Color SWATCH_ON{0.10, 0.62, 0.30};

// The demo: a title with the peso sign, a button that turns the swatch from
// red to green and counts its clicks, a check box, a slider with its value,
// rich text and a picture.
class PlatformDemo : public Control {
public:
    PlatformDemo() : Control("PlatformDemo") {
        set_rect({0, 0, 1920, 1080});
        add<ColorRect>("Background", NIGHT)->set_rect({0, 0, 1920, 1080});

        auto* title = add<Label>("Title", "Casa Carmen Lending · ₱12,000");
        title->set_font_size(56);
        title->set_rect({120, 80, 1680, 80});

        auto* column = add<VBoxContainer>("Column");
        column->set_rect({120, 220, 700, 600});
        column->set_separation(24);
        auto* button = column->add<Button>("Button", "Click me");
        auto* check = column->add<CheckBox>("Check", "Remember me");
        auto* slider = column->add<HSlider>("Slider");
        // The slider runs from 0 to 100 in steps of 5, and the label below starts at "0" to match
        // its lower end.
        slider->set_range(0, 100, 5);
        slider->set_custom_minimum_size({600, 40});
        auto* value = column->add<Label>("SliderValue", "0");
        auto* rich = column->add<RichTextLabel>("Rich");
        rich->set_custom_minimum_size({700, 120});
        rich->set_text("[color=#e3b35c]Interest[/color] is due on the [color=#00d502]ninth[/color].");

        auto* swatch = add<ColorRect>("Swatch", SWATCH_OFF);
        swatch->set_rect({1000, 220, 400, 300});
        auto* lantern = add<Sprite>("Lantern", "debug/lantern.svg");
        lantern->set_picture_size({160, 220});
        lantern->set_position({1600, 370});

        // The lambda keeps plain pointers to the swatch and the button, which are nodes of this
        // same screen. The swatch stays green after the first click; later clicks change only the
        // count.
        button->pressed.connect(this, [this, swatch, button] {
            ++clicks_;
            swatch->set_color(SWATCH_ON);
            button->set_text("Clicked " + std::to_string(clicks_));
        });
        check->toggled.connect(this, [check](bool on) { check->set_text(on ? "Remembered" : "Remember me"); });
        // The cast drops the decimals that to_string would print for a double: 35.0 shows as "35",
        // not "35.000000".
        slider->value_changed.connect(this, [value](double v) { value->set_text(std::to_string(static_cast<int>(v))); });
    }

private:
    int clicks_ = 0;
};

// The benchmark screen: a grid of labelled buttons and pictures over a
// background, and one line of text that types itself out and starts again.
class PlatformBench : public Control {
public:
    PlatformBench() : Control("PlatformBench") {
        set_rect({0, 0, 1920, 1080});
        add<ColorRect>("Background", NIGHT)->set_rect({0, 0, 1920, 1080});
        for (int i = 0; i < 40; ++i) {
            // Eight columns make five rows of the forty buttons. Button 13 gets column 5 and row
            // 1, which puts it at x 60 + 5 * 230 = 1210 and y 60 + 90 = 150.
            int col = i % 8, row = i / 8;
            // Node names count from 0 and captions from 1, so Button0 reads "Client 1".
            auto* b = add<Button>("Button" + std::to_string(i), "Client " + std::to_string(i + 1));
            b->set_rect({60.0 + col * 230, 60.0 + row * 90, 210, 70});
        }
        for (int i = 0; i < 8; ++i) {
            auto* s = add<Sprite>("Picture" + std::to_string(i), "debug/lantern.svg");
            s->set_picture_size({80, 110});
            s->set_position({120.0 + i * 230, 600});
        }
        auto* amount = add<Label>("Amount", "₱1,923,529");
        amount->set_font_size(48);
        amount->set_rect({60, 700, 800, 60});
        line_ = add<RichTextLabel>("Typing");
        line_->set_rect({60, 800, 1800, 200});
        line_->set_font_size(36);
        line_->set_text("Good evening. Is this still the lending office? The sign says it opens at night, "
                        "and the rain says nobody else is open.");
        // The whole text is set once and only the number of visible characters changes, so typing
        // never rebuilds the string.
        line_->set_visible_characters(0);
        auto* tick = add<Timer>("Typewriter", 0.03, false);
        tick->timeout.connect(this, [this] {
            // One more character shows per tick. When all are visible, the next count exceeds the
            // total and goes back to 0, so the full line stands for one tick and the typing begins
            // again from nothing.
            int n = line_->visible_characters() + 1;
            line_->set_visible_characters(n > line_->get_total_character_count() ? 0 : n);
        });
        // Nothing here calls start, so the timer relies on autostart to begin.
        tick->set_autostart(true);
    }

private:
    RichTextLabel* line_ = nullptr;
};

}  // namespace

// Has to run before either id is asked of the registry. Each factory call makes a fresh screen, so
// click counts and typing progress are not carried over.
void register_platform_demo_screens() {
    SceneRegistry::instance().add("debug/PlatformDemo", [] { return std::make_unique<PlatformDemo>(); });
    SceneRegistry::instance().add("debug/PlatformBench", [] { return std::make_unique<PlatformBench>(); });
}

}  // namespace qm
