#pragma once
// The history panel (History): a scrolling page over the screen with what
// the player has read in this run, newest at the bottom. The reading aids of
// the story manager open and close it; while it is open it takes every
// click and key, so nothing behind it advances (the window's own keys, full
// screen and the screenshot, still work). Esc, a right click or the
// "history" action close it again. It is a canvas layer of its own, above
// every screen's layers (the office's money totals among them) and below the
// fades and notifications, so the page the player opened is always on top.
#include <cstdint>

#include "platform/draw/CanvasItem.h"

namespace qm {

class Button;
struct InputEvent;
class TextEdit;

class HistoryPanel : public CanvasLayer {
public:
    static constexpr int LAYER = 50;

    HistoryPanel();

    void open();
    void close();
    bool is_open() const { return visible(); }

    TextEdit* lines() const { return LINES; }
    // The history as the panel shows it: one paragraph a line, "NAME: text",
    // choices as "▸ text".
    static std::string render();

    void hide() { set_visible(false); }
    void show() { set_visible(true); }

private:
    void _on_Shade_gui_input(InputEvent& event);

    TextEdit* LINES = nullptr;
    Button* CLOSE = nullptr;
    std::uint64_t shown_version_ = ~0ull;
};

}  // namespace qm
