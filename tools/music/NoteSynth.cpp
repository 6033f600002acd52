#include "NoteSynth.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <numbers>

#include "Rng.h"

namespace qm {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kRate = kMusicRate;
constexpr double kHighestPartial = 19000;

// A state-variable filter in its trapezoidal form: stable at any cutoff and
// free of the zipper noise of simpler designs.
class Svf {
public:
    Svf(double hz, double q) {
        g_ = std::tan(kPi * std::min(hz, kRate * 0.45) / kRate);
        k_ = 1 / q;
        a1_ = 1 / (1 + g_ * (g_ + k_));
    }
    // Returns the low-pass output; `high` receives the high-pass.
    double step(double in, double& high) {
        double v3 = in - ic2_;
        double v1 = a1_ * ic1_ + g_ * a1_ * v3;
        double v2 = ic2_ + g_ * v1;
        ic1_ = 2 * v1 - ic1_;
        ic2_ = 2 * v2 - ic2_;
        high = in - k_ * v1 - v2;
        return v2;
    }

private:
    double g_, k_, a1_;
    double ic1_ = 0, ic2_ = 0;
};

double level_while_held(const Instrument& in, double t) {
    double attack = std::max(in.attack, 0.001);
    if (t < attack) return std::sin(kPi / 2 * t / attack);
    if (in.wave == Wave::Pluck || in.wave == Wave::Bell) return 1;
    double x = (t - attack) / in.decay;
    if (x >= 1) return in.sustain;
    return in.sustain + (1 - in.sustain) * (1 - x) * (1 - x);
}

// A single cycle of the wave with only the harmonics below the top of the
// hearing range, so high notes do not alias. Tables are kept by harmonic
// count: a score asks for the same few hundred times.
const std::vector<float>& wave_table(Wave wave, double hz) {
    constexpr int kSize = 2048;
    int harmonics = wave == Wave::Sine ? 1 : std::clamp(static_cast<int>(kHighestPartial / hz), 1, 60);
    static std::map<std::pair<Wave, int>, std::vector<float>> cache;
    auto [slot, added] = cache.try_emplace({wave, harmonics});
    if (!added) return slot->second;
    std::vector<double> table(kSize, 0.0);
    for (int n = 1; n <= harmonics; ++n) {
        double amp = 0;
        switch (wave) {
            case Wave::Triangle: amp = n % 2 ? (((n - 1) / 2) % 2 ? -1.0 : 1.0) / (n * n) : 0; break;
            case Wave::Square: amp = n % 2 ? 1.0 / n : 0; break;
            case Wave::Saw: amp = 1.0 / n; break;
            default: amp = n == 1 ? 1 : 0; break;
        }
        if (amp == 0) continue;
        for (int i = 0; i < kSize; ++i) table[i] += amp * std::sin(2 * kPi * n * i / kSize);
    }
    double peak = 0;
    for (double v : table) peak = std::max(peak, std::abs(v));
    std::vector<float>& out = slot->second;
    out.resize(kSize + 1);
    for (int i = 0; i < kSize; ++i) out[i] = static_cast<float>(table[i] / peak);
    out[kSize] = out[0];  // lets the reader interpolate past the last entry
    return out;
}

void render_wave(const Instrument& in, double hz, std::vector<double>& out, Rng& rng) {
    const std::vector<float>& table = wave_table(in.wave, hz * std::pow(2.0, in.detune_cents / 1200));
    const double size = static_cast<double>(table.size() - 1);
    std::vector<double> detunes = {0};
    if (in.detune_cents > 0) detunes = {-in.detune_cents, in.detune_cents};
    const double scale = 1 / std::sqrt(static_cast<double>(detunes.size()));
    for (double cents : detunes) {
        double phase = rng.uniform();
        double base = hz * std::pow(2.0, cents / 1200) / kRate;
        double step = base;
        for (std::size_t i = 0; i < out.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            // Vibrato moves slowly: working it out every 32nd sample is plenty.
            if (in.vibrato_cents > 0 && (i & 31) == 0) {
                double depth = std::clamp((t - in.vibrato_delay) / 0.6, 0.0, 1.0);
                step = base * std::exp2(in.vibrato_cents * depth * std::sin(2 * kPi * in.vibrato_hz * t) / 1200);
            }
            double pos = phase * size;
            auto index = static_cast<std::size_t>(pos);
            double frac = pos - static_cast<double>(index);
            out[i] += scale * (table[index] + frac * (table[index + 1] - table[index]));
            phase += step;
            phase -= std::floor(phase);
        }
    }
}

// Karplus-Strong: a burst of noise circulates in a delay line one period
// long, softened a little on every pass, as a plucked string rings.
void render_pluck(const Instrument& in, double hz, double velocity, std::vector<double>& out, Rng& rng) {
    const double period = kRate / hz;
    // The two-point average in the loop delays by `blend` samples; an
    // all-pass makes up the fraction so the string is in tune.
    const double blend = 0.5 * (1 - 0.6 * in.bright);
    const double wanted = period - blend;
    const auto length = static_cast<std::size_t>(std::max(2.0, std::floor(wanted - 0.1)));
    const double frac = wanted - static_cast<double>(length);
    const double ap = (1 - frac) / (1 + frac);
    const double loop_gain = std::pow(10.0, -3.0 / (in.decay * hz));

    std::vector<double> line(length);
    double smooth = 0;
    const double pick = std::clamp((0.15 + 0.85 * in.bright) * (0.5 + 0.5 * velocity), 0.02, 1.0);
    double mean = 0;
    for (double& v : line) {
        smooth += pick * (rng.bipolar() - smooth);
        v = smooth;
        mean += v;
    }
    mean /= static_cast<double>(length);
    double peak = 1e-9;
    for (double& v : line) {
        v -= mean;
        peak = std::max(peak, std::abs(v));
    }
    for (double& v : line) v /= peak;

    std::size_t pos = 0;
    double prev = 0, ap_x = 0, ap_y = 0;
    for (double& sample : out) {
        double y = line[pos];
        sample = y;
        double lp = (1 - blend) * y + blend * prev;
        prev = y;
        double shifted = ap * lp + ap_x - ap * ap_y;
        ap_x = lp;
        ap_y = shifted;
        line[pos] = loop_gain * shifted;
        if (++pos == length) pos = 0;
    }
}

void render_bell(const Instrument& in, double hz, std::vector<double>& out, Rng& rng) {
    std::vector<BellPartial> partials = in.partials;
    if (partials.empty()) partials = {{1, 1}, {2.76, 0.4}, {5.4, 0.2}, {8.93, 0.1}};
    double total = 0;
    for (const BellPartial& p : partials) total += p.level;
    for (const BellPartial& p : partials) {
        if (hz * p.ratio > kHighestPartial || p.level <= 0) continue;
        // Higher partials die sooner, as they do in struck metal.
        const double fall = std::exp(-6.9 * std::pow(p.ratio, 0.7) / (in.decay * kRate));
        const double turn = 2 * kPi * hz * p.ratio / kRate;
        // A rotating phasor: a multiply a sample instead of a sine.
        double re = std::cos(rng.uniform() * 2 * kPi), im = std::sqrt(1 - re * re);
        const double c = std::cos(turn), s = std::sin(turn);
        double amp = p.level / total;
        for (std::size_t i = 0; i < out.size(); ++i) {
            out[i] += amp * im;
            double nre = re * c - im * s;
            im = re * s + im * c;
            re = nre;
            amp *= fall;
            if ((i & 4095) == 0) {
                // Keeps rounding from growing the phasor over a long ring.
                double norm = std::sqrt(re * re + im * im);
                re /= norm;
                im /= norm;
            }
        }
    }
}

void render_noise(const Instrument& in, std::vector<double>& out, Rng& rng) {
    for (double& v : out) v = rng.bipolar();
    if (in.drops <= 0) return;
    // Raindrops: short rising chirps at random, as drops on a tin awning.
    constexpr double kDropSeconds = 0.03;
    double t = -std::log(1 - rng.uniform()) / in.drops;
    const double end = static_cast<double>(out.size()) / kRate;
    while (t < end) {
        double f0 = 1400 + 2600 * rng.uniform();
        double level = in.drop_level * (0.3 + 0.7 * rng.uniform()) * 3;
        auto first = static_cast<std::size_t>(t * kRate);
        auto count = static_cast<std::size_t>(kDropSeconds * kRate);
        double phase = 0;
        for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
            double dt = static_cast<double>(i) / kRate;
            double rise = std::min(1.0, dt / 0.0015);
            phase += 2 * kPi * f0 * (1 + 1.2 * dt / kDropSeconds) / kRate;
            out[first + i] += level * rise * std::exp(-dt / 0.006) * std::sin(phase);
        }
        t += -std::log(1 - rng.uniform()) / in.drops;
    }
}

}  // namespace

