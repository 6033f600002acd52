#pragma once
// Counts down in game time (paused with the tree, scaled by the time scale)
// and raises `timeout`. A repeating timer adds its period back to what is
// left, so a late frame does not make it drift.
#include "platform/scene/Node.h"

namespace qm {

class Timer : public Node {
public:
    explicit Timer(std::string name = "Timer", double wait_time = 1.0, bool one_shot = false)
        : Node(std::move(name)), wait_time_(wait_time), one_shot_(one_shot) {}

    void start(double wait_time = -1);
    void stop() { running_ = false; time_left_ = 0; }
    bool is_stopped() const { return !running_; }
    double time_left() const { return running_ ? time_left_ : 0; }
    double wait_time() const { return wait_time_; }
    void set_wait_time(double t) { wait_time_ = t; }
    bool one_shot() const { return one_shot_; }
    void set_one_shot(bool v) { one_shot_ = v; }
    // Starts by itself when it enters the tree.
    void set_autostart(bool v) { autostart_ = v; }

    Signal<> timeout;

protected:
    void _ready() override;
    void _process(double delta) override;

private:
    double wait_time_;
    bool one_shot_;
    bool autostart_ = false;
    bool running_ = false;
    double time_left_ = 0;
};

}  // namespace qm
