#include "platform/scene/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/SceneTree.h"

namespace qm {

void Tween::add(Track t, const SignalOwner* owner) {
    if (owner) {
        t.owner = owner->lifetime_token();
        t.has_owner = true;
    }
    t.id = next_id_++;
    tweens_.push_back(std::move(t));
}

template <class T>
void Tween::add_lerp(const std::string& key, std::function<void(T)> setter, T from, T to, double duration,
                     double delay, const SignalOwner* owner) {
    Track t;
    t.key = key;
    t.apply = std::make_shared<const std::function<void(double)>>(
        [setter = std::move(setter), from, to](double p) { setter(lerp(from, to, p)); });
    t.duration = duration;
    t.delay = delay;
    add(std::move(t), owner);
}

void Tween::interpolate(const std::string& key, std::function<void(double)> setter, double from, double to,
                        double duration, double delay, const SignalOwner* owner, double drawn_step) {
    add_lerp(key, std::move(setter), from, to, duration, delay, owner);
    Track& t = tweens_.back();
    t.from = from;
    t.to = to;
    t.drawn_step = drawn_step > 0 && std::isfinite(drawn_step) ? drawn_step : 0;
}

double Tween::next_visible_change() const {
    double soonest = -1;
    auto consider = [&](double seconds) {
        seconds = std::max(seconds, 0.0);
        if (soonest < 0 || seconds < soonest) soonest = seconds;
    };
    for (const Track& t : tweens_) {
        if (t.done) continue;
        if (t.elapsed < t.delay) {
            consider(t.delay - t.elapsed);
            continue;
        }
        if (t.drawn_step <= 0 || t.duration <= 0 || t.to == t.from) return -1;
        double run = t.elapsed - t.delay;
        double p = std::min(1.0, run / t.duration);
        double value = t.from + (t.to - t.from) * p;
        // The next multiple of the step in the direction of travel, or the end.
        double steps = value / t.drawn_step;
        double next = t.to > t.from ? (std::floor(steps + 1e-9) + 1) * t.drawn_step
                                    : (std::ceil(steps - 1e-9) - 1) * t.drawn_step;
        double p_next = (next - t.from) / (t.to - t.from);
        // A hair late rather than early: woken before the value gets there,
        // the loop would step once for nothing and sleep again.
        double at = std::min(1.0, p_next) * t.duration + 1e-5;
        consider(at - run);
    }
    return soonest;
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

Tween::Track* Tween::find(std::uint64_t id) {
    for (Track& t : tweens_)
        if (t.id == id) return &t;
    return nullptr;
}

void Tween::_process(double delta) {
    if (!active_ || tweens_.empty()) return;
    // A setter may add or remove tracks, which moves the list: step the
    // tracks there were at the start by id, and find each one again after
    // its setter ran instead of holding on to it.
    std::vector<std::uint64_t> ids;
    ids.reserve(tweens_.size());
    for (const Track& t : tweens_) ids.push_back(t.id);
    for (std::uint64_t id : ids) {
        Track* t = find(id);
        if (!t || t->done) continue;
        if (t->has_owner && t->owner.expired()) {
            t->done = true;
            continue;
        }
        t->elapsed += delta;
        if (t->elapsed < t->delay) continue;
        double run = t->elapsed - t->delay;
        double p = t->duration > 0 ? std::min(1.0, run / t->duration) : 1.0;
        if (auto apply = t->apply) {
            auto alive = lifetime_token();
            (*apply)(p);
            if (alive.expired()) return;
            t = find(id);
            if (!t) continue;
        }
        if (p >= 1.0) t->done = true;
    }
    complete_finished();
    // The setters ask for a redraw when what they draw changes; the tween
    // keeps the loop coming back while it runs: every frame, or when a
    // drawn step says the next change is due.
    if (SceneTree* t = tree(); t && active_ && !tweens_.empty()) {
        double next = next_visible_change();
        if (next < 0)
            t->request_frame();
        else
            t->wake_in(next);
    }
}

void Tween::finish_all() {
    std::vector<std::uint64_t> ids;
    for (const Track& t : tweens_) ids.push_back(t.id);
    auto alive = lifetime_token();
    for (std::uint64_t id : ids) {
        Track* t = find(id);
        if (!t || t->done || (t->has_owner && t->owner.expired())) continue;
        if (auto apply = t->apply) {
            (*apply)(1.0);
            if (alive.expired()) return;
            t = find(id);
            if (!t) continue;
        }
        t->done = true;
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
