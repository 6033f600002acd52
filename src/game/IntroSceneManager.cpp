/*
 * Shows one client's intro picture on a full-canvas control and moves on to the office when the
 * picture is done. _ready picks the picture's key, start_intro builds and attaches it, and the
 * picture frees itself after its animation or a fixed hold. Its scene_done signal then leads
 * through scene_ended to go_to_office, which a failed build reaches directly.
 */
#include "game/IntroSceneManager.h"

#include <cstdio>

#include "diagnostics/Debug.h"
#include "story/SceneKeys.h"
#include "services/Globals.h"
#include "platform/draw/Renderer.h"
#include "platform/scene/AnimationPlayer.h"
#include "platform/scene/SceneRegistry.h"
#include "platform/scene/SceneTree.h"
#include "platform/scene/Timer.h"
#include "scenes/scene_script.h"

namespace qm {

IntroSceneManager::IntroSceneManager() : Control("IntroSceneManager") {
    set_rect(Rect2(0, 0, Renderer::CANVAS_WIDTH, Renderer::CANVAS_HEIGHT));
    set_mouse_filter(MouseFilter::Ignore);
}

void IntroSceneManager::_ready() {
    Globals* globals = Globals::get();
    if (!globals) missing_singleton("Globals", "the client intro", "monster1's");
    // Without Globals the screen still runs, with monster1 as the client.
    start_intro(scene_keys::stage_key(globals ? globals->active_monster : std::string("monster1"), "intro"));
}

void IntroSceneManager::start_intro(const std::string& key) {
    std::string id = "scenes/" + key;
    std::string error;
    std::unique_ptr<Node> built = SceneRegistry::instance().instantiate(id, &error);
    auto* picture = dynamic_cast<scene_script*>(built.get());
    if (!picture) {
        // Without its picture the screen would wait forever: the office goes on.
        std::string message = "The client intro " + id + " has no picture (" +
                              (error.empty() ? std::string("not a scene picture") : error) +
                              "); going on to the office.";
        dwarn(message);
        go_to_office();
        return;
    }
    // Ownership moves to a pointer of the derived type only after the cast has succeeded; on the
    // failure path above, built still frees whatever was made.
    built.release();
    std::unique_ptr<scene_script> owned(picture);
    picture->scene_done.connect(this, [this](scene_script* p) { scene_ended(p); });
    add_child(std::move(owned));

    // The picture takes itself away once it has had its moment.
    auto* anim = picture->get<AnimationPlayer>("Anim");
    if (anim && anim->has_animation("intro")) {
        anim->animation_finished.connect(picture, [picture](const std::string& name) {
            // The name check keeps any other animation of the picture from ending it early.
            if (name == "intro") picture->queue_free();
        });
    } else {
        auto* hold = picture->add<Timer>("Hold", HOLD_SECONDS, true);
        hold->timeout.connect(picture, [picture] { picture->queue_free(); });
        hold->start();
    }
}

void IntroSceneManager::scene_ended(scene_script*) { go_to_office(); }

void IntroSceneManager::go_to_office() {
    if (leaving_) return;
    // Set before the scene change, so a scene_done raised while the screen is torn down cannot ask
    // for a second one.
    leaving_ = true;
    if (SceneTree* t = tree(); t && !t->change_scene("game/Game"))
        dwarn("the screen change to game/Game failed: " + t->last_error());
}

}  // namespace qm
