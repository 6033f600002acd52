/*
 * Turns a story problem into one line of text and quotes excerpts of story files for it.
 */
#include "story/StoryError.h"

namespace qm {

std::string StoryError::to_string() const {
    if (line > 0) {
        return file + ":" + std::to_string(line) + ": " + message;
    }
    return file + ": " + message;
}

std::string StoryError::quote(std::string_view text) {
    if (text.size() > QUOTE_LIMIT) {
        std::size_t cut = QUOTE_LIMIT;
        // Steps back over UTF-8 continuation bytes (10xxxxxx), so no character is split.
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        return "\"" + std::string(text.substr(0, cut)) + "...\"";
    }
    return "\"" + std::string(text) + "\"";
}

}  // namespace qm
