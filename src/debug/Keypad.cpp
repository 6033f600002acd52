/*
 * Puts together a test screen for the keypad entirely in its constructor: backdrop pictures, a dim
 * layer, the live Keycode, then the controls around it. Two signals carry the action. Pressing
 * Show asks the keypad to appear, and keycode_done comes back with a result that is written to the
 * labels. The count of reports is the one piece of state kept here.
 */
#include "debug/Keypad.h"

#include <tuple>

#include "platform/controls/Button.h"
#include "platform/controls/ColorRect.h"
#include "platform/controls/Label.h"
#include "platform/draw/Renderer.h"
#include "platform/draw/Sprite.h"
#include "ui/Keycode.h"
#include "ui/OfficeLook.h"

namespace qm {

namespace {
constexpr double W = Renderer::CANVAS_WIDTH;
constexpr double H = Renderer::CANVAS_HEIGHT;
}

Keypad::Keypad() : Control("Keypad") {
    set_rect(Rect2(0, 0, W, H));
    set_mouse_filter(MouseFilter::Ignore);

    auto* background = add<Sprite>("Background", "office/background.svg");
    background->set_centered(false);
    background->set_picture_size({W, H});
    // The room's window and door, as the office stands around the keypad.
    for (auto [name, picture, rect] : {std::tuple{"Windows", "office/windows.svg", Rect2(60, 100, 560, 560)},
                                       {"Door", "office/door.svg", Rect2(1540, 120, 320, 800)}}) {
        auto* sprite = add<Sprite>(name, picture);
        sprite->set_centered(false);
        sprite->set_position(rect.position);
        sprite->set_picture_size(rect.size);
    }
    auto* dim = add<ColorRect>("Dim", Color(0.02, 0.03, 0.06, 0.55));
    dim->set_rect(Rect2(0, 0, W, H));
    dim->set_mouse_filter(MouseFilter::Ignore);

    KEYCODE = add<Keycode>();
    // Half the space left over on each axis goes before the keypad, which centres it on the
    // canvas.
    KEYCODE->set_position({(W - Keycode::SIZE.x) / 2, (H - Keycode::SIZE.y) / 2});

    auto* show = add<Button>("Show", "Show keypad");
    show->set_look(story_look::nav_button());
    show->set_rect(Rect2(W - 360, 60, 300, 64));
    show->pressed.connect(this, [this] { KEYCODE->show_keypad(true); });

    auto label = [this](const char* name, double y) {
        auto* l = add<Label>(name, "");
        l->set_font_size(30);
        l->set_font_color(office_look::amber_core);
        l->set_shadow_color(story_look::text_shadow);
        l->set_rect(Rect2(60, y, 700, 44));
        return l;
    };
    RESULT = label("Result", 60);
    REPORTS = label("Reports", 110);
    RESULT->set_text("Result: -");
    REPORTS->set_text("Reports: 0");
    // The type is checked before as_bool, so a result that is no bool reads "none". It still
    // counts as a report: true, then a non-bool, leaves "Result: none" and "Reports: 2".
    KEYCODE->keycode_done.connect(this, [this](const Value& result) {
        ++reports_;
        RESULT->set_text("Result: " + (result.is_bool() ? std::string(result.as_bool() ? "true" : "false") : "none"));
        REPORTS->set_text("Reports: " + std::to_string(reports_));
    });
}

Keypad::~Keypad() = default;

}  // namespace qm
