/*
 * Dresses the button in the story look and answers a press with a click sound, then emits
 * choice_clicked with itself.
 */
#include "engine/Choice.h"

#include "engine/StoryLook.h"
#include "services/Sound.h"

namespace qm {

Choice::Choice(std::string name) : Button(std::move(name)) {
    set_look(story_look::choice_button());
    pressed.connect(this, [this] { _on_pressed(); });
}

void Choice::_on_pressed() {
    if (Sound* sound = Sound::get()) sound->play_click();
    choice_clicked.emit(this);
}

}  // namespace qm
