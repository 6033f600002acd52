#pragma once
// Measures a rendered loop, since nobody can listen to it on a build
// machine: its length, its peak and RMS level, and how big the jump from its
// last sample back to its first is against the jumps inside the music. A
// seam step well below the music's own large steps means no click.
#include <vector>

namespace qm {

struct LoopFigures {
    double seconds = 0;
    double peak_db = -200;
    double rms_db = -200;
    double seam_step = 0;     // largest jump from the last frame to the first, of both channels
    double largest_step = 0;  // largest jump between neighbouring samples inside the loop
    double step_999 = 0;      // 99.9 % of the jumps inside the loop are at most this
    // The last and the first 50 ms joined, as the player hears them going
    // round: the largest jump anywhere in those 100 ms. A join whose own step
    // (seam_step) is small beside it is no step at all.
    double seam_window_step = 0;
};

class LoopMeter {
public:
    static LoopFigures measure(const std::vector<float>& interleaved_stereo);
};

}  // namespace qm
