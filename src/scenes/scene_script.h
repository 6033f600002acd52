#pragma once
// The behaviour every full-screen scene picture carries (scenes/<key>, the
// placeholder included). The picture is a node named by its picture key with
// its drawn layers under it and, where the composition has them, a text label
// `Label`, an animation player `Anim` with an "intro" and a sound player
// `Sfx`. On entering the tree it fills the label from its own name (the
// client endings get their verdict line) and plays "intro"; whoever shows it
// learns through scene_done that it is about to leave the tree, whatever the
// reason: replaced, closed, or the screen going away.
#include <string>

#include "platform/controls/Control.h"

namespace qm {

class scene_script : public Control {
public:
    static constexpr const char* GOOD_ENDING_TEXT = "good ending\nkasi pinautang mo";
    static constexpr const char* BAD_ENDING_TEXT = "bad ending kasi\ndi mo pinautang mo";

    explicit scene_script(std::string name = "scene_script");

    // The text the label of a picture of this name shows.
    static std::string label_text_for(const std::string& picture_name);

    // Plays the picture's sound; its own animations call it.
    void Sfx();

    Signal<scene_script*> scene_done;

protected:
    void _ready() override;
    void _exit_tree() override;
};

}  // namespace qm
