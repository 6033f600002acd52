#pragma once
// A dialogue box of the story HUD (DIALOGUE, DIALOGUE2, DIALOGUEMAIN): the
// rich-text label the typewriter types into, drawn on a see-through panel
// that reaches a little beyond the text, with its name plate NAME above the
// top-left corner. Once the whole line shows, a small marker in the corner
// tells the player that NEXT moves on. A long line makes the box taller:
// downwards for a box near the top of the screen, upwards for one that
// stands on the bottom. Clicks pass through to the game, so a click on the
// box counts as NEXT. A thought of Sofia's is set in the oblique face.
#include <cstdint>
#include <string>

#include "platform/controls/RichTextLabel.h"

namespace qm {

class NAME_changer;

class DialogueBox : public RichTextLabel {
public:
    enum class Growth { Down, Up };

    // `text_rect` is the room for the shortest text; the panel reaches
    // BOX_PADDING beyond it.
    DialogueBox(std::string name, Rect2 text_rect, Growth growth);

    NAME_changer* name_label() const { return NAME; }
    // Every character of the line is shown.
    bool fully_shown() const;
    // Takes the player's text size and box contrast from the settings.
    void apply_reading_settings();
    bool solid() const { return solid_; }

    // The line shown is an unspoken thought (oblique) rather than speech.
    bool thought() const { return thought_; }
    void set_thought(bool on);

    void _draw(Renderer& renderer) override;

protected:
    void _process(double delta) override;

private:
    NAME_changer* NAME = nullptr;
    Growth growth_;
    bool thought_ = false;
    double bottom_;
    bool solid_ = false;
    std::int64_t opacity_ = 100;
    double spacing_for(int size, std::int64_t spacing) const;
    std::string fitted_for_;
    int fitted_size_ = 0;
};

}  // namespace qm
