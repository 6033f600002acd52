#pragma once
// The achievements screen game/AchievementsGallery, opened from the main
// menu: every achievement of the table as an entry panel in a grid, in table
// order, those not yet reached tinted red, and a Menu button back to the
// main menu through the global fade. Built afresh each time it is opened.
// Nodes: Background, Title, CONTAINER (the grid), Menu.
#include <string>

#include "platform/controls/Control.h"

namespace qm {

class Button;
class GridContainer;

class AchievementsGallery : public Control {
public:
    static constexpr const char* SCENE_ID = "game/AchievementsGallery";
    // The entry scene each achievement is built from.
    static constexpr const char* notif = "ui/NotifUI";
    // The tint of an achievement not yet reached: red stays, green and blue
    // fall to a tenth.
    static constexpr Color LOCKED_TINT{1, 0.1, 0.1};

    AchievementsGallery();
    ~AchievementsGallery() override;

    // Adds one entry to the grid, tinted when not unlocked.
    void create_entry(const std::string& content, const std::string& title, bool unlocked = false);

    GridContainer* container() const { return CONTAINER; }

protected:
    void _ready() override;

private:
    void _on_Menu_pressed();

    GridContainer* CONTAINER = nullptr;
    Button* MENU = nullptr;
};

}  // namespace qm
