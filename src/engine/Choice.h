#pragma once
// One choice button of the story HUD (choice1 … choice5 under HUD/Choices).
// It carries the response and the outcome of the choice it shows and reports
// itself with choice_clicked when pressed; the story manager takes it from
// there. Its caption sets its width, so every caption fits.
#include <string>

#include "platform/controls/Button.h"

namespace qm {

class Choice : public Button {
public:
    explicit Choice(std::string name = "Choice");

    // The response lines joined by "\n" ("" for none), and the outcome.
    std::string response;
    std::string outcome;

    Signal<Choice*> choice_clicked;

private:
    void _on_pressed();
};

}  // namespace qm
