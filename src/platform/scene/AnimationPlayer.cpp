/*
 * Turns keyframes into setter calls and moves a play head over them. An Animation keeps sorted
 * keys inside closures, so apply() can write the values for a given time, while fire_calls() runs
 * the callbacks that a move between two times passes. AnimationPlayer owns its Animations by name
 * and holds one current name, position and speed; start() sets these, and _process() moves the
 * position on through advance(). Playback steps apply the values before the callbacks of the
 * stretch they end on, and a callback may destroy the player, which the lifetime token reveals.
 */
#include "platform/scene/AnimationPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/SceneTree.h"

namespace qm {

namespace {
// Finds the pair of keys around `time` and interpolates with `mix`.
template <class T, class Mix>
T sample(const std::vector<std::pair<double, T>>& keys, double time, Mix mix) {
    // Needs at least one key, sorted by time: front() and back() are read unchecked.
    if (time <= keys.front().first) return keys.front().second;
    if (time >= keys.back().first) return keys.back().second;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (time <= keys[i].first) {
            const auto& a = keys[i - 1];
            const auto& b = keys[i];
            double span = b.first - a.first;
            // Keys (1, 10) and (3, 20) at time 1.5 give t = 0.25, so a linear mix yields 12.5.
            // Where two inner keys share a time, that exact time takes the earlier one and later
            // times start from the other, which makes a jump.
            double t = span > 0 ? (time - a.first) / span : 1.0;
            return mix(a.second, b.second, t);
        }
    }
    return keys.back().second;
}

template <class T>
void sort_keys(std::vector<std::pair<double, T>>& keys) {
    // Stable, so keys with equal times keep the order given, which decides the direction of such a
    // jump.
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}
}  // namespace

Animation& Animation::track(std::function<void(double)> setter, std::vector<std::pair<double, double>> keys) {
    // An empty list adds no track, because sample() cannot handle one.
    if (keys.empty()) return *this;
    sort_keys(keys);
    tracks_.push_back({[setter = std::move(setter), keys = std::move(keys)](double time) {
        setter(sample(keys, time, [](double a, double b, double t) { return lerp(a, b, t); }));
    }});
    return *this;
}

Animation& Animation::track_vec2(std::function<void(Vec2)> setter, std::vector<std::pair<double, Vec2>> keys) {
    if (keys.empty()) return *this;
    sort_keys(keys);
    tracks_.push_back({[setter = std::move(setter), keys = std::move(keys)](double time) {
        setter(sample(keys, time, [](Vec2 a, Vec2 b, double t) { return lerp(a, b, t); }));
    }});
    return *this;
}

Animation& Animation::track_color(std::function<void(Color)> setter, std::vector<std::pair<double, Color>> keys) {
    if (keys.empty()) return *this;
    sort_keys(keys);
    tracks_.push_back({[setter = std::move(setter), keys = std::move(keys)](double time) {
        setter(sample(keys, time, [](const Color& a, const Color& b, double t) { return lerp(a, b, t); }));
    }});
    return *this;
}

// Reuses sample() with a mix that switches only at t = 1, the time of the later key. Keys (0, 1),
// (2, 5), (4, 9) give 1 at time 1.9 (t = 0.95) and 5 at time 2.
Animation& Animation::track_step(std::function<void(double)> setter, std::vector<std::pair<double, double>> keys) {
    if (keys.empty()) return *this;
    sort_keys(keys);
    tracks_.push_back({[setter = std::move(setter), keys = std::move(keys)](double time) {
        setter(sample(keys, time, [](double a, double b, double t) { return t >= 1.0 ? b : a; }));
    }});
    return *this;
}

Animation& Animation::call(double time, std::function<void()> fn) {
    calls_.push_back({time, std::move(fn)});
    // Calls with equal times run in the order they were added going forward, and in reverse order
    // going backwards.
    std::stable_sort(calls_.begin(), calls_.end(), [](const CallKey& a, const CallKey& b) { return a.time < b.time; });
    return *this;
}

void Animation::apply(double time) const {
    for (const auto& t : tracks_) t.apply_at(time);
}

// The starting edge is left out so that adjoining steps run a call once: with a call at 0.5, the
// step 0 to 0.5 runs it and the step 0.5 to 1 does not.
void Animation::fire_calls(double from, double to, const std::weak_ptr<void>& alive) const {
    if (from == to) return;
    if (to > from) {
        for (const auto& c : calls_) {
            if (c.time > from && c.time <= to) c.fn();
            // The callback may have destroyed the player and with it this Animation, so leave
            // before calls_ is touched again.
            if (alive.expired()) return;
        }
    } else {
        for (auto it = calls_.rbegin(); it != calls_.rend(); ++it) {
            if (it->time >= to && it->time < from) it->fn();
            if (alive.expired()) return;
        }
    }
}

Animation& AnimationPlayer::add_animation(const std::string& name, double length) {
    auto& slot = animations_[name];
    // Reusing a name destroys the earlier Animation; pointers and references to it then dangle.
    slot = std::make_unique<Animation>(length);
    return *slot;
}

