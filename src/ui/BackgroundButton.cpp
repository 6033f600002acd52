#include "ui/BackgroundButton.h"

namespace qm {

BackgroundButton::BackgroundButton(std::string name, std::string code)
    : BaseButton(std::move(name)), item_code(std::move(code)) {
    mouse_entered.connect(this, [this] { hover_on(); });
    mouse_exited.connect(this, [this] { hover_off(); });
    focus_entered.connect(this, [this] { hover_on(); });
    focus_exited.connect(this, [this] { hover_off(); });
    button_down.connect(this, [this] { hover_on(); });
    pressed.connect(this, [this] {
        clicked.emit(this);
        active = false;
    });
    button_up.connect(this, [this] {
        hover.emit(this, false);
        clicked.emit(this);
        active = false;
    });
}

void BackgroundButton::hover_on() {
    if (active) return;
    hover.emit(this, true);
    active = true;
}

void BackgroundButton::hover_off() {
    hover.emit(this, false);
    active = false;
}

// Nothing of its own to draw: the object's picture underneath is what the
// player sees, and it lights up instead.
void BackgroundButton::_draw(Renderer&) {}

}  // namespace qm
