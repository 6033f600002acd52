#pragma once
// The achievements screen game/AchievementsGallery, opened from the main
// menu: every achievement of the table as an entry panel in a grid, in table
// order, and a Menu button back to the main menu through the global fade (Esc
// does the same). An achievement not yet reached is tinted red and shows a
// lock and "Locked" instead of its text, so the screen never claims an
// ending the player has not seen. Built afresh each time it is opened.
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
    static constexpr const char* LOCKED_TEXT = "Locked";
    static constexpr const char* LOCK_ICON = "assets/interface/lock.svg";

    AchievementsGallery();
    ~AchievementsGallery() override;

    // Adds one entry to the grid; one not unlocked is tinted and locked.
    void create_entry(const std::string& content, const std::string& title, bool unlocked = false);

    GridContainer* container() const { return CONTAINER; }

protected:
    void _ready() override;
    void _unhandled_input(InputEvent& event) override;

private:
    void _on_Menu_pressed();

    GridContainer* CONTAINER = nullptr;
    Button* MENU = nullptr;
};

}  // namespace qm
