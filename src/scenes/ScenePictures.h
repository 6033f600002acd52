#pragma once
// The scene pictures of the resource folder: what stands behind each
// full-screen story scene, found by its picture key ("week1_end3" for
// scenes/week1_end3). The scene manager asks whether a key has a picture and
// has its layers added under the picture's own node.
#include <string>

namespace qm {

class Node;

// True when the resource folder holds a picture for the key.
bool scene_picture_exists(const std::string& picture_key);

// Adds the picture's layers under `root`: its drawn layers, and where the
// picture has them an animation player "Anim" with an animation "intro", a
// sound player "Sfx" and a label "Label". False when the key has no picture.
bool compose_scene_picture(const std::string& picture_key, Node& root);

}  // namespace qm
