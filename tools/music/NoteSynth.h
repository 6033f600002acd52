#pragma once
// Turns one note of an instrument into mono samples: the oscillator the
// instrument names (band-limited waves, a Karplus-Strong string, a bell of
// decaying partials, or filtered noise with raindrops), its filters and its
// envelope. The note is held for `held` seconds and then released, so the
// samples run on for the instrument's release.
#include <cstdint>
#include <vector>

#include "Score.h"

namespace qm {

class NoteSynth {
public:
    static std::vector<float> render(const Instrument& instrument, double hz, double held, double velocity,
                                     std::uint64_t seed);
};

}  // namespace qm
