#pragma once
// The question asked before the player leaves something that costs them to
// leave: one line in a panel in the middle of the screen, with the buttons
// Leave and Stay. Stay has the keyboard focus when it opens, so a stray Enter
// keeps the player where they are; Tab, Shift+Tab and the D-pad move between
// the two, and Esc (the "cancel" action) answers Stay. A dimmed backdrop
// keeps every click off what lies beneath. It runs while the game is paused,
// so the screen that asks may hold everything else still meanwhile; it
// pauses nothing itself.
// The office asks it when its Menu button is pressed during an encounter;
// any screen that lets the player leave the office can hold one too.
// Nodes: Backdrop, Panel, Question, Leave, Stay, Anim ("intro").
#include <string>

#include "platform/controls/Control.h"

namespace qm {

class AnimationPlayer;
class Button;
class Label;

class LeaveConfirm : public Control {
public:
    static constexpr Vec2 PANEL_SIZE{980, 300};

    LeaveConfirm();
    ~LeaveConfirm() override;

    bool showing = false;

    // Shows the question and waits for the answer.
    void ask(const std::string& question);
    // Takes the panel away without an answer.
    void close();

    Label* question() const { return QUESTION; }
    Button* leave_button() const { return LEAVE; }
    Button* stay_button() const { return STAY; }

    // The player's answer; the panel has closed when either is raised.
    Signal<> leave;
    Signal<> stay;

protected:
    void _input(InputEvent& event) override;

private:
    void answer(bool leaving);

    Label* QUESTION = nullptr;
    Button* LEAVE = nullptr;
    Button* STAY = nullptr;
    AnimationPlayer* ANIM = nullptr;
};

}  // namespace qm
