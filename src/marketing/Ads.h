#pragma once
// The promotion strip on the main menu: a row of two tiles, Brisk and
// Hollin, each opening the store page of another of the makers' games with
// the same kind of tracking query as the menu's links, and each with a
// close button that hides it until the menu is built again. The strip
// drops in from the top edge with its animation "intro-top", which the menu
// plays when it starts.
// The strip lays its visible tiles out in a row, each close button on its
// tile's corner, so closing one moves the other up into its place.
// Nodes: Brisk, BriskClose, Hollin, HollinClose, Anim.
#include <string>

#include "platform/controls/Control.h"

namespace qm {

class AnimationPlayer;
class Button;
class TextureButton;

class Ads : public Control {
public:
    // Where the strip rests once "intro-top" has played.
    static constexpr double REST_Y = 24;

    Ads();
    ~Ads() override;

    std::string base_brisk_link;
    std::string base_hollin_link;
    std::string brisk_link;
    std::string hollin_link;
    std::string utm_source = "game";
    std::string utm_medium = "none";
    std::string utm_campaign = "mainmenu";
    std::string utm_content = "quillmoor";
    std::string utm_link;

    void update_links();

    TextureButton* brisk() const { return BRISK; }
    TextureButton* hollin() const { return HOLLIN; }
    AnimationPlayer* anim() const { return ANIM; }

protected:
    void _enter_tree() override;
    void _layout_children() override;
    Vec2 _minimum_size() const override;

private:
    TextureButton* make_tile(const std::string& name, const std::string& picture, const std::string& title,
                             const std::string& line, Button** close);
    void _on_Brisk_pressed();
    void _on_Hollin_pressed();
    void _on_BriskClose_pressed();
    void _on_HollinClose_pressed();

    TextureButton* BRISK = nullptr;
    TextureButton* HOLLIN = nullptr;
    Button* BRISK_CLOSE = nullptr;
    Button* HOLLIN_CLOSE = nullptr;
    AnimationPlayer* ANIM = nullptr;
};

}  // namespace qm
