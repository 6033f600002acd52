/*
 * Renders small scores to stereo samples and judges them by length, level, pitch and the step
 * where the loop closes. render() parses the text and runs the Synth, and its samples go to
 * LoopMeter or pitch_of(). LoopMeter itself is checked against a sine whose figures can be worked
 * out by hand, and WavWriter by reading back the bytes it wrote. Samples alternate left and right,
 * so frame i starts at index 2 * i.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/files/Portable.h"
#include "LoopMeter.h"
#include "ScoreParser.h"
#include "Synth.h"
#include "WavWriter.h"

using qm::LoopFigures;
using qm::LoopMeter;
using qm::ScoreParser;
using qm::Synth;

namespace {

std::vector<float> render(const std::string& text) { return Synth(ScoreParser::parse(text, "test.score")).render(); }

// The frequency within 3 % of the expected one where the left channel is
// strongest, scanned in steps of 0.05 % over a Hann window from 0.1 s on.
double pitch_of(const std::vector<float>& stereo, double expected_hz) {
    // At 44100 frames a second this skips 0.1 s and then reads about 0.37 s. The render must hold
    // at least 4410 + 16384 = 20794 frames, as there is no bounds check.
    const std::size_t from = 4410, window = 16384;
    // Starting below zero lets the first candidate win even on silence. That one lies 3 % low, so
    // a silent render fails the tuning check.
    double best_hz = 0, best_power = -1;
    for (int k = -60; k <= 60; ++k) {
        const double hz = expected_hz * (1 + 0.0005 * k);
        double re = 0, im = 0;
        for (std::size_t i = 0; i < window; ++i) {
            // The weight rises from 0 at the edge to 1 in the middle, which keeps the cut ends of
            // the window from smearing power over neighbouring frequencies.
            double w = 0.5 - 0.5 * std::cos(2 * 3.14159265358979 * static_cast<double>(i) / window);
            double phase = 2 * 3.14159265358979 * hz * static_cast<double>(i) / qm::kMusicRate;
            re += w * stereo[(from + i) * 2] * std::cos(phase);
            im += w * stereo[(from + i) * 2] * std::sin(phase);
        }
        // Adding the squares of the cosine and sine sums makes the power independent of the phase
        // at which the note enters the window.
        if (re * re + im * im > best_power) {
            best_power = re * re + im * im;
            best_hz = hz;
        }
    }
    return best_hz;
}

}  // namespace

TEST(Synth, OneNoteRendersTheLoopLengthAudiblyAndBelowThePeakLevel) {
    const std::vector<float> out = render(
        "tempo 120\nbars 1\nloudness -20\npeak -3\n"
        "instrument lead wave=saw attack=0.01 release=0.2\n"
        "voice v lead\n  ff A4:4\n");
    // One bar of four at 120 = 2 s of stereo.
    ASSERT_EQ(out.size(), 2u * 2 * qm::kMusicRate);
    LoopFigures f = LoopMeter::measure(out);
    EXPECT_DOUBLE_EQ(f.seconds, 2.0);
    EXPECT_GT(f.rms_db, -30);
    EXPECT_LE(f.peak_db, -3 + 1e-6);
    // ASSERT ends the test at the first bad sample instead of reporting up to 176400 of them.
    for (float s : out) ASSERT_TRUE(std::isfinite(s) && std::abs(s) < 1);
}

TEST(Synth, TheSameScoreAlwaysRendersTheSameSamples) {
    const std::string text =
        "tempo 100\nbars 2\nseed 5\n"
        "instrument rain wave=noise lowpass=3000 drops=8\n"
        "instrument string wave=pluck decay=1\n"
        "voice r rain\n  A4:8\n"
        "voice s string humanize=0.02\n  C4+E4+G4:1 A3:1 *4\n";
    // Compared sample for sample. Noise, drops and humanize are all in the score, so random state
    // carried over from the first render into the second would show here.
    EXPECT_EQ(render(text), render(text));
}

TEST(Synth, WhatRingsPastTheEndWrapsOntoTheStartWithoutAClick) {
    // One string plucked on the last beat rings for a second and a half into
    // the next time round the loop.
    const std::vector<float> out = render(
        "tempo 120\nbars 1\nreverb mix=0.3\n"
        "instrument string wave=pluck decay=3 release=1.5\n"
        "voice v string\n  r:3 A3:1\n");
    double start_power = 0;
    // The first 0.1 s, both channels. The only note starts at beat 3, 1.5 s in, so any sound here
    // has wrapped round from the end.
    for (std::size_t i = 0; i < 2 * 4410; ++i) start_power += out[i] * out[i];
    EXPECT_GT(10 * std::log10(start_power / (2 * 4410)), -40) << "the ring did not come round to the start";
    LoopFigures f = LoopMeter::measure(out);
    EXPECT_LE(f.seam_step, f.step_999) << "the seam jumps more than the music itself does";
}

TEST(Synth, PitchedWavesAreInTune) {
    struct Case {
        const char* wave;
        const char* note;
        double hz;
    };
    const std::vector<Case> cases = {
        {"pluck", "A2", 110.0},    {"pluck", "A4", 440.0},    {"pluck", "C#5", 554.365},
        {"pluck", "E6", 1318.51},  {"bell", "A4", 440.0},     {"triangle", "Bb3", 233.082},
        {"sine", "C4", 261.626},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.wave) + " " + c.note);
        // The reverb is off so that the wave alone is measured, and one bar at tempo 60 lasts 4 s,
        // far longer than pitch_of() needs.
        const std::vector<float> out = render(std::string("tempo 60\nbars 1\nreverb mix=0\ninstrument i wave=") +
                                              c.wave + " decay=3\nvoice v i\n  " + c.note + ":4\n");
        // Within 0.3 %, about five cents.
        EXPECT_NEAR(pitch_of(out, c.hz) / c.hz, 1.0, 0.003);
    }
}

TEST(LoopMeter, MeasuresPeakRmsAndTheSeam) {
    // A sine at half scale, a whole number of cycles long, so its seam is as
    // smooth as the rest of it.
    std::vector<float> s;
    // 441 Hz has exactly 100 frames to a cycle, so one second ends on a whole cycle.
    for (int i = 0; i < qm::kMusicRate; ++i) {
        float v = static_cast<float>(0.5 * std::sin(2 * 3.14159265358979 * 441 * i / qm::kMusicRate));
        s.push_back(v);
        s.push_back(v);
    }
    LoopFigures f = LoopMeter::measure(s);
    EXPECT_NEAR(f.seconds, 1.0, 1e-9);
    // Half scale is 20 * log10(0.5) = -6.02 dB, and the RMS of a sine lies 3.01 dB below its peak.
    EXPECT_NEAR(f.peak_db, -6.02, 0.05);
    EXPECT_NEAR(f.rms_db, -9.03, 0.05);
    EXPECT_LE(f.seam_step, f.largest_step + 1e-6);
    EXPECT_LE(f.seam_window_step, f.largest_step + 1e-6);
    // Cut mid-cycle, the same tone clicks at its seam.
    s.resize(s.size() - 2 * 25);
    // 25 frames are a quarter cycle, so the tone now ends near -0.5 and jumps to 0. Its steepest
    // ordinary step is about 0.5 * 2 * pi / 100 = 0.031, some sixteen times smaller.
    EXPECT_GT(LoopMeter::measure(s).seam_step, 2 * LoopMeter::measure(s).largest_step);
    EXPECT_GT(LoopMeter::measure(s).seam_window_step, 2 * LoopMeter::measure(s).largest_step);
}

TEST(WavWriter, WritesA16BitStereoHeaderAndClipsOutOfRangeSamples) {
    // The process id keeps test runs going on side by side from writing the same file.
    const auto path = std::filesystem::temp_directory_path() / ("qm-music-" + std::to_string(qm::process_id()) + ".wav");
    qm::WavWriter::write(path, {0.0f, 0.5f, 1.5f, -1.5f}, 2);
    std::vector<unsigned char> b;
    {
        // Closed before the removal: Windows removes no file that is open.
        std::ifstream in(path, std::ios::binary);
        b.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::filesystem::remove(path);
    // Four samples of two bytes follow the 44-byte header. The reads below go up to byte 51, so a
    // shorter file must stop here.
    ASSERT_EQ(b.size(), 44u + 8);
    // WAV fields are little-endian; building them byte by byte gives the same result on any host.
    auto u16 = [&](std::size_t at) { return static_cast<unsigned>(b[at] | (b[at + 1] << 8)); };
    auto u32 = [&](std::size_t at) { return u16(at) | (u16(at + 2) << 16); };
    auto s16 = [&](std::size_t at) { return static_cast<std::int16_t>(u16(at)); };
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    // The RIFF size leaves out the first 8 bytes, the tag and the size itself: 52 - 8 = 44.
    EXPECT_EQ(u32(4), 36u + 8);
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(u16(20), 1u);       // PCM
    EXPECT_EQ(u16(22), 2u);       // stereo
    EXPECT_EQ(u32(24), 44100u);
    EXPECT_EQ(u32(28), 44100u * 4);
    EXPECT_EQ(u16(32), 4u);
    EXPECT_EQ(u16(34), 16u);
    EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
    EXPECT_EQ(u32(40), 8u);
    EXPECT_EQ(s16(44), 0);
    // 0.5 * 32767 = 16383.5, rounded up.
    EXPECT_EQ(s16(46), 16384);
    EXPECT_EQ(s16(48), 32767);
    // The negative limit mirrors the positive one, so -32768 is not used.
    EXPECT_EQ(s16(50), -32767);
}
