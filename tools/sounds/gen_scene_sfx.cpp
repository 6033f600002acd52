// Writes the scene pictures' sounds, each synthesised from noise and a few
// partials: rain, thunder, a knock at the door, a crowd, a siren, surf, an
// engine and a heartbeat. Usage: gen_scene_sfx OUTPUT_DIR. The same files
// come out on every run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Filter factors and the drop's fade in rain are applied once per sample, so a new rate changes
// their sound as well as the file size.
constexpr int RATE = 22050;
constexpr double TAU = 2 * std::numbers::pi;

// A 32-bit linear congruential generator that wraps by unsigned overflow. The low 8 bits, its
// least random, are dropped, and the other 24 are scaled to -1 up to just under 1. Each sound that
// uses noise seeds its own, so changing one leaves the others as they were.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    double next() {
        state_ = state_ * 1664525u + 1013904223u;
        return (static_cast<double>(state_ >> 8) / static_cast<double>(1u << 24)) * 2.0 - 1.0;
    }

private:
    std::uint32_t state_;
};

// A one-pole low-pass, the workhorse of every sound here.
struct LowPass {
    // k is the share of the gap to the input closed per call: with k 0.25, a steady input of 1
    // gives 0.25, then 0.4375. y carries over, so call each filter once per sample.
    double k, y = 0;
    double operator()(double x) { return y += k * (x - y); }
};

// Gain from 0 to 1: with length 4, rise 0.6 and fall 1.2 it is 0.5 at both 0.3 s and 3.4 s. Rise
// and fall must be above zero, or t = 0 divides zero by zero.
double envelope(double t, double length, double rise, double fall) {
    return std::min({1.0, t / rise, std::max(0.0, (length - t) / fall)});
}

std::vector<double> rain(double length) {
    std::vector<double> s(static_cast<std::size_t>(length * RATE));
    Noise n(7);
    LowPass hiss{0.25}, body{0.05};
    double drop = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / RATE;
        double x = n.next();
        // Both filters take the same x, so subtracting the slower one thins out the lows and
        // leaves the hiss.
        double h = hiss(x) - body(x) * 0.6;
        // Now and then a heavier drop on the awning.
        if (n.next() > 0.9993) drop = 0.6;
        // Halves the drop about every 138 samples, or 6 ms.
        drop *= 0.995;
        s[i] = (0.35 * h + drop * n.next() * 0.5) * envelope(t, length, 0.6, 1.2);
    }
    return s;
}

std::vector<double> thunder(double length) {
    std::vector<double> s(static_cast<std::size_t>(length * RATE));
    Noise n(11);
    LowPass low{0.02}, lower{0.01};
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / RATE;
        double crack = t < 0.25 ? n.next() * std::exp(-t * 18) * 0.5 : 0;
        // Two low-passes in a row leave very little of the noise, hence the factor of 6. The sine
        // moves the loudness between 0.2 and 1.0 so the roll rumbles unevenly.
        double roll = lower(low(n.next())) * 6 * (0.6 + 0.4 * std::sin(TAU * 1.3 * t)) * std::exp(-t * 0.7);
        s[i] = (crack + roll) * envelope(t, length, 0.01, 1.0);
    }
    return s;
}

// Three knocks on a wooden door, then a lock turning.
std::vector<double> door(double length) {
    std::vector<double> s(static_cast<std::size_t>(length * RATE));
    Noise n(3);
    for (double at : {0.05, 0.4, 0.75}) {
        // Knocks are added into a zeroed buffer, each with its own t from about 0. By 0.3 s the
        // slowest part is down to exp(-9), so stopping there makes no click.
        for (std::size_t i = static_cast<std::size_t>(at * RATE); i < s.size(); ++i) {
            double t = static_cast<double>(i) / RATE - at;
            if (t > 0.3) break;
            s[i] += 0.55 * std::exp(-t * 30) * std::sin(TAU * 170 * t) + 0.3 * std::exp(-t * 50) * std::sin(TAU * 410 * t) +
                    0.2 * n.next() * std::exp(-t * 400);
        }
    }
    // A length under 1.2 s starts this loop past the end and simply leaves the lock out.
    for (std::size_t i = static_cast<std::size_t>(1.2 * RATE); i < s.size(); ++i) {
        double t = static_cast<double>(i) / RATE - 1.2;
        s[i] += 0.35 * std::exp(-t * 120) * std::sin(TAU * 1900 * t) + 0.3 * n.next() * std::exp(-t * 200);
    }
    return s;
}

std::vector<double> crowd(double length) {
    std::vector<double> s(static_cast<std::size_t>(length * RATE));
    Noise n(5);
    LowPass a{0.08}, b{0.03};
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / RATE;
        double voices = 0;
        // Five wavering tones from 140 to 288 Hz, each swelling at its own rate and offset so that
        // they don't pulse together.
        for (int v = 0; v < 5; ++v)
            voices += std::sin(TAU * (140 + 37 * v) * t + std::sin(TAU * (3.1 + v) * t) * 2.5) *
                      (0.5 + 0.5 * std::sin(TAU * (0.7 + 0.31 * v) * t + v));
        double murmur = (a(n.next()) - b(n.next())) * 2.0;
        s[i] = (0.08 * voices + 0.5 * murmur) * envelope(t, length, 0.5, 0.8);
    }
    return s;
}

