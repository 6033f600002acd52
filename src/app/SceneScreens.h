#pragma once
// Puts the scene flow into the game: the screens game/SceneManager,
// ui/CompletionIndex (with its figure ui/CompletionIndexPerson),
// game/ContentEnd, ui/gallery, game/IntroSceneManager and game/MainIntro;
// the family of scene pictures scenes/<picture key>, each a scene_script
// node named by its key with the picture's composed layers under it; and the
// family of gallery buttons ui/gallery_buttons/<post-end key>. Call once at
// start-up.
#include <memory>
#include <string>

namespace qm {

class Node;

void register_scene_screens();
// The scene picture of a picture key ("week1_end3", "_placeholder"), or null
// when there is none.
std::unique_ptr<Node> build_scene_picture(const std::string& picture_key);
// The gallery button that replays a post-end key.
std::unique_ptr<Node> build_gallery_button(const std::string& post_end_key);

}  // namespace qm
