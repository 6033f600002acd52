#pragma once
// Named animations of keyframed property tracks and call tracks, played
// forward or backwards in game time. Panels open by playing "intro" forward
// and close by playing it backwards. Events: animation_started(name) when a
// play begins and animation_finished(name) when it reaches its end (or its
// start, played backwards).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/Node.h"

namespace qm {

// One animation: its length and its tracks.
class Animation {
public:
    explicit Animation(double length = 1.0) : length_(length) {}

    double length() const { return length_; }
    void set_length(double l) { length_ = l; }
    bool loop() const { return loop_; }
    void set_loop(bool l) { loop_ = l; }

    // A number track: keyframes (time, value), linearly interpolated, the
    // value held before the first and after the last key.
    Animation& track(std::function<void(double)> setter, std::vector<std::pair<double, double>> keys);
    Animation& track_vec2(std::function<void(Vec2)> setter, std::vector<std::pair<double, Vec2>> keys);
    Animation& track_color(std::function<void(Color)> setter, std::vector<std::pair<double, Color>> keys);
    // A step track: holds each key's value until the next key (visibility,
    // frame numbers and the like).
    Animation& track_step(std::function<void(double)> setter, std::vector<std::pair<double, double>> keys);
    // A call track: fn runs when playback passes `time`, in either direction.
    Animation& call(double time, std::function<void()> fn);

    // Applies every value track at `time`.
    void apply(double time) const;
    // Runs the calls whose time lies in (from, to] going forward, or
    // [to, from) going backwards.
    void fire_calls(double from, double to, const std::weak_ptr<void>& alive) const;

private:
    struct ValueTrack {
        std::function<void(double)> apply_at;  // takes the animation time
    };
    struct CallKey {
        double time;
        std::function<void()> fn;
    };
    double length_;
    bool loop_ = false;
    std::vector<ValueTrack> tracks_;
    std::vector<CallKey> calls_;
};

class AnimationPlayer : public Node {
public:
    explicit AnimationPlayer(std::string name = "AnimationPlayer") : Node(std::move(name)) {}

    Animation& add_animation(const std::string& name, double length);
    bool has_animation(const std::string& name) const { return animations_.count(name) != 0; }
    Animation* get_animation(const std::string& name);

    // Plays from the start (or from the end, backwards). Playing the
    // animation that is already current continues from where it stands,
    // so a panel closed half-way opens again from there.
    void play(const std::string& name, double speed = 1.0);
    void play_backwards(const std::string& name);
    void stop(bool reset = false);
    bool is_playing() const { return playing_; }
    const std::string& current_animation() const { return current_; }
    const std::string& assigned_animation() const { return current_; }
    double current_position() const { return position_; }
    double current_length() const;
    bool playing_backwards() const { return speed_ < 0; }
    void set_speed_scale(double s) { speed_scale_ = s; }

    // Moves the play head to `time`, applying the tracks; calls between the
    // old and new position run when `fire_calls` is set.
    void seek(double time, bool fire_calls = false);
    // Jumps to the end in the current direction, applies the final values,
    // runs the remaining calls and reports animation_finished.
    void advance_to_end();
    // Steps playback by `delta` seconds right now (tests, skipping).
    void advance(double delta);

    Signal<const std::string&> animation_started;
    Signal<const std::string&> animation_finished;

protected:
    void _process(double delta) override;

private:
    void start(const std::string& name, double speed, bool from_end);

    std::map<std::string, std::unique_ptr<Animation>> animations_;
    std::string current_;
    double position_ = 0;
    double speed_ = 1;
    double speed_scale_ = 1;
    bool playing_ = false;
};

}  // namespace qm
