/*
 * Walks the input once from left to right and builds the result by appending, either escaping
 * characters for JSON or dropping bracketed tags. No state is kept between calls. The JSON side
 * adds to whatever the caller's string already holds, so several values can be written into one
 * string.
 */
#include "platform/base/TextEscape.h"

namespace qm {

void append_json_quoted(std::string& out, std::string_view text) {
    static const char* HEX = "0123456789abcdef";
    out += '"';
    // Unsigned matters: as a signed char, a UTF-8 byte from 0x80 up would be negative, pass the
    // test below 0x20 and index HEX out of range.
    for (unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += HEX[c >> 4];
                    out += HEX[c & 15];
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

std::string strip_markup(std::string_view marked_up) {
    // Tags are a word in brackets, optionally with "=value" ([color=#fff]) or
    // a leading slash; a bracket that starts anything else is text.
    std::string out;
    out.reserve(marked_up.size());
    for (std::size_t i = 0; i < marked_up.size(); ++i) {
        char c = marked_up[i];
        if (c == '[') {
            std::size_t close = marked_up.find(']', i);
            if (close != std::string::npos) {
                std::size_t start = i + 1;
                if (start < close && marked_up[start] == '/') ++start;
                // An empty word is no tag, so [] and [/] stay as text.
                bool tag = start < close;
                for (std::size_t k = start; k < close && tag; ++k) {
                    char t = marked_up[k];
                    if (t == '=') break;
                    tag = (t >= 'a' && t <= 'z') || (t >= 'A' && t <= 'Z') || t == '_';
                }
                if (tag) {
                    // The loop's ++i then steps past the closing bracket.
                    i = close;
                    continue;
                }
            }
        }
        out += c == '\n' ? ' ' : c;
    }
    std::size_t first = out.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

}  // namespace qm
