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
#include <cstdint>
#include <filesystem>
#include <functional>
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

    // Adds the bytes at the end of the file, which is made when missing. Not
    // crash-safe: for logs, where a cut-off last line costs nothing.
    static bool append(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);

    // The largest value file read; anything bigger reads as damaged.
    static constexpr std::uint64_t MAX_VALUE_FILE_BYTES = 16u << 20;

    // The whole content of a regular file; nothing when it is missing, is not
    // a regular file (a named pipe is never opened, so nothing blocks), is
    // larger than `max_bytes` or cannot be read. `io_failed`, when given, is
    // set when the system refused the open or the read (permission denied, a
    // disk error): the file may be perfectly good.
    static std::optional<std::string> read_all(const std::filesystem::path& path, std::string* error = nullptr,
                                               std::uint64_t max_bytes = UINT64_MAX, bool* io_failed = nullptr);

    // A value file: one value, encoded whole.
    static bool store_value(const std::filesystem::path& path, const Value& value, std::string* error = nullptr);

    // The value the file holds; null when the file is missing, unreadable or
    // holds no readable value. `damaged`, when given, is set when the file is
    // there but cannot be used (corrupt, too big, not a regular file): it
    // must be moved aside before anything writes over it. `io_failed`, when
    // given, is set instead when the system would not let the file be read
    // (permission denied, a disk error): that is no damage, and the file must
    // be left as it is.
    static Value load_value(const std::filesystem::path& path, std::string* error = nullptr, bool* damaged = nullptr,
                            bool* io_failed = nullptr);

    // Moves a damaged file aside to NAME.damaged-YYYYMMDD-HHMMSS-micros in its
    // folder, so a player or a support person can still recover it, and
    // keeps only the newest three such copies of the file. The new name, or
    // empty (with *error) when the move failed.
    static std::filesystem::path move_aside_damaged(const std::filesystem::path& path, std::string* error = nullptr);
    static constexpr int DAMAGED_COPIES_KEPT = 3;

    // Removes the temporary files that killed writers left in `dir`, by
    // their naming pattern only (".NAME.PID-N-R.tmp"), skipping those of a
    // process that still runs. Returns how many went.
    static int remove_stale_temporaries(const std::filesystem::path& dir);

    // Tests watch the steps of a write ("write", "flush", "rename", "flush
    // folder") to check that the data reaches the disk before the rename
    // commits it; null stops watching.
    static void set_step_observer(std::function<void(std::string_view step)> observer);
    // Tests make the system refuse to open chosen files for reading: the
    // function gives the errno to fail with (EACCES, EIO), or 0 to open as
    // usual; null stops it. A player's file without read permission does
    // this, but not for root, who runs many test machines.
    static void set_open_refusal(std::function<int(const std::filesystem::path&)> refusal);
};

}  // namespace qm
