#pragma once
// A brass keypad that asks for a six-digit code: the twelve keys of
// Panel2/Numpad (Key1 to Key9 and Key11 type digits, Key10 clears, Key12
// cancels), the display Panel2/Keycode, and a verdict: "VERIFIED" in green
// or "ERROR" in red. The typed digits stay on the display for a second
// (Verifier), then the verdict shows for a second and a half (Cooldown),
// then `keycode_done` reports true or false, the keypad clears and hides.
// Cancel reports none at once. A new code is drawn from the game's one
// random generator each time the keypad enters the tree, and printed on a
// line of its own on standard output.
// A cancel or a clear while a verdict is pending stops both timers, so the
// verdict never shows later and the keypad reports once, with none.
// Nodes: Panel2/Numpad/Key1 … Key12, Panel2/Keycode, Anim ("intro"),
// Verifier, Cooldown, Sfx (the tick of a key).
#include <string>

#include "platform/controls/Control.h"
#include "platform/files/Value.h"

namespace qm {

class AnimationPlayer;
class AudioPlayer;
class Label;
class Timer;

class Keycode : public Control {
public:
    static constexpr const char* CORRECT = "VERIFIED";
    static constexpr const char* WRONG = "ERROR";
    static constexpr const char* GREEN = "00ff70";
    static constexpr const char* RED = "ff5656";
    static constexpr std::size_t CODE_LENGTH = 6;
    static constexpr double VERIFY_SECONDS = 1.0;
    static constexpr double COOLDOWN_SECONDS = 1.5;
    static constexpr Vec2 SIZE{460, 700};
    static constexpr const char* KEY_SOUND = "assets/audio/keysfx.wav";

    Keycode();
    ~Keycode() override;

    std::string password = "000000";
    std::string active_string;
    Color active_color;
    bool unlocked = true;
    bool showing = false;
    Value keystate;

    void show_keypad(bool show);
    // Draws a new code from the game's random generator.
    void new_code();
    // A verdict is waiting to be shown or reported.
    bool verdict_pending() const;

    Signal<const Value&> keycode_done;

    Label* display() const { return DISPLAY; }
    Timer* verifier() const { return VERIFIER; }
    Timer* cooldown() const { return COOLDOWN; }

protected:
    void _enter_tree() override;

private:
    void _on_key_pressed(const std::string& key);
    void digit(char d);
    void clear();
    void cancel();
    void update_display();
    void _on_Verifier_timeout();
    void _on_Cooldown_timeout();
    // Stops a pending verdict; true when there was one.
    bool drop_pending_verdict();

    Control* PANEL2 = nullptr;
    Control* NUMPAD = nullptr;
    Label* DISPLAY = nullptr;
    AnimationPlayer* ANIM = nullptr;
    AudioPlayer* SFX = nullptr;
    Timer* VERIFIER = nullptr;
    Timer* COOLDOWN = nullptr;
    bool connected_ = false;
};

}  // namespace qm
