#pragma once
// Writes a story table as JSON, for tools outside the game (the story
// runner's reports, spreadsheets, diffing two drafts):
// {"story": {"sofia": [entry, ...]}} with the entries in table order, each
// {"key", "content", "outcome"?, "choice1"?...}, and each choice
// {"choice", "response", "outcome"}. Indented by two blanks per level;
// UTF-8 text is passed through and control characters are escaped.
#include <string>
#include <string_view>

#include "story/StoryTable.h"

namespace qm {

class StoryExport {
public:
    static std::string export_json(const StoryTable& table);

    // `text` as a JSON string literal, quotes included.
    static std::string json_string(std::string_view text);
};

}  // namespace qm
