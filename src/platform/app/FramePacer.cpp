#include "platform/app/FramePacer.h"

#include <algorithm>

namespace qm {

namespace {
// A step may be late by this much more than the loop meant to wait (a slow
// frame, a busy machine) and still count in full.
constexpr double SLACK = 0.25;
}  // namespace

void FramePacer::set_frame_rate(double rate) {
    if (!(rate >= 20.0 && rate <= 500.0)) rate = 60.0;
    period_ = 1.0 / rate;
}

double FramePacer::take_step(double now) {
    if (last_step_ < 0) {
        last_step_ = now;
        return 0;
    }
    double delta = std::max(0.0, now - last_step_);
    last_step_ = now;
    double limit = std::max(planned_wait_, period_) + SLACK;
    planned_wait_ = 0;
    return std::min(delta, limit);
}

double FramePacer::next_frame_after(double now) {
    if (next_frame_ < 0 || next_frame_ + period_ < now) next_frame_ = now;
    next_frame_ += period_;
    planned_wait_ = std::max(0.0, next_frame_ - now);
    return next_frame_;
}

double FramePacer::rest(double now, double wake) {
    // The first frame after a rest is drawn at once, then the schedule runs
    // from there.
    next_frame_ = -1;
    (void)now;
    planned_wait_ = wake < 0 ? 0 : wake;
    return wake;
}

}  // namespace qm
