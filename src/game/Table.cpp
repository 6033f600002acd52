/*
 * Lays out the desk and the objects of the office and turns pointer events on them into outlines
 * and scene requests. The constructor adds the pictures, puts the player's face in the mirror and
 * then adds the buttons, whose places come from the same list as the pictures. _enter_tree
 * connects the buttons. A hover goes from the button's item code through the node group of that
 * name to the picture; a click goes to the parent office. Hovers count only after _initialize,
 * except those that reset_focus forces.
 */
#include "game/Table.h"

#include "characters/CharacterScenes.h"
#include "characters/Monster.h"
#include "game/OfficeState.h"
#include "platform/draw/AnimatedSprite.h"
#include "platform/draw/Renderer.h"
#include "platform/scene/SceneTree.h"
#include "ui/BackgroundButton.h"
#include "ui/OfficeLook.h"

namespace qm {

namespace {

// item_code does three jobs: it names the picture file ("mirror" gives office/mirror.svg), the
// group the picture joins and the code its button carries. A hover finds its picture only while
// group and button agree.
struct Placed {
    const char* name;
    const char* item_code;
    Rect2 rect;
};

// Where each object stands in the room, back to front. The buttons follow
// the same order, so where two objects overlap the nearer one takes the click.
constexpr Placed OBJECTS[] = {
    {"Windows", "windows", {60, 100, 560, 560}},
    {"Calendar", "calendar", {1310, 118, 150, 204}},
    {"Shelf", "shelf", {1276, 356, 228, 254}},
    {"Door", "door", {1540, 120, 320, 800}},
    {"Mirror", "mirror", {360, 520, 220, 340}},
    {"CashRegister", "cashregister", {1180, 560, 330, 260}},
    // The night's ledger opens a page, not a scene.
    {"LedgerBook", "ledger", {700, 830, 240, 130}},
};
constexpr Rect2 DESK{0, 760, 1920, 320};
// The glass of the mirror, relative to the mirror's picture.
constexpr Rect2 MIRROR_GLASS{22, 28, 176, 282};

}  // namespace

std::shared_ptr<const OutlineMaterial> OutlineMaterial::load() {
    auto material = std::make_shared<OutlineMaterial>();
    material->color = office_look::amber_core;
    material->width = 5;
    return material;
}

Table::Table() : Control("Table") {
    set_rect(Rect2(0, 0, Renderer::CANVAS_WIDTH, Renderer::CANVAS_HEIGHT));
    set_mouse_filter(MouseFilter::Ignore);

    auto* desk = add<Sprite>("Desk", "office/desk.svg");
    desk->set_centered(false);
    desk->set_position(DESK.position);
    desk->set_picture_size(DESK.size);

    for (const Placed& p : OBJECTS) add_object(p.name, p.item_code, std::string("office/") + p.item_code + ".svg", p.rect);

    // The player's own face, seen in the mirror on the desk.
    auto* mirror = get<Sprite>("Mirror");
    std::unique_ptr<Monster> player = make_figure("player");
    std::unique_ptr<Node> sprite;
    // The body is taken out of the figure because the figure is destroyed when the constructor
    // ends; from here `sprite` owns it until the mirror does. A figure with no body leaves
    // `sprite` empty, and a plain Face is added instead.
    if (AnimatedSprite* body = player->get_body()) sprite = body->parent()->remove_child(body);
    FACE = dynamic_cast<AnimatedSprite*>(sprite.get());
    if (FACE) {
        sprite.release();
        FACE->set_name("Face");
        mirror->add_child(std::unique_ptr<Node>(FACE));
    } else {
        FACE = mirror->add<AnimatedSprite>("Face");
    }
    // The face is 282 * 0.92 = 259.44 high. Its centre sits half of that above the lower edge of
    // the glass (28 + 282 = 310), at y 180.28, so it stands on that edge with about 22.6 left free
    // above it.
    const double face_height = MIRROR_GLASS.size.y * 0.92;
    FACE->set_picture_size({0, face_height});
    FACE->set_centered(true);
    FACE->set_position({MIRROR_GLASS.center().x, MIRROR_GLASS.end().y - face_height / 2});
    // The office plays the face (idle, talking); until then it rests on its
    // first frame, so a quiet office draws nothing.
    if (FACE->has_animation("normal_idle")) FACE->set_animation("normal_idle");
    // The glass in front of the face: a cool sheen across the top.
    auto* sheen = mirror->add<Sprite>("Glass", "office/mirror_glass.svg");
    sheen->set_centered(false);
    sheen->set_position(MIRROR_GLASS.position);
    sheen->set_picture_size(MIRROR_GLASS.size);

    for (const Placed& p : OBJECTS) {
        auto* button = add<BackgroundButton>(std::string(p.name) + "Button", p.item_code);
        button->set_rect(p.rect);
    }
}

Table::~Table() = default;

Sprite* Table::add_object(const std::string& name, const std::string& item_code, const std::string& picture,
                          Rect2 at) {
    auto* sprite = add<Sprite>(name, picture);
    sprite->set_centered(false);
    sprite->set_position(at.position);
    sprite->set_picture_size(at.size);
    sprite->add_to_group(item_code);
    return sprite;
}

void Table::_enter_tree() {
    // Entering the tree a second time would connect the buttons again, and one click would then
    // reach the office twice.
    if (connected_) return;
    connected_ = true;
    for (const auto& child : children()) {
        auto* button = dynamic_cast<BackgroundButton*>(child.get());
        if (!button) continue;
        button->clicked.connect(this, [this](BackgroundButton* b) { _on_button_clicked(b); });
        button->hover.connect(this, [this](BackgroundButton* b, bool on) { _on_button_hovered(b, on); });
    }
}

void Table::_initialize() {
    // Loaded before ready is set, so that a hover passing the ready check has an outline to apply.
    outline = OutlineMaterial::load();
    ready = true;
}

void Table::_on_button_clicked(BackgroundButton* button) {
    auto* office = dynamic_cast<OfficeState*>(parent());
    if (!office || !office->current_scene.is_null() || office->story_active) return;
    office->object_scene(button->item_code);
}

Node* Table::picture_of(const std::string& item_code) const {
    if (item_code.empty() || !tree()) return nullptr;
    std::vector<Node*> group = tree()->get_nodes_in_group(item_code);
    return group.empty() ? nullptr : group.front();
}

// Without override_ a hover is ignored while a scene runs, and that includes the pointer leaving:
// an outline lit before the scene began stays until reset_focus clears it.
void Table::_on_button_hovered(BackgroundButton* button, bool on, bool override_) {
    if (!override_) {
        auto* office = dynamic_cast<OfficeState*>(parent());
        if (!ready || (office && !office->current_scene.is_null())) return;
    }
    auto* sprite = dynamic_cast<Sprite*>(picture_of(button->item_code));
    if (!sprite) return;
    if (on && outline) {
        sprite->set_highlight_color(outline->color);
        sprite->set_highlight_width(outline->width);
        sprite->set_highlight(true);
    } else if (!on) {
        sprite->set_highlight(false);
    }
}

// Uses the ordinary hover handler with override_ set, which skips the ready and scene checks.
// Pictures are looked up through the tree, so outside a tree this changes nothing.
void Table::reset_focus() {
    for (const auto& child : children())
        if (auto* button = dynamic_cast<BackgroundButton*>(child.get())) _on_button_hovered(button, false, true);
}

}  // namespace qm
