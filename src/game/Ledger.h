#pragma once
// The night's ledger: a book on the office desk that opens a page listing
// the clients served so far this night and what the player decided for each
// (amount, collateral, rate and deadline, or the reason for a refusal), and,
// once the week is over, the scenes those decisions earned. It reads the
// week's goals record it is handed and writes nothing.
// Nodes: Page (the panel) with Title, Entries (the list text) and Close;
// Anim with "intro".
#include <string>

#include "platform/controls/Control.h"
#include "platform/base/Signal.h"
#include "platform/files/Value.h"

namespace qm {

class AnimationPlayer;
class Button;
class Label;
class TextEdit;

class Ledger : public Control {
public:
    Ledger();

    bool showing = false;

    // Opens the page on a week goals record (null: no week in play).
    void open(const Value& week_record);
    void close();

    // The page's text for a week goals record: one paragraph per client
    // served, in order of arrival.
    static std::string entries_text(const Value& week_record);

    Signal<> closed;

protected:
    void _unhandled_input(InputEvent& event) override;

private:
    Control* PAGE = nullptr;
    TextEdit* ENTRIES = nullptr;
    Button* CLOSE = nullptr;
    AnimationPlayer* ANIM = nullptr;
};

}  // namespace qm
