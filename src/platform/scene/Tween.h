#pragma once
// Linear property tweens. Each tween drives one value from `from` to `to`
// over `duration` seconds after an optional delay, through a setter, and
// reports `tween_completed(key)` when it lands; `tween_all_completed` follows
// once nothing is left running. Time is game time: paused with the tree,
// scaled by the time scale.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/Node.h"

namespace qm {

class Tween : public Node {
public:
    explicit Tween(std::string name = "Tween") : Node(std::move(name)) {}

    // Animates a number. `key` names the tween in tween_completed; `owner`,
    // when given, ends the tween silently if that node is freed first.
    // `drawn_step`, when above 0, says the setter shows only whole multiples
    // of it (a count of typed characters: 1): the tween then lets the frame
    // loop sleep until the value reaches the next one instead of stepping
    // it every frame.
    void interpolate(const std::string& key, std::function<void(double)> setter, double from, double to,
                     double duration, double delay = 0, const SignalOwner* owner = nullptr, double drawn_step = 0);
    void interpolate_vec2(const std::string& key, std::function<void(Vec2)> setter, Vec2 from, Vec2 to,
                          double duration, double delay = 0, const SignalOwner* owner = nullptr);
    void interpolate_color(const std::string& key, std::function<void(Color)> setter, Color from, Color to,
                           double duration, double delay = 0, const SignalOwner* owner = nullptr);
    // Calls fn after `delay` seconds, counted like a tween.
    void interpolate_callback(const std::string& key, double delay, std::function<void()> fn,
                              const SignalOwner* owner = nullptr);

    // Tweens wait for start(); starting again after all completed replays
    // nothing (they are consumed), as one-shot tweens should.
    void start() { active_ = true; }
    void stop_all() { active_ = false; }
    void resume_all() { active_ = true; }
    void remove_all() { tweens_.clear(); }
    bool remove(const std::string& key);
    bool is_active() const { return active_ && !tweens_.empty(); }
    std::size_t running_count() const { return tweens_.size(); }
    // Jumps every tween to its end value and reports them completed.
    void finish_all();

    Signal<const std::string&> tween_completed;
    Signal<> tween_all_completed;

protected:
    void _process(double delta) override;

private:
    struct Track {
        std::uint64_t id = 0;
        std::string key;
        // Takes progress 0..1. Shared so a step can hold on to it while the
        // setter adds or removes tracks and the list moves under it.
        std::shared_ptr<const std::function<void(double)>> apply;
        std::function<void()> callback;
        double duration = 0;
        double delay = 0;
        double elapsed = 0;
        std::weak_ptr<void> owner;
        bool has_owner = false;
        bool done = false;
        // For a number with a drawn step: where it runs, and the step.
        double from = 0, to = 0, drawn_step = 0;
    };
    void add(Track t, const SignalOwner* owner);
    template <class T>
    void add_lerp(const std::string& key, std::function<void(T)> setter, T from, T to, double duration, double delay,
                  const SignalOwner* owner);
    void complete_finished();
    Track* find(std::uint64_t id);
    // Game seconds until something the tracks draw can change, or a
    // negative number when that may be any frame.
    double next_visible_change() const;

    std::vector<Track> tweens_;
    std::uint64_t next_id_ = 1;
    bool active_ = false;
};

}  // namespace qm
