#pragma once
// The history panel (History): a scrolling page over the screen with what
// the player has read in this run, newest at the bottom. The reading aids of
// the story manager open and close it; while it is open it takes every
// click and key, so nothing behind it advances. Esc, a right click or the
// "history" action close it again.
#include <cstdint>

#include "platform/controls/Control.h"

namespace qm {

class Button;
class TextEdit;

class HistoryPanel : public Control {
public:
    HistoryPanel();

    void open();
    void close();
    bool is_open() const { return visible(); }

    TextEdit* lines() const { return LINES; }
    // The history as the panel shows it: one paragraph a line, "NAME: text",
    // choices as "▸ text".
    static std::string render();

protected:
    void _gui_input(InputEvent& event) override;

private:
    TextEdit* LINES = nullptr;
    Button* CLOSE = nullptr;
    std::uint64_t shown_version_ = ~0ull;
};

}  // namespace qm
