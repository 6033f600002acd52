#include "platform/scene/Tween.h"

#include <algorithm>

#include "platform/scene/SceneTree.h"

namespace qm {

void Tween::add(Track t, const SignalOwner* owner) {
    if (owner) {
        t.owner = owner->lifetime_token();
        t.has_owner = true;
    }
    tweens_.push_back(std::move(t));
}

template <class T>
void Tween::add_lerp(const std::string& key, std::function<void(T)> setter, T from, T to, double duration,
                     double delay, const SignalOwner* owner) {
    Track t;
    t.key = key;
    t.apply = [setter = std::move(setter), from, to](double p) { setter(lerp(from, to, p)); };
    t.duration = duration;
    t.delay = delay;
    add(std::move(t), owner);
}

void Tween::interpolate(const std::string& key, std::function<void(double)> setter, double from, double to,
                        double duration, double delay, const SignalOwner* owner) {
    add_lerp(key, std::move(setter), from, to, duration, delay, owner);
}

void Tween::interpolate_vec2(const std::string& key, std::function<void(Vec2)> setter, Vec2 from, Vec2 to,
                             double duration, double delay, const SignalOwner* owner) {
    add_lerp(key, std::move(setter), from, to, duration, delay, owner);
}

void Tween::interpolate_color(const std::string& key, std::function<void(Color)> setter, Color from, Color to,
                              double duration, double delay, const SignalOwner* owner) {
    add_lerp(key, std::move(setter), from, to, duration, delay, owner);
}

void Tween::interpolate_callback(const std::string& key, double delay, std::function<void()> fn,
                                 const SignalOwner* owner) {
    Track t;
    t.key = key;
    t.callback = std::move(fn);
    t.delay = delay;
    add(std::move(t), owner);
}

bool Tween::remove(const std::string& key) {
    auto before = tweens_.size();
    std::erase_if(tweens_, [&](const Track& t) { return t.key == key; });
    return tweens_.size() != before;
}

void Tween::_process(double delta) {
    if (!active_ || tweens_.empty()) return;
    if (SceneTree* t = tree()) t->request_redraw();
    // Setters may add or remove tweens; work by index on what is there now.
    std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count && i < tweens_.size(); ++i) {
        Track& t = tweens_[i];
        if (t.done) continue;
        if (t.has_owner && t.owner.expired()) {
            t.done = true;
            continue;
        }
        t.elapsed += delta;
        if (t.elapsed < t.delay) continue;
        double run = t.elapsed - t.delay;
        double p = t.duration > 0 ? std::min(1.0, run / t.duration) : 1.0;
        if (t.apply) t.apply(p);
        if (p >= 1.0) t.done = true;
    }
    complete_finished();
}

void Tween::finish_all() {
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        Track& t = tweens_[i];
        if (t.done || (t.has_owner && t.owner.expired())) continue;
        if (t.apply) t.apply(1.0);
        t.done = true;
    }
    complete_finished();
}

void Tween::complete_finished() {
    // Report in the order they were added; callbacks run as they complete.
    std::vector<Track> finished;
    for (auto it = tweens_.begin(); it != tweens_.end();) {
        if (it->done) {
            finished.push_back(std::move(*it));
            it = tweens_.erase(it);
        } else {
            ++it;
        }
    }
    if (finished.empty()) return;
    auto alive = lifetime_token();
    for (auto& t : finished) {
        if (t.has_owner && t.owner.expired()) continue;
        if (t.callback) t.callback();
        if (alive.expired()) return;
        tween_completed.emit(t.key);
        if (alive.expired()) return;
    }
    if (tweens_.empty()) tween_all_completed.emit();
}

}  // namespace qm
