/*
 * Steps a sprite through lists of picture paths as time passes. current_ names an entry in
 * animations_ and frame_ indexes its list; a name without an entry counts as no animation and
 * leaves the picture on show. play() sets the direction and the running flag, _process() turns
 * elapsed time into steps, and show_frame() passes the path to Sprite. Signals are emitted in the
 * middle of _process(), so their handlers may change or destroy the sprite.
 */
#include "platform/draw/AnimatedSprite.h"

#include <algorithm>

#include "platform/scene/SceneTree.h"

namespace qm {

AnimatedSprite::AnimatedSprite(std::string name) : Sprite(std::move(name)) {}

void AnimatedSprite::add_animation(const std::string& name, std::vector<std::string> frames, double fps, bool loop) {
    animations_[name] = {std::move(frames), fps, loop};
    // The first animation added becomes the current one. Replacing the current one keeps the frame
    // index, clamped to the new list's length.
    if (current_.empty() || current_ == name) {
        current_ = name;
        frame_ = std::clamp(frame_, 0, std::max(0, frame_count() - 1));
        show_frame();
    }
}

void AnimatedSprite::remove_animation(const std::string& name) {
    animations_.erase(name);
    // current_ keeps the removed name, so adding an animation under that name again makes it show
    // at once.
    if (name == current_) {
        playing_ = false;
        frame_ = 0;
    }
}

const AnimatedSprite::Animation* AnimatedSprite::current_animation() const {
    auto it = animations_.find(current_);
    return it == animations_.end() ? nullptr : &it->second;
}

int AnimatedSprite::frame_count() const {
    const Animation* a = current_animation();
    return a ? static_cast<int>(a->frames.size()) : 0;
}

void AnimatedSprite::show_frame() {
    const Animation* a = current_animation();
    if (!a || a->frames.empty()) return;
    set_picture(a->frames[static_cast<std::size_t>(std::clamp(frame_, 0, frame_count() - 1))]);
}

void AnimatedSprite::set_animation(const std::string& name) {
    if (name == current_) return;
    current_ = name;
    // playing_ is not touched, so a sprite that was playing carries on with the new animation.
    frame_ = 0;
    elapsed_ = 0;
    show_frame();
}

void AnimatedSprite::play(const std::string& name, bool backwards) {
    if (!name.empty() && name != current_) {
        current_ = name;
        // Backwards play begins at the last frame, or at 0 when there are no frames.
        frame_ = backwards ? std::max(0, frame_count() - 1) : 0;
        elapsed_ = 0;
        show_frame();
    } else if (playing_ && backwards == backwards_) {
        return;
    }
    if (!current_animation()) return;
    backwards_ = backwards;
    playing_ = true;
}

void AnimatedSprite::stop() { playing_ = false; }

void AnimatedSprite::set_frame(int frame) {
    int n = frame_count();
    frame = std::clamp(frame, 0, std::max(0, n - 1));
    // Reset even when the frame stays the same, so the chosen frame gets its full time.
    elapsed_ = 0;
    if (frame == frame_) return;
    frame_ = frame;
    show_frame();
    frame_changed.emit();
}

void AnimatedSprite::_process(double delta) {
    const Animation* a = current_animation();
    if (!playing_ || !a || a->frames.empty() || a->fps <= 0 || speed_scale_ <= 0) return;
    // At 5 frames per second and a speed scale of 2 a frame lasts 0.1 s; a delta of 0.25 from zero
    // advances two frames and carries 0.05.
    double period = 1.0 / (a->fps * speed_scale_);
    elapsed_ += delta;
    // A signal handler may destroy this sprite; the token tells that without touching its members.
    auto alive = lifetime_token();
    // Whole frames are consumed and the remainder carried, so the pace never drifts.
    while (elapsed_ >= period && playing_) {
        elapsed_ -= period;
        int n = static_cast<int>(a->frames.size());
        int next = frame_ + (backwards_ ? -1 : 1);
        bool wrapped = next < 0 || next >= n;
        if (wrapped) {
            // The end is noticed only when a further step falls due, so the last frame of a
            // one-shot has had its full time by then.
            if (!a->loop) {
                playing_ = false;
                elapsed_ = 0;
                animation_finished.emit();
                return;
            }
            next = backwards_ ? n - 1 : 0;
        }
        frame_ = next;
        show_frame();
        frame_changed.emit();
        if (alive.expired()) return;
        if (wrapped) {
            animation_finished.emit();
            if (alive.expired()) return;
        }
        // Fetched again because a handler may have switched, replaced or removed the animation.
        a = current_animation();
        if (!a || a->frames.empty()) return;
    }
    if (!playing_) return;
    // The window may sleep until the picture next changes: frames that
    // repeat the one on show change nothing.
    int n = static_cast<int>(a->frames.size());
    // Counts the periods until a different picture is due. For frames A, A, B standing at the
    // first, the second matches and the third differs, so steps ends at 2.
    int steps = 1, at = frame_;
    for (; steps < n; ++steps) {
        int next = at + (backwards_ ? -1 : 1);
        if (next < 0 || next >= n) break;  // the loop's end is an event of its own
        if (a->frames[static_cast<std::size_t>(next)] != a->frames[static_cast<std::size_t>(frame_)]) break;
        at = next;
    }
    if (SceneTree* t = tree()) t->wake_in(std::max(0.0, steps * period - elapsed_));
}

}  // namespace qm
