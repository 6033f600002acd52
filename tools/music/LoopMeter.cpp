/*
 * Boils interleaved stereo samples down to levels and jump sizes, so that a click at the loop
 * point shows up as numbers. One pass gathers peak and power, and later ones compare neighbouring
 * frames inside the loop and across its join. An input without a whole frame returns the default
 * figures.
 */
#include "LoopMeter.h"

#include <algorithm>
#include <cmath>

#include "Score.h"

namespace qm {

namespace {

// Silence maps to -200, the same floor the figures start from, because the logarithm of zero is
// minus infinity.
double to_db(double level) { return level > 0 ? 20 * std::log10(level) : -200; }

}  // namespace

LoopFigures LoopMeter::measure(const std::vector<float>& s) {
    LoopFigures f;
    const std::size_t frames = s.size() / 2;
    if (frames == 0) return f;
    f.seconds = static_cast<double>(frames) / kMusicRate;
    double peak = 0, power = 0;
    for (float v : s) {
        peak = std::max(peak, static_cast<double>(std::abs(v)));
        power += static_cast<double>(v) * v;
    }
    f.peak_db = to_db(peak);
    f.rms_db = to_db(std::sqrt(power / static_cast<double>(s.size())));
    std::vector<float> steps;
    steps.reserve(s.size());
    // Two floats back is the previous sample of the same channel.
    for (std::size_t i = 2; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 2]));
    for (std::size_t c = 0; c < 2; ++c)
        f.seam_step = std::max(f.seam_step, static_cast<double>(std::abs(s[c] - s[s.size() - 2 + c])));
    // The joined window: the last 50 ms, then the first 50 ms.
    const std::size_t window = std::min<std::size_t>(frames / 2, kMusicRate / 20);
    // The window is at most half the loop, so tail and head never overlap.
    if (window > 0) {
        std::vector<float> joined(s.end() - static_cast<std::ptrdiff_t>(2 * window), s.end());
        joined.insert(joined.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(2 * window));
        for (std::size_t i = 2; i < joined.size(); ++i)
            f.seam_window_step = std::max(f.seam_window_step, static_cast<double>(std::abs(joined[i] - joined[i - 2])));
    }
    if (!steps.empty()) {
        f.largest_step = *std::max_element(steps.begin(), steps.end());
        // With 101 steps this is index 99, the second largest.
        auto nth = steps.begin() + static_cast<std::ptrdiff_t>(static_cast<double>(steps.size() - 1) * 0.999);
        std::nth_element(steps.begin(), nth, steps.end());
        f.step_999 = *nth;
    }
    return f;
}

}  // namespace qm
