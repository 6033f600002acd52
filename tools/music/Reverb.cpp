/*
 * Adds a room tail to a stereo pair. Both inputs are folded to mono, which then runs through
 * parallel combs and a chain of all-passes once for each output side. The sides differ only in
 * their delay lengths. Delay lines start empty on each call, so no tail carries over.
 */
#include "Reverb.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace qm {

namespace {

// Prime lengths, in samples at 44.1 kHz, so no two echoes line up.
constexpr std::array<std::size_t, 8> kCombs = {1103, 1187, 1277, 1361, 1423, 1493, 1559, 1613};
constexpr std::array<std::size_t, 4> kAllPasses = {557, 443, 347, 227};
// Added to every delay of the right side, about half a millisecond, so the two tails differ.
constexpr std::size_t kSpread = 23;

void run_channel(const std::vector<float>& in, std::vector<float>& out, std::size_t spread, double feedback,
                 double damp) {
    out.assign(in.size(), 0.0f);
    std::vector<double> sum(in.size(), 0.0);
    for (std::size_t length : kCombs) {
        std::vector<double> line(length + spread, 0.0);
        std::size_t pos = 0;
        double low = 0;
        for (std::size_t i = 0; i < in.size(); ++i) {
            double y = line[pos];
            // A one-pole low-pass inside the loop takes more of the highs on each trip round.
            low = y * (1 - damp) + low * damp;
            line[pos] = in[i] + feedback * low;
            if (++pos == line.size()) pos = 0;
            sum[i] += y;
        }
    }
    for (std::size_t length : kAllPasses) {
        std::vector<double> line(length + spread, 0.0);
        std::size_t pos = 0;
        for (double& v : sum) {
            double delayed = line[pos];
            line[pos] = v + 0.5 * delayed;
            // Works out to 0.75 * delayed - 0.5 * v, which smears echoes in time but leaves the
            // spectrum level.
            v = delayed - 0.5 * (v + 0.5 * delayed);
            if (++pos == line.size()) pos = 0;
        }
    }
    // Each comb turns noise of power P into about P / (1 - g^2); eight of them add up.
    const double scale = std::sqrt((1 - feedback * feedback) / static_cast<double>(kCombs.size()));
    for (std::size_t i = 0; i < in.size(); ++i) out[i] = static_cast<float>(sum[i] * scale);
}

}  // namespace

// Feedback runs from 0.7 to 0.98; below 1, the echoes die away.
Reverb::Reverb(double room, double damp) : feedback_(0.7 + 0.28 * room), damp_(0.45 * damp) {}

void Reverb::process(const std::vector<float>& in_left, const std::vector<float>& in_right,
                     std::vector<float>& out_left, std::vector<float>& out_right) const {
    std::vector<float> mono(in_left.size());
    for (std::size_t i = 0; i < mono.size(); ++i) mono[i] = 0.5f * (in_left[i] + in_right[i]);
    run_channel(mono, out_left, 0, feedback_, damp_);
    run_channel(mono, out_right, kSpread, feedback_, damp_);
}

}  // namespace qm
