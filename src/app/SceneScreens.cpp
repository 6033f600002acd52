/*
 * Turns scene ids into nodes for the story screens, the scene pictures and the gallery buttons.
 * Fixed screens are registered one by one, while pictures and buttons are families: a test decides
 * whether an id belongs, then a builder receives the id with its prefix cut off. Pictures and
 * buttons share one file lookup, and a button without a picture of its own borrows the
 * placeholder's.
 */
#include "app/SceneScreens.h"

#include "game/ContentEnd.h"
#include "services/Globals.h"
#include "game/IntroSceneManager.h"
#include "game/MainIntro.h"
#include "game/SceneManager.h"
#include "platform/controls/Label.h"
#include "platform/draw/Renderer.h"
#include "platform/draw/Sprite.h"
#include "platform/files/Resources.h"
#include "platform/scene/SceneRegistry.h"
#include "scenes/ScenePictures.h"
#include "scenes/scene_script.h"
#include "ui/CompletionIndex.h"
#include "ui/CompletionIndexPerson.h"
#include "ui/gallery.h"
#include "ui/postscene_buttons.h"

namespace qm {

namespace {

// Cuts by length and does not check the prefix, so pass only ids that start with PICTURES; substr
// throws on an id shorter than the prefix.
std::string key_of(const std::string& scene_id) { return scene_id.substr(std::string(SceneManager::PICTURES).size()); }

std::string picture_file_of(const std::string& picture_key) {
    return Resources::picture_file(SceneManager::PICTURES + picture_key);
}

// Either source is enough: parts that can be composed, or a single picture file.
// build_scene_picture relies on this to have something to show.
bool picture_exists(const std::string& picture_key) {
    return scene_picture_exists(picture_key) || !picture_file_of(picture_key).empty();
}

// The placeholder tells the player, in words the drawn sheet cannot hold,
// that the scene plays on without its picture; its Label carries its name
// like every picture's label.
void dress_placeholder(Node& picture) {
    // A Label that is already there is kept, so the node does not get a second one.
    if (!picture.get_node("Label")) {
        auto* label = picture.add<Label>("Label");
        label->set_rect(Rect2(64, 40, 900, 40));
        label->set_font_size(24);
        label->set_font_color(Color(0.435, 0.561, 0.722));
    }
    auto* caption = picture.add<Label>("Caption", "This picture is not drawn yet");
    caption->set_rect(Rect2(0, 300, Renderer::CANVAS_WIDTH, 70));
    caption->set_align(HAlign::Center);
    caption->set_font(FontStyle::Bold);
    caption->set_font_size(54);
    caption->set_font_color(Color(1.0, 0.851, 0.541));
    caption->set_shadow_color({0, 0, 0, 0.6});
    auto* note = picture.add<Label>("Note", "The story goes on; its picture will follow.");
    note->set_rect(Rect2(0, 380, Renderer::CANVAS_WIDTH, 50));
    note->set_align(HAlign::Center);
    note->set_font_size(30);
    note->set_font_color(Color(0.435, 0.561, 0.722));
}

constexpr const char* GALLERY_BUTTONS = "ui/gallery_buttons/";

// The client a post-end key belongs to: "post_end_week1_c1_…" → CUSTOMER1,
// "…_m3_…" → MONSTER3; empty when the key does not say.
std::string client_tag_of(const std::string& post_end_key) {
    // For "post_end_week1_c1_x", "_week" is found at 8 and the next underscore at 14. The kind is
    // then 'c' at 15, and the number runs from 16 up to the underscore at 17, giving "1" and so
    // CUSTOMER1. Without a closing underscore the number runs to the end of the key. It is not
    // checked to be digits.
    std::size_t at = post_end_key.find("_week");
    if (at == std::string::npos) return {};
    at = post_end_key.find('_', at + 1);
    if (at == std::string::npos || at + 2 >= post_end_key.size()) return {};
    char kind = post_end_key[at + 1];
    std::size_t end = post_end_key.find('_', at + 1);
    std::string number = post_end_key.substr(at + 2, end == std::string::npos ? std::string::npos : end - at - 2);
    if (number.empty() || (kind != 'c' && kind != 'm')) return {};
    return (kind == 'c' ? "CUSTOMER" : "MONSTER") + number;
}

}  // namespace

std::unique_ptr<Node> build_gallery_button(const std::string& post_end_key) {
    auto button = std::make_unique<postscene_buttons>(post_end_key);
    button->story_keys = post_end_key;
    button->week = 1;
    // Its own small picture once drawn; the placeholder until then.
    std::string picture = Resources::picture_file(GALLERY_BUTTONS + post_end_key);
    if (picture.empty()) picture = picture_file_of(SceneManager::PLACEHOLDER);
    button->set_normal_picture(picture);
    // The raw key stays as the caption when there is no Globals or when true_names holds no string
    // under the client's tag.
    std::string caption = post_end_key;
    if (Globals* globals = Globals::get()) {
        const Value* name = globals->true_names.find(client_tag_of(post_end_key));
        if (name && name->is_string()) caption = name->as_string();
    }
    button->set_caption(caption);
    return button;
}

std::unique_ptr<Node> build_scene_picture(const std::string& picture_key) {
    // The scene family tests ids with this same function, so null is mainly for direct callers
    // passing an unknown key.
    if (!picture_exists(picture_key)) return nullptr;
    auto picture = std::make_unique<scene_script>(picture_key);
    // The placeholder is one drawn sheet of our own with its words laid
    // over it; every other picture is composed from the art's parts.
    bool placeholder = picture_key == SceneManager::PLACEHOLDER;
    // The placeholder skips composing altogether. Any other key lands here only when composing
    // reports failure, and is then shown as one sprite stretched over the whole canvas from its
    // top left corner.
    if (placeholder || !compose_scene_picture(picture_key, *picture)) {
        auto* sprite = picture->add<Sprite>("Picture");
        sprite->set_centered(false);
        sprite->set_picture(picture_file_of(picture_key));
        sprite->set_picture_size({Renderer::CANVAS_WIDTH, Renderer::CANVAS_HEIGHT});
    }
    // Runs after the sprite is added, so the captions come later among the children than the sheet
    // they lie on.
    if (placeholder) dress_placeholder(*picture);
    return picture;
}

void register_scene_screens() {
    // Families add up; a second registration (tests build many games in
    // one process) must not list the pictures twice.
    static bool registered = false;
    if (registered) return;
    registered = true;
    SceneRegistry& registry = SceneRegistry::instance();
    registry.add(SceneManager::SCENE_ID, [] { return std::make_unique<SceneManager>(); });
    registry.add(CompletionIndex::SCENE_ID, [] { return std::make_unique<CompletionIndex>(); });
    registry.add(CompletionIndexPerson::SCENE_ID, [] { return std::make_unique<CompletionIndexPerson>(); });
    registry.add(ContentEnd::SCENE_ID, [] { return std::make_unique<ContentEnd>(); });
    registry.add(gallery::SCENE_ID, [] { return std::make_unique<gallery>(); });
    registry.add(IntroSceneManager::SCENE_ID, [] { return std::make_unique<IntroSceneManager>(); });
    registry.add(MainIntro::SCENE_ID, [] { return std::make_unique<MainIntro>(); });
    // Any non-empty key after the prefix is accepted, without looking for a picture, because
    // build_gallery_button falls back to the placeholder. The bare prefix is refused.
    registry.add_family(
        GALLERY_BUTTONS, [](const std::string& id) { return id.size() > std::string(GALLERY_BUTTONS).size(); },
        [](const std::string& id) { return build_gallery_button(id.substr(std::string(GALLERY_BUTTONS).size())); });
    // Unlike the buttons, a scene id belongs to this family only if its picture exists, so an
    // unknown key is turned down before the builder runs.
    registry.add_family(
        SceneManager::PICTURES, [](const std::string& id) { return picture_exists(key_of(id)); },
        [](const std::string& id) { return build_scene_picture(key_of(id)); });
}

}  // namespace qm
