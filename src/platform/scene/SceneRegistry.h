#pragma once
// The scene ids that name screens. A scene id such as "game/Menu" resolves
// to a registered screen builder; an id of a registered family (such as
// "scenes/week1_end3") to what the family builds from data; any other id
// that names a picture in the resource folder to a node showing it.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Node.h"

namespace qm {

class SceneRegistry {
public:
    using Builder = std::function<std::unique_ptr<Node>()>;
    using PictureSceneBuilder = std::function<std::unique_ptr<Node>(const std::string& scene_id,
                                                                    const std::string& picture_file)>;

    static SceneRegistry& instance();

    void add(const std::string& scene_id, Builder builder);
    void set_picture_scene_builder(PictureSceneBuilder builder) { picture_builder_ = std::move(builder); }
    // A family of scene ids under one prefix ("scenes/", "characters/")
    // whose members come from data rather than one builder each: `exists`
    // tells whether an id of the family can be built, `build` builds it.
    // A registered screen of the same id wins over the family.
    using FamilyBuilder = std::function<std::unique_ptr<Node>(const std::string& scene_id)>;
    using FamilyExists = std::function<bool(const std::string& scene_id)>;
    void add_family(const std::string& prefix, FamilyExists exists, FamilyBuilder build);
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
    struct Family {
        std::string prefix;
        FamilyExists exists;
        FamilyBuilder build;
    };
    std::vector<Family> families_;
    const Family* family_of(const std::string& scene_id) const;
};

}  // namespace qm
