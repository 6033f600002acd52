#pragma once
// Plays a Score into one seamless loop of stereo samples at 44.1 kHz. Every
// note, string ring and reverb tail that sounds past the end of the loop is
// folded back onto its start, so the loop played over and over sounds as if
// the piece went on for ever: no gap and no click at the seam. The mix is
// then scaled to the score's loudness without peaking above its peak level.
#include <utility>
#include <vector>

#include "Score.h"

namespace qm {

class Synth {
public:
    explicit Synth(Score score) : score_(std::move(score)) {}

    // Interleaved left and right samples from -1 to 1, exactly as long as the
    // loop. `voice_rms_db`, when given, receives each voice's own dry RMS level
    // in the final mix, to balance a score by numbers.
    std::vector<float> render(std::vector<double>* voice_rms_db = nullptr) const;

    std::size_t loop_frames() const;

private:
    Score score_;
};

}  // namespace qm
