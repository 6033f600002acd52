#pragma once
// Reads a story file (docs/story-format.md) into a StoryTable. The format is
// written by hand, so the parser stops at the first problem and says where it
// is and how to fix it, in the form "file:line: message".
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "story/StoryError.h"
#include "story/StoryTable.h"

namespace qm {

class StoryFileParser {
public:
    // Either a table, or the first problem of the file.
    struct ParseResult {
        std::optional<StoryTable> table;
        StoryError error;  // meaningful only when there is no table

        bool ok() const { return table.has_value(); }
    };

    // `file_name` is what error messages name. `week` 0 takes the week from
    // a file name of the form "Story<N>.txt" (and is 0 for any other name).
    static ParseResult parse(std::string_view text, const std::string& file_name, int week = 0);
    static ParseResult load_file(const std::filesystem::path& path, int week = 0);

    // Asked before a file is read: why it must not be read, or "" to read
    // it. The game installs the data folder's rule (no link that leads out
    // of the folder, see Resources::leads_outside); none is installed by
    // default, so the parser stands on its own.
    using FileGuard = std::string (*)(const std::filesystem::path& path);
    static void set_file_guard(FileGuard guard);
};

}  // namespace qm
