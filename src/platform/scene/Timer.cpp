#include "platform/scene/Timer.h"

#include "platform/scene/SceneTree.h"

namespace qm {

void Timer::start(double wait_time) {
    if (wait_time > 0) wait_time_ = wait_time;
    time_left_ = wait_time_;
    running_ = true;
    // Started during a frame after its own turn (from another timer's
    // timeout), it would ask for no wake this frame, and a still window
    // would sleep until the next event instead of until it is due.
    if (SceneTree* t = tree()) t->wake_in(time_left_);
}

void Timer::_ready() {
    if (autostart_) start();
}

void Timer::_process(double delta) {
    if (!running_) return;
    time_left_ -= delta;
    // A single long frame may span several periods of a repeating timer;
    // each period fires once, as it would have at a finer step.
    while (running_ && time_left_ <= 0) {
        if (one_shot_) {
            running_ = false;
            time_left_ = 0;
        } else if (wait_time_ > 0) {
            time_left_ += wait_time_;
        } else {
            time_left_ = 0;
        }
        timeout.emit();
        if (wait_time_ <= 0) break;
    }
    if (running_ && tree()) tree()->wake_in(time_left_);
}

}  // namespace qm
