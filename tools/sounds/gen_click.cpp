// Writes the interface click: a short, soft wooden "tock", synthesised as a
// few decaying inharmonic partials, as a block of wood struck with a
// knuckle rings, over a brief breath of filtered noise for the strike itself.
// With --hover it writes the pointer-over sound instead: the same wood
// struck far lighter and higher, a short tick that sits under the click.
// Usage: gen_click [--hover] OUTPUT.wav. The same file comes out on every run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int RATE = 44100;

struct Partial {
    double hz;
    double level;
    double decay_per_second;
};

struct Voice {
    double seconds;
    std::vector<Partial> partials;
    double strike;  // the level of the noise burst
    double level;
};

// A body tone, the knock and a thin overtone; higher partials die faster.
const Voice CLICK{0.09, {{610.0, 0.55, 55.0}, {1240.0, 0.35, 80.0}, {2870.0, 0.12, 140.0}}, 0.3, 0.6};
// A fingernail on the same wood: no body, only the upper ring, quickly gone.
const Voice HOVER{0.05, {{1830.0, 0.45, 150.0}, {3720.0, 0.2, 260.0}}, 0.12, 0.22};

std::vector<std::int16_t> synthesise(const Voice& voice) {
    const double SECONDS = voice.seconds;
    const int frames = static_cast<int>(SECONDS * RATE);
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames));
    std::uint32_t noise_state = 0x1234567u;
    double low = 0;
    for (int i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / RATE;
        // Wood goes a little flat as the ring dies away.
        double bend = 1.0 - 0.04 * (1.0 - std::exp(-t * 60.0));
        double tone = 0;
        for (const Partial& p : voice.partials)
            tone += p.level * std::exp(-t * p.decay_per_second) * std::sin(2 * std::numbers::pi * p.hz * bend * t);
        noise_state = noise_state * 1664525u + 1013904223u;
        double noise = (static_cast<double>(noise_state >> 8) / static_cast<double>(1u << 24)) * 2.0 - 1.0;
        double strike = voice.strike * noise * std::exp(-t * 900.0);
        // A soft one-pole low-pass takes the edge off the strike.
        low += 0.35 * (tone + strike - low);
        // A two-millisecond rise keeps the very start from popping.
        double rise = std::min(1.0, t / 0.002);
        double fall = std::min(1.0, (SECONDS - t) / 0.01);
        double v = voice.level * low * rise * fall;
        samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
    }
    return samples;
}

void put32(std::ofstream& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
}

void put16(std::ofstream& out, std::uint16_t v) {
    out.put(static_cast<char>(v & 0xff));
    out.put(static_cast<char>(v >> 8));
}

}  // namespace

int main(int argc, char** argv) {
    bool hover = argc == 3 && std::string(argv[1]) == "--hover";
    if (argc != 2 && !hover) {
        std::fprintf(stderr, "usage: gen_click [--hover] OUTPUT.wav\n");
        return 2;
    }
    const char* path = argv[argc - 1];
    std::vector<std::int16_t> samples = synthesise(hover ? HOVER : CLICK);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        std::fprintf(stderr, "gen_click: cannot write %s; check that its folder exists\n", path);
        return 1;
    }
    const std::uint32_t data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    put32(out, 36 + data_bytes);
    out.write("WAVE", 4);
    out.write("fmt ", 4);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, RATE);
    put32(out, RATE * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, data_bytes);
    for (std::int16_t s : samples) put16(out, static_cast<std::uint16_t>(s));
    return out ? 0 : 1;
}
