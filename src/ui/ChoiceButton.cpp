/*
 * Adjusts a local copy of the shared choice look and forwards each press as clicked, passing the
 * button itself.
 */
#include "ui/ChoiceButton.h"

#include "engine/StoryLook.h"

namespace qm {

ChoiceButton::ChoiceButton() : Button("ChoiceButton") {
    ButtonLook look = story_look::choice_button();
    look.font_size = 28;
    look.padding = {30, 14};
    set_look(look);
    set_align(HAlign::Left);
    set_focus_mode(FocusMode::All);
    pressed.connect(this, [this] { clicked.emit(this); });
}

}  // namespace qm
