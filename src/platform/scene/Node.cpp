/*
 * Keeps the ownership tree of nodes and carries the enter, ready and exit callbacks through it. A
 * parent owns its children through unique_ptr, while parent_ and tree_ are plain back pointers
 * that add_child(), remove_child() and the propagate methods keep in step. Adding under a node
 * that is in a tree runs enter from the top down, then ready from the bottom up; removing runs
 * exit from the bottom up before the child is detached. Sibling names are made unique on adding
 * and renaming, which get_node() relies on to resolve a path to one node.
 */
#include "platform/scene/Node.h"

#include <algorithm>
#include <atomic>

#include "platform/scene/SceneTree.h"

namespace qm {

namespace {
std::atomic<std::size_t> g_live_nodes{0};
}

// Defined here because the counter is visible only in this source file.
std::size_t SceneTree::live_node_objects() { return g_live_nodes.load(); }

Node::Node(std::string name) : name_(std::move(name)) { ++g_live_nodes; }

// Runs no exit callbacks; remove_child() does that. The derived part of this node is already
// destroyed, so a dying child can use its parent only as a plain Node.
Node::~Node() {
    // Children go first, deepest first, so each sees a valid parent while it dies.
    while (!children_.empty()) children_.pop_back();
    --g_live_nodes;
}

void Node::set_name(std::string name) {
    // Passing `this` keeps the node's own current name from counting as taken.
    name_ = parent_ ? parent_->unique_child_name(name, this) : std::move(name);
}

int Node::index_in_parent() const {
    if (!parent_) return -1;
    for (std::size_t i = 0; i < parent_->children_.size(); ++i)
        if (parent_->children_[i].get() == this) return static_cast<int>(i);
    return -1;
}

std::string Node::unique_child_name(const std::string& wanted, const Node* except) const {
    auto taken = [&](const std::string& n) {
        return std::any_of(children_.begin(), children_.end(),
                           [&](const auto& c) { return c.get() != except && c->name_ == n; });
    };
    if (!taken(wanted)) return wanted;
    // Numbering starts at 2: with "Row" and "Row2" present, "Row" becomes "Row3".
    for (int i = 2;; ++i) {
        std::string candidate = wanted + std::to_string(i);
        if (!taken(candidate)) return candidate;
    }
}

Node* Node::add_child(std::unique_ptr<Node> child, int index) {
    if (!child) return nullptr;
    Node* raw = child.get();
    // Chosen before insertion, so the child cannot clash with itself.
    raw->name_ = unique_child_name(raw->name_, nullptr);
    raw->parent_ = this;
    if (index < 0 || static_cast<std::size_t>(index) >= children_.size())
        children_.push_back(std::move(child));
    else
        children_.insert(children_.begin() + index, std::move(child));
    if (tree_) {
        // The whole branch enters before any of it is made ready, so _ready() can look up nodes
        // across the branch.
        raw->propagate_enter(tree_);
        raw->propagate_ready();
        tree_->request_redraw();
    }
    return raw;
}

std::unique_ptr<Node> Node::remove_child(Node* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    // Runs while the child is still attached, so exit callbacks can use its parent and paths.
    if (tree_) child->propagate_exit();
    std::unique_ptr<Node> owned = std::move(*it);
    children_.erase(it);
    owned->parent_ = nullptr;
    if (tree_) tree_->request_redraw();
    return owned;
}

// The index counts positions after the child is taken out: in A, B, C, moving A to 1 gives B, A,
// C. No exit or enter callbacks run, as the child stays in the tree.
void Node::move_child(Node* child, int to_index) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == child; });
    if (it == children_.end()) return;
    std::unique_ptr<Node> owned = std::move(*it);
    children_.erase(it);
    if (to_index < 0 || static_cast<std::size_t>(to_index) >= children_.size())
        children_.push_back(std::move(owned));
    else
        children_.insert(children_.begin() + to_index, std::move(owned));
    if (tree_) tree_->request_redraw();
}

// Returns null when a part is not found, and the node itself for an empty path. An absolute path
// needs the node to be inside a tree.
Node* Node::get_node(std::string_view path) const {
    const Node* at = this;
    if (!path.empty() && path.front() == '/') {
        if (!tree_) return nullptr;
        at = tree_->root();
        path.remove_prefix(1);
        // "/root/..." names the root itself first.
        auto slash = path.find('/');
        std::string_view first = path.substr(0, slash);
        if (first != at->name_) return nullptr;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    while (!path.empty() && at) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Skips doubled and trailing slashes too, so "A//B/" finds the same node as "A/B".
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // Going above the topmost node makes `at` null, which ends the loop and returns null.
            at = at->parent_;
            continue;
        }
        const Node* next = nullptr;
        for (const auto& c : at->children_)
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        at = next;
    }
    return const_cast<Node*>(at);
}

// For a node outside the tree the path starts at its topmost ancestor, so the leading slash does
// not prove membership.
std::string Node::get_path() const {
    if (!parent_) return "/" + name_;
    return parent_->get_path() + "/" + name_;
}

bool Node::is_ancestor_of(const Node* other) const {
    // Starts at the parent, so a node is not its own ancestor; null gives false.
    for (const Node* p = other ? other->parent_ : nullptr; p; p = p->parent_)
        if (p == this) return true;
    return false;
}

void Node::queue_free() {
    // Repeated calls do nothing, so a node is queued once.
    if (queued_for_deletion_) return;
    queued_for_deletion_ = true;
    if (tree_) {
        tree_->queue_delete(this);
    } else if (parent_) {
        // Outside the tree nobody is iterating over this node; free it now.
        parent_->remove_child(this);
    }
}

void Node::add_to_group(const std::string& group) {
    if (!is_in_group(group)) groups_.push_back(group);
}

void Node::remove_from_group(const std::string& group) { std::erase(groups_, group); }

bool Node::is_in_group(const std::string& group) const {
    return std::find(groups_.begin(), groups_.end(), group) != groups_.end();
}

// The nearest node upwards that is not Inherit decides: Inherit under Process under Stop runs. If
// all inherit, the node pauses.
bool Node::effective_process_when_paused() const {
    for (const Node* n = this; n; n = n->parent_) {
        if (n->pause_mode_ == PauseMode::Process) return true;
        if (n->pause_mode_ == PauseMode::Stop) return false;
    }
    return false;
}

bool Node::can_process() const {
    if (!tree_) return false;
    if (!tree_->paused()) return true;
    return effective_process_when_paused();
}

void Node::propagate_enter(SceneTree* tree) {
    // Set before the callbacks, so _enter_tree() can already use tree().
    tree_ = tree;
    _enter_tree();
    tree_entered.emit();
    // Children may be added by _enter_tree; index-based walk keeps up.
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->propagate_enter(tree);
}

void Node::propagate_ready() {
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->propagate_ready();
    // Runs once in the node's life: propagate_exit() leaves ready_done_ set, so adding the node
    // again repeats enter but not ready. Children come first, so a parent's _ready() finds them
    // prepared.
    if (!ready_done_ && tree_) {
        ready_done_ = true;
        _ready();
        ready.emit();
    }
}

void Node::propagate_exit() {
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) (*it)->propagate_exit();
    tree_exiting.emit();
    _exit_tree();
    // Cleared last, because the exit signal and _exit_tree() may still need the tree.
    tree_ = nullptr;
}

}  // namespace qm
