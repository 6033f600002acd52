#pragma once
// The tree of live nodes and its frame: scaled time, per-frame callbacks,
// input dispatch, pausing, groups, and the end-of-frame point where queued
// frees and screen changes take effect. The current screen is one child of
// the root; long-lived services sit beside it as earlier children.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Node.h"

namespace qm {

class SceneTree {
public:
    // Builds the node tree of a scene id, or returns null and says why.
    using SceneResolver = std::function<std::unique_ptr<Node>(const std::string& scene_id, std::string* error)>;
    // Gets pointer events between the _input and _unhandled_input passes.
    using GuiRouter = std::function<void(InputEvent&)>;

    SceneTree();
    ~SceneTree();
    SceneTree(const SceneTree&) = delete;
    SceneTree& operator=(const SceneTree&) = delete;

    Node* root() const { return root_.get(); }
    Node* current_scene() const { return current_scene_; }
    const std::string& current_scene_id() const { return current_scene_id_; }

    // --- screens ---
    void set_scene_resolver(SceneResolver resolver) { resolver_ = std::move(resolver); }
    // Queues a switch to the screen of `scene_id`; it takes effect at the end
    // of the frame. An unknown id changes nothing, reports false and leaves
    // the reason in last_error().
    bool change_scene(const std::string& scene_id);
    // Queues a switch to a screen built by the caller.
    void change_scene_to(std::unique_ptr<Node> scene, std::string scene_id = "");
    bool reload_current_scene();
    const std::string& last_error() const { return last_error_; }
    Signal<const std::string&> scene_changed;

    // --- the frame ---
    // Runs one frame of `real_delta` seconds: time is scaled, every node that
    // can run gets _process, then queued frees and screen changes apply.
    void step(double real_delta);
    void flush();
    double time_scale() const { return time_scale_; }
    void set_time_scale(double scale) { time_scale_ = scale < 0 ? 0 : scale; }
    bool paused() const { return paused_; }
    void set_paused(bool paused) { paused_ = paused; }
    std::uint64_t frame_count() const { return frames_; }
    // Seconds of scaled game time since the tree started.
    double elapsed() const { return elapsed_; }

    // --- input ---
    void set_gui_router(GuiRouter router) { gui_router_ = std::move(router); }
    void dispatch_input(InputEvent& event);

    // --- groups ---
    std::vector<Node*> get_nodes_in_group(const std::string& group) const;
    void call_group(const std::string& group, const std::function<void(Node*)>& fn) const;

    // --- counts for the developer overlay ---
    std::size_t node_count() const;
    static std::size_t live_node_objects();

    // --- quitting ---
    void quit(int exit_code = 0) { quit_requested_ = true; exit_code_ = exit_code; }
    bool quit_requested() const { return quit_requested_; }
    int exit_code() const { return exit_code_; }

    // A screen may ask for the canvas behind it to stay transparent, so a
    // capture of it keeps its alpha.
    bool transparent_background() const { return transparent_background_; }
    void set_transparent_background(bool on) {
        if (on != transparent_background_) request_redraw();
        transparent_background_ = on;
    }

    // Whether nodes were freed since the last call: their pictures may be
    // unused now (the drawing side lets them go once the next frame holds
    // what it needs).
    bool take_nodes_freed() {
        bool f = nodes_freed_;
        nodes_freed_ = false;
        return f;
    }

    // The tree redraws only when something may have changed; setters call
    // this when what they draw changes, and only then.
    void request_redraw() { redraw_ = true; }
    bool take_redraw() { bool r = redraw_; redraw_ = false; return r; }
    bool redraw_requested() const { return redraw_; }
    // Nodes that run from frame to frame without always changing the
    // picture (a tween typing a line) ask for the next frame here: the loop
    // keeps stepping at the frame rate but draws only when asked to.
    void request_frame() { frame_wanted_ = true; }
    bool take_frame_request() { bool r = frame_wanted_; frame_wanted_ = false; return r; }
    // Nodes waiting for a moment in game time (timers) say how long they
    // wait, so an idle window can sleep until then instead of spinning.
    void wake_in(double game_seconds);
    // Real seconds until the earliest wake asked for during the last step,
    // or a negative number when nothing waits.
    double next_wake() const { return next_wake_; }

    // Calls `fn` on every node under `from` in tree order (parents first).
    static void walk(Node* from, const std::function<void(Node*)>& fn);

private:
    friend class Node;
    void queue_delete(Node* node);
    std::vector<std::pair<Node*, std::weak_ptr<void>>> snapshot() const;

    std::unique_ptr<Node> root_;
    Node* current_scene_ = nullptr;
    std::string current_scene_id_;
    SceneResolver resolver_;
    GuiRouter gui_router_;

    std::vector<std::pair<Node*, std::weak_ptr<void>>> delete_queue_;
    std::unique_ptr<Node> pending_scene_;
    std::string pending_scene_id_;
    bool scene_change_pending_ = false;
    std::string last_error_;

    double time_scale_ = 1.0;
    bool paused_ = false;
    std::uint64_t frames_ = 0;
    double elapsed_ = 0;
    bool quit_requested_ = false;
    int exit_code_ = 0;
    bool redraw_ = true;
    bool transparent_background_ = false;
    bool nodes_freed_ = false;
    bool frame_wanted_ = false;
    double next_wake_ = -1;
};

}  // namespace qm
