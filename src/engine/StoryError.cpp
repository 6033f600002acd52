/*
 * Turns a story error into one line of text, leaving out the line number when it is not above
 * zero.
 */
#include "engine/StoryError.h"

namespace qm {

std::string StoryError::to_string() const {
    if (line > 0) {
        return file + ":" + std::to_string(line) + ": " + message;
    }
    return file + ": " + message;
}

}  // namespace qm
