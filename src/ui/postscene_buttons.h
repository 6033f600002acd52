#pragma once
// A button of the gallery (the scenes ui/gallery_buttons/<key>): a small
// picture of the post-end scene it replays, the client's name under it, and
// a gold ring while the pointer is over it. A press plays the click and
// sends button_clicked(story_keys, week). It joins the group
// "gallery_buttons" when it enters the tree.
#include <string>

#include "platform/controls/TextureButton.h"

namespace qm {

class Label;

class postscene_buttons : public TextureButton {
public:
    static constexpr const char* GROUP = "gallery_buttons";
    static constexpr Vec2 PICTURE_SIZE{384, 216};
    // The caption's room under the picture: two lines of a long name.
    static constexpr double CAPTION_GAP = 8;
    static constexpr double CAPTION_HEIGHT = 62;

    explicit postscene_buttons(std::string name = "postscene_buttons");

    std::string story_keys;
    int week = 1;

    // Sets the caption under the picture.
    void set_caption(const std::string& text);
    Label* caption() const { return CAPTION; }

    void _draw(Renderer& renderer) override;

    Signal<const std::string&, int> button_clicked;

protected:
    void _enter_tree() override;

private:
    Label* CAPTION = nullptr;
};

}  // namespace qm