std::vector<float> NoteSynth::render(const Instrument& in, double hz, double held, double velocity,
                                     std::uint64_t seed) {
    Rng rng(seed);
    held = std::max(held, 0.0);
    const auto frames = static_cast<std::size_t>(std::ceil((held + in.release) * kRate));
    std::vector<double> raw(frames, 0.0);
    switch (in.wave) {
        case Wave::Pluck: render_pluck(in, hz, velocity, raw, rng); break;
        case Wave::Bell: render_bell(in, hz, raw, rng); break;
        case Wave::Noise: render_noise(in, raw, rng); break;
        default: render_wave(in, hz, raw, rng); break;
    }
    if (in.lowpass_hz > 0 || in.highpass_hz > 0) {
        Svf low(in.lowpass_hz > 0 ? in.lowpass_hz : kRate, 0.707);
        Svf high(in.highpass_hz > 0 ? in.highpass_hz : 10, 0.707);
        for (double& v : raw) {
            double hp = v, unused = 0;
            if (in.highpass_hz > 0) high.step(v, hp);
            v = in.lowpass_hz > 0 ? low.step(hp, unused) : hp;
        }
    }
    std::vector<float> out(frames);
    const double held_level = level_while_held(in, held);
    // The release falls along a quarter cosine, so a long note that wraps
    // round the loop onto its own rise keeps its power; a rotating phasor
    // draws the curve without a cosine a sample.
    const double turn = kPi / 2 / (in.release * kRate);
    const double turn_cos = std::cos(turn), turn_sin = std::sin(turn);
    double fall_cos = 1, fall_sin = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / kRate;
        double env;
        if (t < held) {
            env = level_while_held(in, t);
        } else {
            env = held_level * std::max(0.0, fall_cos);
            double next = fall_cos * turn_cos - fall_sin * turn_sin;
            fall_sin = fall_sin * turn_cos + fall_cos * turn_sin;
            fall_cos = next;
        }
        out[i] = static_cast<float>(raw[i] * env * velocity);
    }
    return out;
}

}  // namespace qm
