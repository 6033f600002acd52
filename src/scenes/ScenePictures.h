#pragma once
// The scene pictures `scenes/<picture key>`: composed from drawn parts by the
// list in data/scenes/compositions.txt (see SceneComposer.h), or, for a key
// the list does not name, a plain data/scenes/<key>.svg.
#include <string>
#include <vector>

namespace qm {

class Node;
struct CompositionBook;

// Whether there is a picture for the key.
bool scene_picture_exists(const std::string& picture_key);
// Adds the picture's layers under root (sprites under "Layers", and when the
// picture has them an AnimationPlayer "Anim" with "intro", an AudioPlayer
// "Sfx" and a Label "Label"); false when there is no picture for the key.
bool compose_scene_picture(const std::string& picture_key, Node& root);

// The picture key of a scene key: cut at the first "$$$" that is not at the
// very start, every "%%_" removed.
std::string picture_key_of(const std::string& scene_key);

// The composition list, read on first use; errors are reported once to the
// developer and kept in the book.
const CompositionBook& scene_compositions();
// Reads the list again (after an artist changed it, or in tests).
void reload_scene_compositions();

}  // namespace qm
