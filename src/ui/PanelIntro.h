#pragma once
// The "intro" animation every office panel opens with: the panel fades in
// while it rises a few pixels into place, easing out so it settles rather
// than stops. Played backwards it sinks and fades away again, and the panel
// is hidden at the start of the animation so a closed panel takes no clicks.
#include <algorithm>
#include <vector>

#include "services/Globals.h"
#include "platform/draw/CanvasItem.h"
#include "platform/scene/AnimationPlayer.h"

namespace qm {

inline constexpr const char* INTRO = "intro";

// Adds "intro" to `anim`, moving `panel` from `rest` + `rise` to
// `rest` over `length` seconds. A zero `rise` only fades.
inline Animation& add_panel_intro(AnimationPlayer& anim, CanvasItem& panel, Vec2 rest, Vec2 rise, double length) {
    Animation& intro = anim.add_animation(INTRO, length);
    constexpr int STEPS = 8;
    std::vector<std::pair<double, Vec2>> path;
    std::vector<std::pair<double, double>> fade;
    for (int i = 0; i <= STEPS; ++i) {
        double t = static_cast<double>(i) / STEPS;
        double k = 1 - (1 - t) * (1 - t) * (1 - t);
        path.emplace_back(t * length, rest + rise * (1 - k));
        fade.emplace_back(t * length, std::min(1.0, k * 1.25));
    }
    // With reduced motion the panel appears in place and only fades.
    if (rise.x != 0 || rise.y != 0)
        intro.track_vec2([&panel, rest](Vec2 p) { panel.set_position(Globals::motion_reduced() ? rest : p); }, path);
    intro.track([&panel](double a) {
        Color m = panel.modulate();
        panel.set_modulate({m.r, m.g, m.b, a});
    }, fade);
    return intro;
}

// Shows `panel` and plays "intro" forward, or plays it backwards and hides
// the panel once it has faded out.
inline void play_panel_intro(AnimationPlayer& anim, CanvasItem& panel, bool open) {
    if (open) {
        panel.show();
        anim.play(INTRO);
    } else {
        anim.play_backwards(INTRO);
    }
}

// Hides the panel when "intro" has run back to its start.
inline void hide_when_closed(AnimationPlayer& anim, CanvasItem& panel) {
    anim.animation_finished.connect(&panel, [&anim, &panel](const std::string& name) {
        if (name == INTRO && anim.current_position() <= 0) panel.hide();
    });
}

}  // namespace qm