Animation* AnimationPlayer::get_animation(const std::string& name) {
    auto it = animations_.find(name);
    return it == animations_.end() ? nullptr : it->second.get();
}

double AnimationPlayer::current_length() const {
    auto it = animations_.find(current_);
    return it == animations_.end() ? 0 : it->second->length();
}

void AnimationPlayer::start(const std::string& name, double speed, bool from_end) {
    Animation* anim = get_animation(name);
    if (!anim) return;
    // While the same animation is playing, only the speed changes: turned round at 0.3, it runs
    // back from 0.3. A stopped one also keeps its position unless it already stands at the end it
    // would run towards.
    bool resume = playing_ && name == current_;
    if (!resume && name != current_) position_ = from_end ? anim->length() : 0;
    if (!resume && name == current_ && !playing_) {
        // The same animation again after it finished: restart from its own end.
        if (from_end && position_ <= 0) position_ = anim->length();
        if (!from_end && position_ >= anim->length()) position_ = 0;
    }
    current_ = name;
    speed_ = speed;
    playing_ = true;
    // Shows the starting values at once instead of waiting for the next step.
    anim->apply(position_);
    if (SceneTree* t = tree()) t->request_redraw();
    animation_started.emit(name);
}

void AnimationPlayer::play(const std::string& name, double speed) { start(name, speed, false); }

void AnimationPlayer::play_backwards(const std::string& name) { start(name, -1.0, true); }

// Leaves the tracks' last values in place, even with reset, and emits no signal. Without reset,
// playing the same name again goes on from here.
void AnimationPlayer::stop(bool reset) {
    playing_ = false;
    if (reset) position_ = 0;
}

void AnimationPlayer::seek(double time, bool fire) {
    Animation* anim = get_animation(current_);
    if (!anim) return;
    // The length must not be negative, as std::clamp needs ordered bounds.
    double to = std::clamp(time, 0.0, anim->length());
    double from = position_;
    position_ = to;
    anim->apply(position_);
    if (fire) anim->fire_calls(from, to, lifetime_token());
    if (SceneTree* t = tree()) t->request_redraw();
}

void AnimationPlayer::advance_to_end() {
    Animation* anim = get_animation(current_);
    if (!anim || !playing_) return;
    advance(speed_ >= 0 ? anim->length() - position_ + 1e-9 : position_ + 1e-9);
}

void AnimationPlayer::_process(double delta) { advance(delta); }

void AnimationPlayer::advance(double delta) {
    if (!playing_) return;
    Animation* anim = get_animation(current_);
    if (!anim) {
        playing_ = false;
        return;
    }
    // The loop keeps stepping while this plays; what the tracks change asks
    // for the redraw itself, so a step that changes no pixel draws nothing
    // (a camera that moves by whole pixels, rain that jumps).
    if (SceneTree* t = tree()) t->request_frame();
    // Taken before any callback runs, so it can still be asked once the player is gone.
    auto alive = lifetime_token();
    double step = delta * speed_ * speed_scale_;
    double from = position_;
    double to = from + step;
    double length = anim->length();
    // A looping animation of zero length takes the path below, since fmod by zero gives no usable
    // position.
    if (anim->loop() && length > 0) {
        // Wrap, firing the calls of the tail and of the head.
        if (to > length) {
            // With length 2, a step from 1.9 to 2.2 runs the calls in (1.9, 2], then those at 0,
            // then those in (0, 0.2], and ends at 0.2.
            anim->fire_calls(from, length, alive);
            if (alive.expired()) return;
            to = std::fmod(to, length);
            from = 0;
            anim->fire_calls(-1e-9, 0, alive);
        } else if (to < 0) {
            anim->fire_calls(from, 0, alive);
            if (alive.expired()) return;
            // fmod keeps the sign of `to`: with length 2, -0.2 stays -0.2 and the position becomes
            // 1.8.
            to = length + std::fmod(to, length);
            from = length;
        }
        position_ = to;
        anim->apply(position_);
        anim->fire_calls(from, to, alive);
        return;
    }
    bool finished = false;
    if (to >= length && step > 0) {
        to = length;
        finished = true;
    } else if (to <= 0 && step < 0) {
        to = 0;
        finished = true;
    }
    position_ = to;
    anim->apply(position_);
    // A call key exactly at an end runs when a play starts from that end.
    double from_edge = from;
    // fire_calls() leaves out its starting edge, so the edge is moved slightly outward to include
    // a call at 0 or at the length. A step of zero moves nothing and runs no call.
    if (from == 0 && step > 0) from_edge = -1e-9;
    if (from == length && step < 0) from_edge = length + 1e-9;
    anim->fire_calls(from_edge, to, alive);
    if (alive.expired()) return;
    // A callback may have stopped playback or moved the position elsewhere; then this play did not
    // finish here.
    if (finished && playing_ && position_ == to) {
        playing_ = false;
        // Cleared and copied before emitting, because a handler may start the next animation,
        // which sets playing_ again and overwrites current_.
        std::string name = current_;
        animation_finished.emit(name);
    }
}

}  // namespace qm
