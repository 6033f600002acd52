#pragma once
// The resource folder the game ships (data/, copied next to the binary by
// the build) and the scene ids that name screens in it. A scene id such as
// "game/Menu" resolves to a registered screen builder; an id such as
// "scenes/week1_end3" that names a picture resolves to a node showing it.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/Node.h"

namespace qm {

class Resources {
public:
    // The folder `data/` next to the executable, unless set otherwise.
    static const std::filesystem::path& dir();
    static void set_dir(std::filesystem::path dir);
    // The full path of a resource given relative to the folder.
    static std::filesystem::path path(const std::string& relative);
    static bool exists(const std::string& relative);
    // The picture file for an id without extension (".png" first, then
    // ".svg"), or empty when there is none.
    static std::string picture_file(const std::string& id);
};

class SceneRegistry {
public:
    using Builder = std::function<std::unique_ptr<Node>()>;
    using PictureSceneBuilder = std::function<std::unique_ptr<Node>(const std::string& scene_id,
                                                                    const std::string& picture_file)>;

    static SceneRegistry& instance();

    void add(const std::string& scene_id, Builder builder);
    void set_picture_scene_builder(PictureSceneBuilder builder) { picture_builder_ = std::move(builder); }
    bool has_screen(const std::string& scene_id) const { return builders_.count(scene_id) != 0; }
    // True for a registered screen or an existing picture resource.
    bool exists(const std::string& scene_id) const;
    // Builds the node tree of a scene id; an unknown id gives null and a
    // message that says what is registered.
    std::unique_ptr<Node> instantiate(const std::string& scene_id, std::string* error = nullptr) const;
    std::vector<std::string> screen_ids() const;

private:
    std::map<std::string, Builder> builders_;
    PictureSceneBuilder picture_builder_;
};

}  // namespace qm
