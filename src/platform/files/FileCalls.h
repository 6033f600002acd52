#pragma once
// File calls on descriptors, the same on every system the game runs on.
// They exist for the value files: a failed call leaves its reason in errno,
// as the POSIX calls do, so callers report causes one way everywhere.
//
// On Windows a file another program holds open cannot be replaced or
// removed while it is open; replace() waits a little for such a program
// (a virus scanner, a backup tool) before it gives up.
#include <cstdint>
#include <filesystem>
#include <optional>

namespace qm::file_calls {

// Creates a file that must not exist yet, for writing; -1 when it does or
// when it cannot be made. Not inherited by programs the game starts.
int create_new(const std::filesystem::path& path);
// Opens a file for adding at its end, created when missing; -1 on failure.
int open_append(const std::filesystem::path& path);
// Opens an existing file for reading; -1 on failure.
int open_read(const std::filesystem::path& path);
// The size of an open regular file; nothing for a folder, a device or a pipe.
std::optional<std::uint64_t> regular_file_size(int fd);
// Pushes the file's data to the disk.
bool flush(int fd);
// Puts `from` in the place of `to` in one step, replacing what was there.
// Windows may refuse for a moment while another program reads the target;
// such refusals are retried for about a second before they count.
bool replace(const std::filesystem::path& from, const std::filesystem::path& to);
// Makes a finished replace survive a power cut where the system allows it.
void flush_folder(const std::filesystem::path& dir);
bool remove(const std::filesystem::path& path);
// Returns once every change so far has reached lasting storage. Only the
// browser build writes back later (to IndexedDB); elsewhere it returns at once.
void wait_until_stored();

}  // namespace qm::file_calls
