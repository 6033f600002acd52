#pragma once
// The dialogue HUD of a story manager (the node HUD): the client's box
// DIALOGUE and the player's box DIALOGUE2 of the office layout, the wide
// main box DIALOGUEMAIN of the full-screen layout, the NEXT and PREV buttons
// and the column of choice buttons Choices/choice1 … choice5. The story
// manager decides which box shows; the HUD fills and shows the choices.
#include <string>
#include <vector>

#include "engine/StoryReader.h"
#include "platform/controls/Control.h"

namespace qm {

class Button;
class Choice;
class DialogueBox;
class HistoryPanel;
class Label;
class VBoxContainer;

class StoryHUD : public Control {
public:
    static constexpr int CHOICE_SLOTS = 5;
    // The toggle that passes lines already seen, and its marker.
    static constexpr const char* FAST_TEXT = "FAST";
    static constexpr const char* FAST_MARKER = "FAST ▶▶";

    StoryHUD();

    DialogueBox* DIALOGUE = nullptr;
    DialogueBox* DIALOGUE2 = nullptr;
    DialogueBox* DIALOGUEMAIN = nullptr;
    Button* NEXT = nullptr;
    Button* PREV = nullptr;
    // The reading aids' buttons beside BACK and NEXT, their markers and the
    // history panel, which lies over everything else of the HUD.
    Button* LOG = nullptr;
    Button* AUTO = nullptr;
    Button* SKIP = nullptr;
    Label* AutoMarker = nullptr;
    Label* SkipMarker = nullptr;
    HistoryPanel* HISTORY = nullptr;
    VBoxContainer* CHOICES = nullptr;

    // Shows the reading aids' markers that are on, side by side beside
    // their buttons.
    void show_markers(bool auto_on, bool fast_on);
    // Shows or hides every choice button under Choices.
    void toggle_choices(bool on);
    // Hides all choice buttons, then fills and shows one per description.
    void render_choices(const std::vector<ChoiceDescription>& choices);
    // The choice buttons under Choices, in order.
    std::vector<Choice*> choice_buttons() const;
    bool choices_visible() const;

protected:
    void _ready() override;

private:
    void center_choices();
};

}  // namespace qm
