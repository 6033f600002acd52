#pragma once
// A problem found in a story file: the file, the line (1 upwards; 0 when the
// problem concerns the file as a whole) and a message that says what to fix.
// The parser and the reference checker both report in this form, so writers
// see one style of message: "data/story/Story1.txt:212: ...".
#include <string>

namespace qm {

struct StoryError {
    std::string file;
    int line = 0;
    std::string message;

    // "file:line: message", or "file: message" when no line applies.
    std::string to_string() const;
};

}  // namespace qm
