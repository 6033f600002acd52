#pragma once
// When the window's frame loop steps the tree and how far. Frames follow a
// fixed schedule at the display's rate (60 a second by default), so input
// between two frames never brings the next one forward; the tree always
// advances by the real time that went by since its last step, so a timer
// fires on time however long the loop slept. Pure arithmetic on seconds
// the caller reads from its clock: the loop owns the clock, and tests drive
// the pacer with one of their own.
namespace qm {

class FramePacer {
public:
    explicit FramePacer(double frame_rate = 60.0) { set_frame_rate(frame_rate); }

    // Rates outside 20 to 500 frames a second (a display that reports 0)
    // fall back to 60.
    void set_frame_rate(double rate);
    double frame_period() const { return period_; }

    // The seconds to advance the tree by at `now`, and the step is taken.
    // It is the real time since the last step, but never more than the
    // loop meant to wait plus a quarter second, so a machine that was
    // suspended for an hour does not fire an hour of timers at once.
    double take_step(double now);

    // After a frame in which something moves (it drew, or a tween wants
    // the next step): the time the next frame is due. Late frames start the
    // schedule again from now instead of rushing to catch up.
    double next_frame_after(double now);
    // After a frame in which nothing moved: how long to sleep. `wake` is
    // the tree's next wake in real seconds (negative: none); the result is
    // negative when only an event can wake the loop.
    double rest(double now, double wake);

private:
    double period_ = 1.0 / 60.0;
    double last_step_ = -1;
    double next_frame_ = -1;
    double planned_wait_ = 0;
};

}  // namespace qm
