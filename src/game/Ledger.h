#pragma once
// The night's ledger: a book on the office desk that opens a page listing
// the clients served so far this night and what the player decided for each
// (amount, collateral, rate and deadline, or the reason for a refusal), and,
// once the week is over, the scenes those decisions earned. The page is
// ruled like an account book: a column each for the client, the sum lent,
// the sum asked and the terms, entries in a clerk's hand, the night's date
// at the top and the night's totals (lent, and kept in the till) at the
// foot; it is as tall as its entries. It reads the week's goals record it
// is handed and writes nothing.
// Nodes: Page (the panel) with Title, Date, Entries (the ruled table, one
// Row<n> each), Totals and Close; Anim with "intro".
#include <cstdint>
#include <string>
#include <vector>

#include "platform/controls/Control.h"
#include "platform/base/Signal.h"
#include "platform/files/Value.h"

namespace qm {

class AnimationPlayer;
class Button;
class ColorRect;
class Label;

class Ledger : public Control {
public:
    Ledger();

    bool showing = false;

    // Opens the page on a week goals record (null: no week in play).
    void open(const Value& week_record);
    void close();

    // One line of the ledger: a client served tonight.
    struct Entry {
        std::string name;
        bool refused = false;
        std::int64_t lent = 0;
        std::int64_t asked = 0;
        // Why the loan was refused, or what it was lent on; each may be empty.
        std::string reason, collateral, interest, deadline;
        bool earned = false;  // the decisions earned a scene after the night
    };
    static std::vector<Entry> entries(const Value& week_record);

    // The page's text for a week goals record: one paragraph per client
    // served, in order of arrival.
    static std::string entries_text(const Value& week_record);
    // "18 April 2037" from the week's {"month", "day", "year"}; empty when
    // the record has no date.
    static std::string date_text(const Value& week_record);

    Signal<> closed;

protected:
    void _unhandled_input(InputEvent& event) override;

private:
    void lay_out(const Value& week_record);

    Control* PAGE = nullptr;
    ColorRect* PAPER = nullptr;
    ColorRect* SPINE = nullptr;
    Label* DATE = nullptr;
    Control* ENTRIES = nullptr;
    Control* TOTALS = nullptr;
    Button* CLOSE = nullptr;
    AnimationPlayer* ANIM = nullptr;
};

}  // namespace qm
