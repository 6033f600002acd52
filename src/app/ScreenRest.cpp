#include "app/ScreenRest.h"

#include "platform/app/App.h"
#include "platform/controls/Gui.h"
#include "platform/draw/AnimatedSprite.h"
#include "platform/draw/Renderer.h"
#include "platform/scene/AnimationPlayer.h"
#include "platform/scene/SceneTree.h"
#include "platform/scene/Timer.h"
#include "platform/scene/Tween.h"

namespace qm {

namespace {
constexpr double STEP = 1.0 / 60.0;

bool something_animates(SceneTree& tree) {
    bool found = false;
    SceneTree::walk(tree.root(), [&](Node* n) {
        if (auto* a = dynamic_cast<AnimationPlayer*>(n); a && a->is_playing()) found = true;
        if (auto* t = dynamic_cast<Tween*>(n); t && t->is_active()) found = true;
        // A face that blinks through the frames of its idle loop moves.
        if (auto* s = dynamic_cast<AnimatedSprite*>(n); s && s->is_playing() && s->frame_count() > 1 && s->is_visible_in_tree())
            found = true;
    });
    // Passers-by walking behind a window move by themselves.
    if (!tree.get_nodes_in_group("shadows").empty()) found = true;
    // A quick repeating timer of the screen drives a moving picture of its
    // own (a line typed over and over). The services' own timers poll
    // queues and draw nothing.
    SceneTree::walk(tree.current_scene(), [&](Node* n) {
        if (auto* t = dynamic_cast<Timer*>(n); t && !t->is_stopped() && !t->one_shot() && t->wait_time() < 2.0)
            found = true;
    });
    return found;
}

// One frame as the window loop runs it; true when it drew.
bool frame(App& app) {
    SceneTree& tree = app.tree();
    tree.step(STEP);
    app.gui().refresh_hover();
    tree.take_frame_request();
    if (!tree.take_redraw()) return false;
    app.renderer().draw_tree(tree);
    return true;
}
}  // namespace

RestFigures measure_screen_at_rest(App& app, const std::string& scene_id, double settle_seconds,
                                   double watch_seconds) {
    RestFigures f;
    SceneTree& tree = app.tree();
    if (!tree.change_scene(scene_id)) {
        f.error = tree.last_error();
        return f;
    }
    tree.flush();
    f.opened = true;
    for (double t = 0; t < settle_seconds; t += STEP) frame(app);
    for (double t = 0; t < watch_seconds; t += STEP) {
        if (frame(app)) ++f.frames_drawn;
        if (something_animates(tree)) f.animating = true;
    }
    return f;
}

}  // namespace qm
