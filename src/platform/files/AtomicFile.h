#pragma once
// Whole-file reads and crash-safe whole-file writes, and the value files built
// on them. A write goes to a fresh temporary file beside the target, is flushed
// to disk, and only then renamed over the target, so at every moment the
// target holds either all of the old content or all of the new one: a crash or
// a full disk in the middle of a save never leaves a cut-off save file. A write
// that fails leaves the old file exactly as it was.
//
// A killed process can leave its temporary file behind; such files start with
// a dot and the target's name and end in ".tmp", and nothing ever reads them.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files/Value.h"

namespace qm {

class AtomicFile {
public:
    // Replaces the file's whole content with the bytes. False, with *error
    // naming the file and the cause, when any step fails; the old file is then
    // untouched and no temporary file is left.
    static bool write_atomic(const std::filesystem::path& path, std::string_view bytes,
                             std::string* error = nullptr);

    // The whole content of a regular file; nothing when it is missing or cannot
    // be read.
    static std::optional<std::string> read_all(const std::filesystem::path& path, std::string* error = nullptr);

    // A value file: one value, encoded whole.
    static bool store_value(const std::filesystem::path& path, const Value& value, std::string* error = nullptr);

    // The value the file holds; null when the file is missing, unreadable or
    // holds no readable value.
    static Value load_value(const std::filesystem::path& path, std::string* error = nullptr);
};

}  // namespace qm
