#pragma once
// Text as a quoted JSON string: quotes, backslashes and control characters
// escaped, UTF-8 passed through. Used wherever the game prints values for
// tools or people (the value dump, the story export).
#include <string>
#include <string_view>

namespace qm {

void append_json_quoted(std::string& out, std::string_view text);

// Rich text as plain words: tags out ([color=#fff], [/center]), line breaks
// as blanks, blanks at either end trimmed. What the history lists and a
// voice reads.
std::string strip_markup(std::string_view marked_up);

inline std::string json_quoted(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    append_json_quoted(out, text);
    return out;
}

}  // namespace qm
