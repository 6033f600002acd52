#pragma once
// The scene gallery (ui/gallery): replays the post-end scenes ever started on
// this machine. One picture button per unlocked scene, in the order the
// scenes were first started, four to a row in three rows inside a scrolling
// area; a click replays the scene in the scene manager's gallery mode, which
// comes back here. Skip (or Esc) goes back to the main menu's list. Rebuilt from the
// seen-scene counters every time it opens.
// Nodes: Scroll/Rows/1, Scroll/Rows/2, Scroll/Rows/3, Empty, Skip.
#include <string>
#include <vector>

#include "platform/controls/Control.h"

namespace qm {

class Button;
class HBoxContainer;
class Label;
class ScrollContainer;

class gallery : public Control {
public:
    static constexpr const char* SCENE_ID = "ui/gallery";
    static constexpr int PER_ROW = 4;

    gallery();

    const std::string buttons_paths = "ui/gallery_buttons/";
    // The first key of every client's post-end scene, week by week, as the
    // rosters give them.
    const std::vector<std::string> post_scenes = roster_post_scenes();
    static std::vector<std::string> roster_post_scenes();

    std::vector<HBoxContainer*> ROWS;
    Button* SKIP = nullptr;

    // The unlocked keys, in the order of the seen-scene counters.
    std::vector<std::string> unlocked_keys() const;
    void button_clicked(const std::string& key, int week);
    void _on_Skip_pressed();

protected:
    void _ready() override;
    void _unhandled_input(InputEvent& event) override;

private:
    ScrollContainer* SCROLL = nullptr;
    Label* EMPTY = nullptr;
};

}  // namespace qm
