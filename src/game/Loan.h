#pragma once
// The loan pad of the office, Response/Loan: a numeric pad on which the
// player types the amount to lend, shown as "₱" and the amount with commas.
// The office opens it with show_loan(true) at the loan stage and hears the
// typed amount through `confirmed`; every opening starts again from "0".
// At most seven digits can be typed and no leading zero. Opening the pad
// also shows the office's cover `../../blocker`, which the story scene that
// follows takes away again.
// The open pad also takes the keyboard: the digits (the keypad's too),
// Backspace to erase and Enter to confirm. An amount the office refuses is
// told in words on the pad for a few seconds (refuse).
// Nodes: Amount (the typed amount), Numpad with Key1 … Key12 (digits 1-9,
// Key10 clear, Key11 digit 0, Key12 erase), ConfirmLoan, Refusal (the words
// of a refusal, over the title), RefusalTimer, Anim ("intro").
#include <cstdint>
#include <string>

#include "platform/controls/Control.h"

namespace qm {

class AnimationPlayer;
class Button;
class GridContainer;
class Label;
class Timer;

class Loan : public Control {
public:
    static constexpr std::size_t MAX_DIGITS = 7;
    static constexpr Vec2 SIZE{500, 760};
    static constexpr double REFUSAL_SECONDS = 3.0;

    Loan();
    ~Loan() override;

    std::string active_string = "0";
    bool loan_mode = false;
    bool showing = false;

    void show_loan(bool on);
    void append_key(const std::string& digit);
    void erase_key();
    void update_keycode();
    // The number the typed digits make.
    std::int64_t amount() const;
    // Tells why the amount was refused, on the pad, for REFUSAL_SECONDS.
    void refuse(const std::string& why);

    Signal<std::int64_t> confirmed;
    // Any key of the pad was pressed (the office plays its key sound).
    Signal<const std::string&> key_pressed;

    Label* amount_label() const { return AMOUNT; }
    Label* refusal_label() const { return REFUSAL; }

protected:
    void _enter_tree() override;
    void _unhandled_input(InputEvent& event) override;

private:
    void _on_key_pressed(const std::string& key);
    void _on_ConfirmLoan_pressed();
    void build_refusal();
    void end_refusal();

    Label* AMOUNT = nullptr;
    GridContainer* NUMPAD = nullptr;
    Button* CONFIRM = nullptr;
    Label* TITLE = nullptr;
    Label* REFUSAL = nullptr;
    Timer* REFUSAL_TIMER = nullptr;
    AnimationPlayer* ANIM = nullptr;
    bool connected_ = false;
};

}  // namespace qm
