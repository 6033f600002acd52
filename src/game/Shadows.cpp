/*
 * Spawns silhouettes on a timer. _ready looks up the children by name and starts the Timer; a tick
 * runs _on_Timer_timeout, which counts the walkers in the group "shadows", takes its random draws
 * and may call spawn_shadow. A walker then moves by itself and leaves that group at the end of its
 * walk, which frees its place in the count.
 */
#include "game/Shadows.h"

#include "game/ShadowWalker.h"
#include "platform/files/OS.h"
#include "platform/scene/SceneRegistry.h"
#include "platform/scene/SceneTree.h"
#include "platform/scene/Timer.h"

namespace qm {

Shadows::Shadows(std::string name) : CanvasItem(std::move(name)) {}

std::unique_ptr<Shadows> Shadows::make(Vec2 left, Vec2 right, double interval) {
    auto s = std::make_unique<Shadows>();
    s->add<CanvasItem>("Left")->set_position(left);
    s->add<CanvasItem>("Right")->set_position(right);
    s->add<CanvasItem>("Parent");
    s->add<Timer>("Timer", interval, false);
    return s;
}

void Shadows::_ready() {
    LEFT = get<CanvasItem>("Left");
    RIGHT = get<CanvasItem>("Right");
    PARENT = get<CanvasItem>("Parent");
    TIMER = get<Timer>("Timer");
    // The game's generator is seeded from the clock at start, or from
    // --seed for a repeatable run; seeding it again here would undo that.
    if (TIMER) {
        TIMER->set_one_shot(false);
        TIMER->timeout.connect(this, [this] { _on_Timer_timeout(); });
        TIMER->start();
    }
}

void Shadows::_on_Timer_timeout() {
    SceneTree* t = tree();
    std::size_t alive = t ? t->get_nodes_in_group("shadows").size() : 0;
    // A negative max_instance counts as 0; cast without the clamp it would become a huge limit.
    if (alive >= static_cast<std::size_t>(std::max(0, max_instance))) return;
    auto draw = [this] { return draw_ ? draw_() : OS::randi(); };
    // Four draws are taken before the decision, so a tick below the limit uses four numbers
    // whether or not it spawns. At rate 50 the remainders 0 to 50 spawn, at rate 80 only 0 to 20.
    // With dark_chance 5, 96 to 99 make a dark walker.
    bool male = draw() % 2 == 1;
    bool left_to_right = draw() % 2 == 1;
    bool dark = static_cast<int>(draw() % MAX) > MAX - dark_chance;
    bool spawn = static_cast<int>(draw() % MAX) <= MAX - rate;
    if (spawn) spawn_shadow(male, left_to_right, dark);
}

void Shadows::spawn_shadow(bool male, bool left_to_right, bool dark) {
    std::unique_ptr<Node> made = SceneRegistry::instance().instantiate(ShadowWalker::SCENE_ID);
    std::unique_ptr<ShadowWalker> walker;
    if (auto* w = dynamic_cast<ShadowWalker*>(made.get())) {
        made.release();
        walker.reset(w);
    } else {
        walker = std::make_unique<ShadowWalker>();
    }
    // Set before add_child, because the walker chooses its picture and its flip in _enter_tree.
    walker->left_to_right = left_to_right;
    walker->male = male;
    walker->dark = dark;
    Node* holder = PARENT ? static_cast<Node*>(PARENT) : static_cast<Node*>(this);
    auto* w = static_cast<ShadowWalker*>(holder->add_child(std::move(walker)));
    CanvasItem* from = left_to_right ? LEFT : RIGHT;
    CanvasItem* to = left_to_right ? RIGHT : LEFT;
    if (from) w->set_global_position(from->global_position());
    // Without an end point the walker's _process returns at once and it stands still.
    if (to) w->x_end_point = to->global_position().x;
    w->add_to_group("shadows");
    last_ = w;
}

}  // namespace qm
