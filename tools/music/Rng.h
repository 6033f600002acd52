#pragma once
// A small seeded random generator (splitmix64) for the synthesiser: the same
// seed gives the same numbers on every machine and compiler, so a score
// always renders to the same samples.
#include <cstdint>

namespace qm {

class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // In [0, 1).
    double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    // In [-1, 1).
    double bipolar() { return uniform() * 2 - 1; }

private:
    std::uint64_t state_;
};

}  // namespace qm
