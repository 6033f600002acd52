#pragma once
// The room the voices play in: eight damped feedback combs and four
// all-passes a channel, each channel with its own delay lengths so the tail
// spreads wide. The output has about the power of its input, so a score's
// reverb mix reads as the level of the room against the dry sound.
#include <vector>

namespace qm {

class Reverb {
public:
    // room and damp from 0 to 1: the length of the tail and how much its
    // highs die away.
    Reverb(double room, double damp);

    // Both inputs are summed into the room; the outputs are as long as the inputs.
    void process(const std::vector<float>& in_left, const std::vector<float>& in_right,
                 std::vector<float>& out_left, std::vector<float>& out_right) const;

private:
    double feedback_;
    double damp_;
};

}  // namespace qm
