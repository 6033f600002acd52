// Renders one score of tools/music/scores into a seamless loop of 16-bit
// stereo 44.1 kHz WAV, and prints what a listener would check: its length,
// its peak and RMS level and the size of the step at the loop seam. The score
// format is described in docs/music.md.
// Usage: gen_music SCORE OUTPUT.wav [--max-seconds N] [--voices]
// --voices also prints each voice's own level, for balancing a mix.
// The same score always gives the same file.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "LoopMeter.h"
#include "ScoreError.h"
#include "ScoreParser.h"
#include "Synth.h"
#include "WavWriter.h"

namespace {

// The game holds each track decoded in memory (about 176 kB a second, so
// 42 MB at four minutes), which bounds a loop's length.
constexpr double kDefaultMaxSeconds = 240;

int usage() {
    std::fprintf(stderr, "usage: gen_music SCORE OUTPUT.wav [--max-seconds N] [--voices]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    double max_seconds = kDefaultMaxSeconds;
    bool show_voices = false;
    for (int i = 3; i < argc; ++i) {
        std::string option = argv[i];
        if (option == "--voices") {
            show_voices = true;
        } else if (option == "--max-seconds" && i + 1 < argc) {
            char* end = nullptr;
            max_seconds = std::strtod(argv[++i], &end);
            if (end == argv[i] || *end != '\0' || max_seconds <= 0) return usage();
        } else {
            return usage();
        }
    }
    const std::filesystem::path score_path = argv[1];
    try {
        qm::Score score = qm::ScoreParser::load(score_path);
        if (score.seconds() > max_seconds) {
            std::fprintf(stderr,
                         "gen_music: %s:1: the loop lasts %.1f s, longer than %.0f s; the game decodes each "
                         "track whole into memory, so use fewer bars or a faster tempo\n",
                         score_path.string().c_str(), score.seconds(), max_seconds);
            return 1;
        }
        const std::string title = score.title.empty() ? score_path.stem().string() : score.title;
        std::vector<std::string> voice_names;
        for (const qm::Voice& voice : score.voices) voice_names.push_back(voice.name);
        std::vector<double> voice_db;
        const std::vector<float> samples = qm::Synth(std::move(score)).render(&voice_db);
        qm::WavWriter::write(argv[2], samples, 2);
        const qm::LoopFigures f = qm::LoopMeter::measure(samples);
        std::printf("%s (%s): %.2f s, peak %.1f dBFS, RMS %.1f dBFS, loop seam step %.4f "
                    "(99.9%% of steps up to %.4f, largest %.4f); largest step in the 100 ms "
                    "around the seam %.4f\n",
                    score_path.filename().string().c_str(), title.c_str(), f.seconds, f.peak_db, f.rms_db,
                    f.seam_step, f.step_999, f.largest_step, f.seam_window_step);
        if (show_voices)
            for (std::size_t i = 0; i < voice_names.size(); ++i)
                std::printf("  voice %-10s RMS %.1f dBFS\n", voice_names[i].c_str(), voice_db[i]);
    } catch (const qm::ScoreError& e) {
        std::fprintf(stderr, "gen_music: %s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gen_music: %s\n", e.what());
        return 1;
    }
    return 0;
}
