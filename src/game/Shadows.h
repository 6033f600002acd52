#pragma once
// Passers-by behind the office window. At every tick of its timer the
// spawner may send one silhouette walking from one marker to the other,
// never more than max_instance at a time, now and then a dark one.
//
// Children: Left and Right (the two ends of the walk, as markers), Parent
// (where the walkers go), Timer (the repeating spawn timer). A screen places
// the spawner, moves Left and Right to the ends of its window and lets it run;
// make() builds one with its children in place.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/draw/CanvasItem.h"

namespace qm {

class ShadowWalker;
class Timer;

class Shadows : public CanvasItem {
public:
    static constexpr int MAX = 100;

    explicit Shadows(std::string name = "Shadows");
    // A spawner whose walkers cross from `left` to `right` (positions
    // relative to the spawner), with a tick every `interval` seconds.
    static std::unique_ptr<Shadows> make(Vec2 left, Vec2 right, double interval = 2.5);

    int rate = 50;
    int max_instance = 4;
    int dark_chance = 5;

    void spawn_shadow(bool male = true, bool left_to_right = true, bool dark = false);
    // The spawn rule, run at every tick of Timer.
    void _on_Timer_timeout();

    // Where the four draws of a tick come from: the game's one generator
    // unless a test sets its own.
    void set_draw(std::function<std::uint32_t()> draw) { draw_ = std::move(draw); }
    // Walkers show only inside this rectangle of the canvas (a window);
    // without one they show wherever they walk.
    void set_window(Rect2 canvas_rect) {
        window_ = canvas_rect;
        has_window_ = true;
        update();
    }
    bool clips_children() const override { return has_window_; }
    Rect2 clip_rect() const override { return window_; }

    // The walker last made (tests and screens that dress walkers).
    ShadowWalker* last_walker() const { return last_; }

    CanvasItem* LEFT = nullptr;
    CanvasItem* RIGHT = nullptr;
    CanvasItem* PARENT = nullptr;
    Timer* TIMER = nullptr;

protected:
    void _ready() override;

private:
    std::function<std::uint32_t()> draw_;
    ShadowWalker* last_ = nullptr;
    Rect2 window_;
    bool has_window_ = false;
};

}  // namespace qm
