/*
 * Runs a keypad that compares typed digits with a random code and reports the outcome through
 * keycode_done. A full entry is judged at once, but the result is held back: the digits stay up
 * while Verifier runs, the verdict text shows while Cooldown runs, and only then is the signal
 * sent and the panel closed. The flag unlocked is false during that time and blocks typing and
 * redrawing. The signal carries true or false for a verdict and a null value when the attempt was
 * cleared or cancelled.
 */
#include "ui/Keycode.h"

#include <cstdio>

#include "platform/audio/AudioPlayer.h"
#include "platform/controls/Button.h"
#include "platform/controls/ColorRect.h"
#include "platform/controls/GridContainer.h"
#include "platform/controls/Label.h"
#include "platform/draw/Sprite.h"
#include "platform/files/OS.h"
#include "platform/scene/AnimationPlayer.h"
#include "platform/scene/Timer.h"
#include "ui/OfficeLook.h"
#include "ui/PanelIntro.h"

namespace qm {

namespace {

constexpr Vec2 KEY_SIZE{112, 86};
constexpr double KEY_GAP = 18;
// The order is tied to _on_key_pressed, which acts on the key's number: Key10 is C, Key11 is 0 and
// Key12 is the cross.
constexpr const char* KEY_TEXTS[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "C", "0", "\u2715"};

Color hex(const char* rgb) { return Color::from_hex(std::string("#") + rgb); }

// Brass keys: warm metal with an engraved dark figure, lit from above.
ButtonLook brass_key() {
    ButtonLook b = office_look::key();
    b.normal = {{0.86, 0.62, 0.30}, {0.35, 0.20, 0.07}, 3, 40, {0.04, 0.03, 0.02, 0.55}, 5};
    b.hover = {{0.97, 0.76, 0.42}, {0.35, 0.20, 0.07}, 3, 40, {0.04, 0.03, 0.02, 0.55}, 5};
    b.pressed = {{0.62, 0.40, 0.16}, {0.30, 0.17, 0.06}, 3, 40};
    b.font_color = {0.17, 0.09, 0.03};
    b.font_color_hover = {0.12, 0.06, 0.02};
    b.font_color_pressed = {0.10, 0.05, 0.02};
    b.font_size = 40;
    b.padding = {8, 4};
    return b;
}

}  // namespace

Keycode::Keycode() : Control("Keycode"), active_color(hex(GREEN)) {
    set_custom_minimum_size(SIZE);
    set_size(SIZE);
    set_mouse_filter(MouseFilter::Ignore);
    hide();

    PANEL2 = add<Control>("Panel2");
    PANEL2->set_rect(Rect2({0, 0}, SIZE));
    PANEL2->set_mouse_filter(MouseFilter::Stop);
    auto* plate = PANEL2->add<Sprite>("Plate", "ui/keypad.svg");
    plate->set_centered(false);
    plate->set_picture_size(SIZE);

    auto* glass = PANEL2->add<ColorRect>("Glass");
    glass->set_style(office_look::display());
    glass->set_rect(Rect2(50, 66, SIZE.x - 100, 100));
    glass->set_mouse_filter(MouseFilter::Ignore);
    DISPLAY = PANEL2->add<Label>("Keycode");
    DISPLAY->set_font(FontStyle::Bold);
    DISPLAY->set_font_size(58);
    DISPLAY->set_align(HAlign::Center);
    DISPLAY->set_valign(VAlign::Center);
    DISPLAY->set_rect(Rect2(50, 66, SIZE.x - 100, 100));

    auto* numpad = PANEL2->add<GridContainer>("Numpad");
    NUMPAD = numpad;
    numpad->set_columns(3);
    numpad->set_separation(KEY_GAP, KEY_GAP);
    numpad->set_mouse_filter(MouseFilter::Ignore);
    // Three keys and two gaps are 3 * 112 + 2 * 18 = 372 wide; half of what remains goes to the
    // left.
    numpad->set_position({(SIZE.x - 3 * KEY_SIZE.x - 2 * KEY_GAP) / 2, 212});
    for (int i = 0; i < 12; ++i) {
        auto* key = numpad->add<Button>("Key" + std::to_string(i + 1), KEY_TEXTS[i]);
        key->set_look(brass_key());
        key->set_custom_minimum_size(KEY_SIZE);
        key->set_focus_mode(FocusMode::All);
    }

    ANIM = add<AnimationPlayer>("Anim");
    add_panel_intro(*ANIM, *this, {}, {}, 0.45);
    hide_when_closed(*ANIM, *this);

    SFX = add<AudioPlayer>("Sfx");
    SFX->set_stream(KEY_SOUND);
    SFX->set_bus("effects");

    VERIFIER = add<Timer>("Verifier", VERIFY_SECONDS, true);
    VERIFIER->timeout.connect(this, [this] { _on_Verifier_timeout(); });
    COOLDOWN = add<Timer>("Cooldown", COOLDOWN_SECONDS, true);
    COOLDOWN->timeout.connect(this, [this] { _on_Cooldown_timeout(); });
}

Keycode::~Keycode() = default;

void Keycode::_enter_tree() {
    // The generator is seeded from the clock as the keypad comes in, unless
    // the run was given a fixed seed, so a scripted run draws the same code.
    OS::randomize();
    // Entering the tree again must not connect the keys a second time, or one press would type two
    // digits.
    if (!connected_) {
        connected_ = true;
        for (const auto& child : NUMPAD->children()) {
            auto* key = dynamic_cast<BaseButton*>(child.get());
            if (!key) continue;
            std::string name = key->name();
            key->pressed.connect(this, [this, name] { _on_key_pressed(name); });
        }
    }
    active_color = hex(GREEN);
    update_display();
    new_code();
    show_keypad(true);
}

void Keycode::new_code() {
    std::string code;
    // The code is kept as text, so leading zeros survive and the comparison is digit by digit.
    for (std::size_t i = 0; i < CODE_LENGTH; ++i) code += static_cast<char>('0' + OS::randi() % 10);
    password = code;
    std::printf("%s\n", password.c_str());
    std::fflush(stdout);
}

void Keycode::show_keypad(bool show) {
    showing = show;
    play_panel_intro(*ANIM, *this, show);
}

// True from the moment a full entry is judged until Cooldown runs out, as one of the two timers is
// then running.
bool Keycode::verdict_pending() const { return !VERIFIER->is_stopped() || !COOLDOWN->is_stopped(); }

void Keycode::_on_key_pressed(const std::string& key) {
    SFX->play();
    // Skips the three letters of "Key": "Key11" gives 11, which types 0.
    const int n = std::stoi(key.substr(3));
    if (n >= 1 && n <= 9)
        digit(static_cast<char>('0' + n));
    else if (n == 11)
        digit('0');
    else if (n == 10)
        clear();
    else if (n == 12)
        cancel();
}

// Digits pressed while a verdict is pending are dropped.
void Keycode::digit(char d) {
    if (unlocked) active_string += d;
    update_display();
}

// Stops both timers so that no verdict is sent later, and unlocks so that update_display draws
// again. Returns whether there was an attempt to drop.
bool Keycode::drop_pending_verdict() {
    if (!verdict_pending()) return false;
    VERIFIER->stop();
    COOLDOWN->stop();
    unlocked = true;
    return true;
}

// The entry is emptied before the redraw, so update_display shows a blank line and has nothing to
// judge. The panel stays open.
void Keycode::clear() {
    const bool dropped = drop_pending_verdict();
    keystate = Value();
    active_string.clear();
    active_color = hex(GREEN);
    update_display();
    // The attempt that was being judged ends here, with no verdict.
    if (dropped) keycode_done.emit(Value());
}

// Unlike clear, this closes the panel and sends the null result even when no verdict was pending.
void Keycode::cancel() {
    if (drop_pending_verdict()) {
        keystate = Value();
        active_string.clear();
        active_color = hex(GREEN);
        update_display();
    }
    show_keypad(false);
    keycode_done.emit(Value());
}

void Keycode::update_display() {
    if (!unlocked) return;
    // Drawn before judging, so the last digit is visible while Verifier runs.
    DISPLAY->set_text(active_string);
    DISPLAY->set_font_color(active_color);
    if (active_string.size() < password.size()) return;
    // active_string now changes from the typed digits to the verdict text, which isn't drawn until
    // _on_Verifier_timeout. The outcome itself waits in keystate.
    if (active_string == password) {
        active_string = CORRECT;
        active_color = hex(GREEN);
        keystate = Value(true);
    } else {
        active_string = WRONG;
        active_color = hex(RED);
        keystate = Value(false);
    }
    unlocked = false;
    VERIFIER->start(VERIFY_SECONDS);
}

// Writes to the label directly, because update_display does nothing while unlocked is false.
void Keycode::_on_Verifier_timeout() {
    DISPLAY->set_text(active_string);
    DISPLAY->set_font_color(active_color);
    COOLDOWN->start(COOLDOWN_SECONDS);
}

void Keycode::_on_Cooldown_timeout() {
    // The verdict goes out while typing is still blocked; after that the entry is reset and the
    // panel closes. Unlocking has to precede update_display, or the verdict text would stay on the
    // display.
    Value result = keystate;
    keycode_done.emit(result);
    unlocked = true;
    keystate = Value();
    active_string.clear();
    active_color = hex(GREEN);
    update_display();
    show_keypad(false);
}

}  // namespace qm
