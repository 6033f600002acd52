#pragma once
// Puts the scene flow into the game: the screen game/SceneManager and the
// family of scene pictures scenes/<picture key>, each a scene_script node
// named by its key with the picture's composed layers under it. Call once at
// start-up.
#include <memory>
#include <string>

namespace qm {

class Node;

void register_scene_screens();
// The scene picture of a picture key ("week1_end3", "_placeholder"), or null
// when there is none.
std::unique_ptr<Node> build_scene_picture(const std::string& picture_key);

}  // namespace qm
