#include "scenes/ScenePictures.h"

#include "platform/draw/Renderer.h"
#include "platform/draw/Sprite.h"
#include "platform/files/Resources.h"

namespace qm {

namespace {
std::string picture_id(const std::string& picture_key) { return "scenes/" + picture_key; }
}  // namespace

bool scene_picture_exists(const std::string& picture_key) {
    return !picture_key.empty() && !Resources::picture_file(picture_id(picture_key)).empty();
}

bool compose_scene_picture(const std::string& picture_key, Node& root) {
    std::string file = Resources::picture_file(picture_id(picture_key));
    if (file.empty()) return false;
    auto* sprite = root.add<Sprite>("Picture");
    sprite->set_picture(file);
    sprite->set_picture_size({Renderer::CANVAS_WIDTH, Renderer::CANVAS_HEIGHT});
    return true;
}

}  // namespace qm
