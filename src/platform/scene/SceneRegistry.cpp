/*
 * Resolves a scene id by trying three sources in a fixed order: an exact registration, then the
 * families, then a picture file in the resources. The builders are kept in one process-wide
 * instance, so they must be added before the first lookup that needs them.
 */
#include "platform/scene/SceneRegistry.h"

#include "platform/files/Resources.h"
#include "platform/files/Portable.h"

namespace qm {

SceneRegistry& SceneRegistry::instance() {
    static SceneRegistry registry;
    return registry;
}

// Adding an id a second time replaces its earlier builder.
void SceneRegistry::add(const std::string& scene_id, Builder builder) { builders_[scene_id] = std::move(builder); }

void SceneRegistry::add_family(const std::string& prefix, FamilyExists exists, FamilyBuilder build) {
    families_.push_back({prefix, std::move(exists), std::move(build)});
}

const SceneRegistry::Family* SceneRegistry::family_of(const std::string& scene_id) const {
    // Families are tried in the order they were added, and a matching prefix alone is not enough:
    // if `exists` declines the id, a later family may still take it.
    for (const Family& family : families_)
        if (scene_id.compare(0, family.prefix.size(), family.prefix) == 0 && family.exists(scene_id)) return &family;
    return nullptr;
}

bool SceneRegistry::exists(const std::string& scene_id) const {
    return has_screen(scene_id) || family_of(scene_id) || !Resources::picture_file(scene_id).empty();
}

std::unique_ptr<Node> SceneRegistry::instantiate(const std::string& scene_id, std::string* error) const {
    if (auto it = builders_.find(scene_id); it != builders_.end()) return it->second();
    // A family that builds null does not end the search; the id is then tried as a picture.
    if (const Family* family = family_of(scene_id))
        if (auto node = family->build(scene_id)) return node;
    std::string picture = Resources::picture_file(scene_id);
    if (!picture.empty() && picture_builder_) return picture_builder_(scene_id, picture);
    if (error) {
        *error = "Unknown scene id \"" + scene_id + "\": no screen is registered under it and no picture " +
                 scene_id + ".png or .svg is in " + path_to_utf8(Resources::dir()) +
                 ". Register the screen, or add the picture.";
    }
    return nullptr;
}

std::vector<std::string> SceneRegistry::screen_ids() const {
    std::vector<std::string> ids;
    // Ids come out sorted, as the map keeps them; family and picture ids are not listed.
    for (const auto& [id, b] : builders_) ids.push_back(id);
    return ids;
}

}  // namespace qm
