#pragma once
// A problem found in a story file: the file, the line (1 upwards; 0 when the
// problem concerns the file as a whole) and a message that says what to fix.
// The parser and the reference checker both report in this form, so writers
// see one style of message: "data/story/Story1.txt:212: ...".
#include <string>
#include <string_view>

namespace qm {

struct StoryError {
    std::string file;
    int line = 0;
    std::string message;

    // "file:line: message", or "file: message" when no line applies.
    std::string to_string() const;

    // Text of the file in double quotes for a message, cut at a character
    // boundary after QUOTE_LIMIT bytes so the message stays one line.
    static constexpr std::size_t QUOTE_LIMIT = 60;
    static std::string quote(std::string_view text);
};

}  // namespace qm