std::vector<double> siren(double length) {
    std::vector<double> s(static_cast<std::size_t>(length * RATE));
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / RATE;
        double hz = std::fmod(t, 1.0) < 0.5 ? 660 : 880;
        // Adding up phase keeps the wave continuous when hz jumps between 660 and 880 every half
        // second; computing it from hz * t would click at each change.
        phase += TAU * hz * (1 + 0.01 * std::sin(TAU * 6 * t)) / RATE;
        double tone = std::sin(phase) + 0.3 * std::sin(2 * phase);
        s[i] = 0.25 * tone * envelope(t, length, 0.3, 0.8);
    }
    return s;
}

std::vector<double> surf(double length) {
    std::vector<double> s(static_cast<std::size_t>(length * RATE));
    Noise n(13);
    LowPass wash{0.06};
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / RATE;
        // Squaring keeps the lulls long and the crests short. The -1.2 offset starts near silence,
        // with the first crest at about 1.4 s.
        double swell = std::pow(0.5 + 0.5 * std::sin(TAU * t / 3.2 - 1.2), 2);
        s[i] = 0.9 * wash(n.next()) * swell * envelope(t, length, 0.5, 1.0);
    }
    return s;
}

std::vector<double> engine(double length) {
    std::vector<double> s(static_cast<std::size_t>(length * RATE));
    Noise n(17);
    LowPass grit{0.1};
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / RATE;
        double hz = 38 + 4 * std::sin(TAU * 0.4 * t);
        double idle = 0;
        for (int h = 1; h <= 5; ++h) idle += std::sin(TAU * hz * h * t) / h;
        // Runs at half of hz, so alternate engine cycles come out louder and softer.
        double chug = 0.6 + 0.4 * std::sin(TAU * hz / 2 * t);
        s[i] = (0.3 * idle * chug + 0.15 * grit(n.next())) * envelope(t, length, 0.4, 0.8);
    }
    return s;
}

std::vector<double> heartbeat(double length) {
    std::vector<double> s(static_cast<std::size_t>(length * RATE));
    // Stopping 0.5 s before the end leaves room for the second thump, which finishes 0.47 s after
    // the beat. A 3 s sound gets beats at 0.1, 1.0 and 1.9.
    for (double beat = 0.1; beat < length - 0.5; beat += 0.9) {
        for (double at : {beat, beat + 0.22}) {
            double level = at == beat ? 0.8 : 0.55;
            for (std::size_t i = static_cast<std::size_t>(at * RATE); i < s.size(); ++i) {
                double t = static_cast<double>(i) / RATE - at;
                if (t > 0.25) break;
                // The pitch slides from 55 Hz to about 40 Hz over the 0.25 s thump.
                s[i] += level * std::exp(-t * 22) * std::sin(TAU * (55 - 30 * t) * t);
            }
        }
    }
    return s;
}

// Low byte first, as WAV requires, whatever the byte order of the machine.
void put32(std::ofstream& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
}
void put16(std::ofstream& out, std::uint16_t v) {
    out.put(static_cast<char>(v & 0xff));
    out.put(static_cast<char>(v >> 8));
}

bool write_wav(const std::filesystem::path& file, const std::vector<double>& s) {
    // The tiny floor keeps an all-silent sound from dividing by zero below.
    double peak = 1e-9;
    for (double v : s) peak = std::max(peak, std::abs(v));
    // Only ever turns down: a peak of 1.4 gives a gain of 0.5, while a peak under 0.7 is left
    // alone. Generators may therefore go past 1.
    double gain = std::min(1.0, 0.7 / peak);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    const auto data_bytes = static_cast<std::uint32_t>(s.size() * 2);
    out.write("RIFF", 4);
    // 36 counts the header bytes after this field: 4 for WAVE, 24 for the fmt chunk and 8 for the
    // data chunk's own header.
    put32(out, 36 + data_bytes);
    out.write("WAVE", 4);
    out.write("fmt ", 4);
    put32(out, 16);
    put16(out, 1);
    put16(out, 1);
    put32(out, RATE);
    put32(out, RATE * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, data_bytes);
    for (double v : s) put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(std::clamp(v * gain, -1.0, 1.0) * 32767))));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_scene_sfx OUTPUT_DIR\n");
        return 2;
    }
    std::filesystem::path dir = argv[1];
    std::error_code ec;
    // With ec this reports failure without throwing; a folder that can't be made then shows up as
    // a failed open in write_wav.
    std::filesystem::create_directories(dir, ec);
    struct Sound {
        const char* name;
        std::function<std::vector<double>(double)> make;
        double seconds;
    };
    const Sound sounds[] = {{"rain", rain, 4.0},   {"thunder", thunder, 4.0}, {"door", door, 1.6},
                            {"crowd", crowd, 3.5}, {"siren", siren, 3.0},     {"surf", surf, 4.5},
                            {"engine", engine, 3.0}, {"heartbeat", heartbeat, 3.0}};
    // Stops at the first file that fails, leaving those already written in place.
    for (const Sound& s : sounds) {
        auto file = dir / (std::string(s.name) + ".wav");
        if (!write_wav(file, s.make(s.seconds))) {
            std::fprintf(stderr, "gen_scene_sfx: cannot write %s\n", file.string().c_str());
            return 1;
        }
    }
    return 0;
}
