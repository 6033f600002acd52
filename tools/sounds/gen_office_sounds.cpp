// Writes the office's small sounds into a folder, synthesised from a few
// decaying partials and shaped noise the way the interface click is:
//   gain.wav      money coming in: the bell and drawer of an old till
//   keysfx.wav    a key of the loan pad: a short plastic tick
//   calendar.wav  the wall calendar: a page of paper turned over
// Usage: gen_office_sounds FOLDER. The same files come out on every run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int RATE = 44100;
constexpr double TAU = 2 * std::numbers::pi;

// Repeatable noise in [-1, 1].
class Noise {
public:
    double next() {
        state_ = state_ * 1664525u + 1013904223u;
        return (static_cast<double>(state_ >> 8) / static_cast<double>(1u << 24)) * 2.0 - 1.0;
    }

private:
    std::uint32_t state_ = 0x2468aceu;
};

struct Partial {
    double hz, level, decay;
};

double ring(const std::vector<Partial>& partials, double t) {
    double v = 0;
    for (const Partial& p : partials) v += p.level * std::exp(-t * p.decay) * std::sin(TAU * p.hz * t);
    return v;
}

// Renders `seconds` of fn(t), with a 2 ms rise and a 10 ms fall so nothing pops.
std::vector<double> render(double seconds, const std::function<double(double)>& fn) {
    const int frames = static_cast<int>(seconds * RATE);
    std::vector<double> out(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / RATE;
        double edge = std::min({1.0, t / 0.002, (seconds - t) / 0.01});
        out[static_cast<std::size_t>(i)] = fn(t) * edge;
    }
    return out;
}

std::vector<double> till_bell() {
    Noise noise;
    double low = 0;
    // Two strikes of a small bell, a third apart, then the drawer's rattle.
    const std::vector<Partial> bell = {{1318.5, 0.40, 5.0}, {3542.0, 0.16, 11.0}, {6210.0, 0.06, 22.0}};
    const std::vector<Partial> bell2 = {{1661.2, 0.36, 4.5}, {4460.0, 0.14, 10.0}, {7800.0, 0.05, 24.0}};
    return render(0.9, [&](double t) {
        double v = ring(bell, t);
        if (t > 0.11) v += ring(bell2, t - 0.11);
        double rattle = 0;
        if (t > 0.02 && t < 0.3) {
            double k = t - 0.02;
            // Coins: bursts of noise every 25 ms, each a little fainter.
            double burst = std::exp(-std::fmod(k, 0.025) * 260.0) * std::exp(-k * 9.0);
            rattle = 0.22 * noise.next() * burst;
        }
        low += 0.5 * (rattle - low);
        return 0.55 * (v + low);
    });
}

std::vector<double> key_tick() {
    Noise noise;
    double low = 0;
    const std::vector<Partial> body = {{1850.0, 0.45, 120.0}, {4100.0, 0.18, 260.0}};
    return render(0.07, [&](double t) {
        double strike = 0.35 * noise.next() * std::exp(-t * 700.0);
        low += 0.45 * (ring(body, t) + strike - low);
        return 0.6 * low;
    });
}

std::vector<double> page_turn() {
    Noise noise;
    double low = 0, lower = 0;
    return render(0.42, [&](double t) {
        // A swish that swells and falls, brightest in the middle, with the
        // soft slap of the page landing near the end.
        double swell = std::sin(std::numbers::pi * std::min(1.0, t / 0.34));
        double n = noise.next();
        low += 0.25 * (n - low);
        lower += 0.08 * (n - lower);
        double swish = (0.6 * (n - low) + 0.5 * low) * swell * swell * 0.5;
        double slap = t > 0.33 ? 0.9 * lower * std::exp(-(t - 0.33) * 60.0) : 0;
        return 0.7 * (swish + slap);
    });
}

void put32(std::ofstream& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
}

void put16(std::ofstream& out, std::uint16_t v) {
    out.put(static_cast<char>(v & 0xff));
    out.put(static_cast<char>(v >> 8));
}

bool write_wav(const std::string& path, const std::vector<double>& samples) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        std::fprintf(stderr, "gen_office_sounds: cannot write %s; check that its folder exists\n", path.c_str());
        return false;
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
    for (double s : samples)
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32767))));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_office_sounds FOLDER\n");
        return 2;
    }
    const std::string dir = argv[1];
    bool ok = write_wav(dir + "/gain.wav", till_bell());
    ok = write_wav(dir + "/keysfx.wav", key_tick()) && ok;
    ok = write_wav(dir + "/calendar.wav", page_turn()) && ok;
    return ok ? 0 : 1;
}
