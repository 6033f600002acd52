#pragma once
// A score that cannot be played: the message starts with "file:line:" and
// says what to change.
#include <stdexcept>
#include <string>

namespace qm {

class ScoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace qm
