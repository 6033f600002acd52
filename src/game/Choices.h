#pragma once
// The choice list of the office, Response/Choices: a column of choice
// buttons for the questions, collaterals, reasons and deadlines a stage
// offers. The office fills it with make_button, hears each pick through the
// handler it names, and empties it with clear_buttons; a picked button stays
// in the list (disabled by the office).
// The column stands on the office's panel (Backing, with its Shadow), as
// tall as the buttons it holds and hidden when there are none.
// Nodes: Shadow, Backing, VBox (the column of buttons).
#include <functional>
#include <string>
#include <vector>

#include "platform/controls/Control.h"

namespace qm {

class ChoiceButton;
class ColorRect;
class Tween;
class VBoxContainer;

class Choices : public Control {
public:
    static constexpr Vec2 SIZE{700, 640};
    static constexpr double INTRO_SECONDS = 0.3;
    static constexpr double INTRO_STAGGER = 0.06;
    static constexpr double PADDING = 22;
    static constexpr double SEPARATION = 14;

    Choices();
    ~Choices() override;

    bool choice_mode = false;
    std::vector<std::string> all_choices;

    // Adds a button at the end of VBox whose `clicked` calls `handler` (the
    // receiver's handler of that name, bound by the caller); the connection
    // ends when `receiver` goes.
    ChoiceButton* make_button(const std::string& text, const std::string& key, const SignalOwner* receiver,
                              std::function<void(ChoiceButton*)> handler);
    // Every button now in VBox goes at the end of the frame; buttons made
    // later in the same frame stay.
    void clear_buttons();
    // The buttons standing in the list, in order, those being cleared left out.
    std::vector<ChoiceButton*> buttons() const;

    VBoxContainer* vbox() const { return VBOX; }

    ColorRect* backing() const { return BACKING; }

protected:
    void _process(double delta) override;

private:
    void fit_backing();
    // Read aloud (self-voicing) the next frame the list shows, once the
    // office has made its buttons.
    void announce_later();
    bool announce_ = false;

    ColorRect* BACKING = nullptr;
    ColorRect* SHADOW = nullptr;
    VBoxContainer* VBOX = nullptr;
    Tween* TWEEN = nullptr;
};

}  // namespace qm
