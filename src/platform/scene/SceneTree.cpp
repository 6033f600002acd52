/*
 * Runs the live node tree frame by frame. step() scales the time, calls _process on a snapshot of
 * the nodes, then lets flush() carry out queued deletions before a queued screen swap. Deletions
 * and swaps wait in queues so that nodes stay in place while callbacks run. Node pointers held
 * across callbacks are paired with a weak lifetime token, checked before use because a callback
 * may free other nodes.
 */
#include "platform/scene/SceneTree.h"

#include <algorithm>

namespace qm {

SceneTree::SceneTree() : root_(std::make_unique<Node>("root")) {
    root_->set_pause_mode(Node::PauseMode::Stop);
    root_->propagate_enter(this);
    root_->propagate_ready();
}

SceneTree::~SceneTree() {
    // Exit callbacks run while the whole tree still exists; a pending scene was never attached, so
    // it is simply destroyed.
    if (root_) root_->propagate_exit();
    pending_scene_.reset();
    root_.reset();
}

bool SceneTree::change_scene(const std::string& scene_id) {
    if (!resolver_) {
        last_error_ = "No screens are registered; cannot change to \"" + scene_id + "\".";
        return false;
    }
    std::string error;
    // The new scene is built right away; only attaching it waits for flush().
    auto scene = resolver_(scene_id, &error);
    if (!scene) {
        last_error_ = error.empty() ? "Unknown scene id \"" + scene_id + "\"." : error;
        return false;
    }
    change_scene_to(std::move(scene), scene_id);
    return true;
}

void SceneTree::change_scene_to(std::unique_ptr<Node> scene, std::string scene_id) {
    // A second request before the flush destroys the scene queued first. A null scene is valid and
    // leaves the tree without a current screen.
    pending_scene_ = std::move(scene);
    pending_scene_id_ = std::move(scene_id);
    scene_change_pending_ = true;
}

bool SceneTree::reload_current_scene() {
    if (current_scene_id_.empty()) return false;
    return change_scene(current_scene_id_);
}

std::vector<std::pair<Node*, std::weak_ptr<void>>> SceneTree::snapshot() const {
    std::vector<std::pair<Node*, std::weak_ptr<void>>> nodes;
    walk(root_.get(), [&](Node* n) { nodes.emplace_back(n, n->lifetime_token()); });
    return nodes;
}

void SceneTree::wake_in(double game_seconds) {
    if (time_scale_ <= 0) return;
    // Converts game time to real time: 3 game seconds at scale 2 are 1.5 real seconds. At scale 0
    // game time stands still, so no wake is recorded.
    double real = game_seconds / time_scale_;
    if (real < 0) real = 0;
    if (next_wake_ < 0 || real < next_wake_) next_wake_ = real;
}

void SceneTree::step(double real_delta) {
    double delta = real_delta * time_scale_;
    // Cleared before the callbacks, so wakes from earlier frames do not linger and waiting nodes
    // must ask again.
    next_wake_ = -1;
    ++frames_;
    elapsed_ += delta;
    // Nodes added during this loop are not in the snapshot and get their first _process in the
    // next step.
    for (auto& [node, alive] : snapshot()) {
        if (alive.expired() || node->tree_ != this || node->queued_for_deletion_) continue;
        if (!node->process_enabled_ || !node->can_process()) continue;
        node->_process(delta);
    }
    flush();
}

void SceneTree::queue_delete(Node* node) { delete_queue_.emplace_back(node, node->lifetime_token()); }

void SceneTree::flush() {
    // Frees first, in the order asked; a node whose parent went first is
    // already gone and is skipped.
    while (!delete_queue_.empty()) {
        // Taking the queue out first lets destructors and exit callbacks queue more deletions
        // without disturbing this loop; the outer loop picks them up.
        auto queue = std::move(delete_queue_);
        delete_queue_.clear();
        for (auto& [node, alive] : queue) {
            if (alive.expired()) continue;
            // Forgetting the current screen here keeps the swap below from removing it again.
            if (node == current_scene_) {
                current_scene_ = nullptr;
                current_scene_id_.clear();
            }
            if (Node* p = node->parent()) {
                auto owned = p->remove_child(node);
                owned.reset();
                nodes_freed_ = true;
            }
        }
    }
    if (scene_change_pending_) {
        // Reset before any callback runs, so a change requested during the swap stays queued.
        scene_change_pending_ = false;
        if (current_scene_) {
            auto old = root_->remove_child(current_scene_);
            current_scene_ = nullptr;
            old.reset();
        }
        if (pending_scene_) {
            // The id is set before attaching, so code run by add_child() reads the new id, while
            // current_scene() is still null until it returns.
            current_scene_id_ = pending_scene_id_;
            current_scene_ = root_->add_child(std::move(pending_scene_));
        } else {
            current_scene_id_.clear();
        }
        request_redraw();
        scene_changed.emit(current_scene_id_);
        // Frees asked for while the new screen got ready take effect now too.
        if (!delete_queue_.empty() || scene_change_pending_) flush();
    }
}

void SceneTree::dispatch_input(InputEvent& event) {
    // Walking the snapshot backwards offers input to later siblings first and to children before
    // their parents.
    auto nodes = snapshot();
    for (auto it = nodes.rbegin(); it != nodes.rend() && !event.handled; ++it) {
        auto& [node, alive] = *it;
        if (alive.expired() || node->tree_ != this || !node->can_process()) continue;
        node->_input(event);
    }
    if (!event.handled && gui_router_) gui_router_(event);
    if (event.handled) return;
    // Earlier handlers may have added or removed nodes, so the second pass needs a fresh snapshot.
    nodes = snapshot();
    for (auto it = nodes.rbegin(); it != nodes.rend() && !event.handled; ++it) {
        auto& [node, alive] = *it;
        if (alive.expired() || node->tree_ != this || !node->can_process()) continue;
        node->_unhandled_input(event);
    }
}

std::vector<Node*> SceneTree::get_nodes_in_group(const std::string& group) const {
    std::vector<Node*> found;
    walk(root_.get(), [&](Node* n) {
        if (n->is_in_group(group)) found.push_back(n);
    });
    return found;
}

void SceneTree::call_group(const std::string& group, const std::function<void(Node*)>& fn) const {
    std::vector<std::pair<Node*, std::weak_ptr<void>>> members;
    // Members are collected before `fn` runs, so it may change groups or free nodes without
    // upsetting the walk.
    for (Node* n : get_nodes_in_group(group)) members.emplace_back(n, n->lifetime_token());
    for (auto& [n, alive] : members)
        if (!alive.expired()) fn(n);
}

std::size_t SceneTree::node_count() const {
    std::size_t count = 0;
    walk(root_.get(), [&](Node*) { ++count; });
    return count;
}

void SceneTree::walk(Node* from, const std::function<void(Node*)>& fn) {
    if (!from) return;
    fn(from);
    for (std::size_t i = 0; i < from->child_count(); ++i) walk(from->child(i), fn);
}

}  // namespace qm
