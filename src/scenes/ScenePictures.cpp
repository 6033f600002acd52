/*
 * Resolves a picture key to nodes under a root, trying the composition list first and a plain
 * picture file second. Both the existence check and the building go through one shared book, which
 * is loaded on first use and stays in memory until a reload drops it.
 */
#include "scenes/ScenePictures.h"

#include <fstream>
#include <memory>
#include <sstream>

#include "story/SceneKeys.h"
#include "platform/draw/PictureCache.h"
#include "platform/draw/Sprite.h"
#include "platform/files/Resources.h"
#include "scenes/SceneComposer.h"
#include "platform/files/Portable.h"

namespace qm {

namespace {

constexpr const char* LIST = "scenes/compositions.txt";

std::unique_ptr<CompositionBook>& book_storage() {
    static std::unique_ptr<CompositionBook> book;
    return book;
}

std::string plain_picture(const std::string& key) { return Resources::picture_file("scenes/" + key); }

}  // namespace

// The returned reference, and any iterator into its pictures, is valid only until
// reload_scene_compositions() destroys the book.
const CompositionBook& scene_compositions() {
    auto& book = book_storage();
    if (!book) {
        // Messages name the file read: with --data-dir it is not data/'s.
        std::string file = path_to_utf8(Resources::path(LIST));
        std::ifstream in(path_from_utf8(file), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        book = std::make_unique<CompositionBook>(parse_compositions(text.str(), file));
        // Streaming from rdbuf() leaves the state of `in` alone, so this catches a file that
        // failed to open, not an empty one. The book is kept even then, so later calls neither
        // retry nor report again.
        if (!in) book->errors.push_back(file + ": cannot be read; the scene pictures show the placeholder");
        check_composition_files(*book, file);
        for (const auto& e : book->errors) PictureCache::report(e);
    }
    return *book;
}

// Only drops the book; the next lookup reads the file.
void reload_scene_compositions() { book_storage().reset(); }

std::string picture_key_of(const std::string& scene_key) { return scene_keys::picture_of(scene_key); }

bool scene_picture_exists(const std::string& picture_key) {
    if (picture_key.empty()) return false;
    return scene_compositions().pictures.count(picture_key) > 0 || !plain_picture(picture_key).empty();
}

bool compose_scene_picture(const std::string& picture_key, Node& root) {
    const auto& book = scene_compositions();
    // A listed key wins even when a plain file of that name exists.
    if (auto it = book.pictures.find(picture_key); it != book.pictures.end()) {
        build_composition(it->second, root);
        return true;
    }
    std::string file = picture_key.empty() ? std::string{} : plain_picture(picture_key);
    if (file.empty()) return false;
    auto* layers = root.add<CanvasItem>("Layers");
    auto* sprite = layers->add<Sprite>(picture_key, file);
    // Uncentred, so the picture extends from its top left corner across the 1920 by 1080 canvas.
    sprite->set_centered(false);
    sprite->set_picture_size({1920, 1080});
    return true;
}

}  // namespace qm
