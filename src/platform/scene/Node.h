#pragma once
// The building block of every screen: a named node with ordered children.
// Screens and widgets are classes derived from Node and find each other by
// fixed child paths ("StoryPlayer/StoryManager", "../../blocker"). Structural
// changes that would pull a node out from under a running callback (freeing,
// changing screens) are queued and applied by the tree at the end of the frame.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputEvent.h"
#include "platform/base/Signal.h"

namespace qm {

class SceneTree;

class Node : public SignalOwner {
public:
    // Whether the node runs while the tree is paused.
    enum class PauseMode { Inherit, Stop, Process };

    explicit Node(std::string name = "Node");
    ~Node() override;

    // --- identity and hierarchy ---
    const std::string& name() const { return name_; }
    void set_name(std::string name);
    Node* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    std::size_t child_count() const { return children_.size(); }
    Node* child(std::size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
    int index_in_parent() const;

    // Adds a child at the end (or at `index`). A name already taken among the
    // siblings gets a number appended, so paths stay unambiguous.
    Node* add_child(std::unique_ptr<Node> child, int index = -1);
    template <class T, class... A>
    T* add(A&&... args) {
        return static_cast<T*>(add_child(std::make_unique<T>(std::forward<A>(args)...)));
    }
    // Detaches a child and hands it back; the caller decides its fate.
    std::unique_ptr<Node> remove_child(Node* child);
    void move_child(Node* child, int to_index);

    // Paths: "A/B/C" relative to this node, ".." for the parent, "." for
    // itself, and "/root/..." from the top of the tree.
    Node* get_node(std::string_view path) const;
    template <class T>
    T* get(std::string_view path) const { return dynamic_cast<T*>(get_node(path)); }
    bool has_node(std::string_view path) const { return get_node(path) != nullptr; }
    std::string get_path() const;
    bool is_ancestor_of(const Node* other) const;

    // --- tree membership ---
    SceneTree* tree() const { return tree_; }
    bool is_inside_tree() const { return tree_ != nullptr; }
    bool is_ready() const { return ready_done_; }

    // Frees the node (and its children) at the end of the frame.
    void queue_free();
    bool is_queued_for_deletion() const { return queued_for_deletion_; }

    // --- groups: tree-wide named sets of nodes ---
    void add_to_group(const std::string& group);
    void remove_from_group(const std::string& group);
    bool is_in_group(const std::string& group) const;
    const std::vector<std::string>& groups() const { return groups_; }

    // --- frame callbacks ---
    void set_process(bool on) { process_enabled_ = on; }
    bool is_processing() const { return process_enabled_; }
    void set_pause_mode(PauseMode mode) { pause_mode_ = mode; }
    PauseMode pause_mode() const { return pause_mode_; }
    // True when this node would run now, given the tree's pause state.
    bool can_process() const;

    Signal<> tree_entered;
    Signal<> ready;
    Signal<> tree_exiting;

protected:
    // Overridables, called by the tree.
    virtual void _enter_tree() {}
    virtual void _ready() {}
    virtual void _exit_tree() {}
    virtual void _process(double /*delta*/) {}
    virtual void _input(InputEvent& /*event*/) {}
    virtual void _unhandled_input(InputEvent& /*event*/) {}

private:
    friend class SceneTree;
    void propagate_enter(SceneTree* tree);
    void propagate_ready();
    void propagate_exit();
    std::string unique_child_name(const std::string& wanted, const Node* except) const;
    bool effective_process_when_paused() const;

    std::string name_;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    SceneTree* tree_ = nullptr;
    std::vector<std::string> groups_;
    PauseMode pause_mode_ = PauseMode::Inherit;
    bool process_enabled_ = true;
    bool ready_done_ = false;
    bool queued_for_deletion_ = false;
};

}  // namespace qm
