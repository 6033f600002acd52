#pragma once
// The few system calls whose spelling differs between Linux, Windows and the
// browser, behind one name each, so the rest of the game and its tests stay
// free of per-system code.
//
// Paths are handed around as UTF-8 text. On Windows a path's narrow form is
// not UTF-8 (it is the console's code page, and names with "₱" have no form
// there at all), so text and paths are converted only through these two.
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

std::filesystem::path path_from_utf8(std::string_view text);
std::string path_to_utf8(const std::filesystem::path& path);

#ifdef _WIN32
// Windows' own text is UTF-16; the game's is UTF-8. Text that is not valid
// in its form converts to "" (never to a guess in the console's code page).
std::wstring utf8_to_wide(std::string_view text);
std::string wide_to_utf8(std::wstring_view text);

// The folders Windows keeps per user, asked of the shell in UTF-16, so a
// profile named "Zoë" or "₱" is found as it is: the roaming application
// data (%APPDATA%), the local one (%LOCALAPPDATA%, for caches) and the
// profile itself (%USERPROFILE%). Empty when the shell knows none.
enum class WindowsFolder { RoamingAppData, LocalAppData, Profile };
std::filesystem::path windows_folder(WindowsFolder which);
#endif

// Environment variables, as UTF-8 on every system (Windows' are read and
// written in their UTF-16 form). On Windows the C runtime keeps no empty
// ones: setting a variable to "" removes it there.
std::optional<std::string> get_env(const std::string& name);
bool set_env(const std::string& name, const std::string& value, bool overwrite = true);
void unset_env(const std::string& name);

// A new folder "<prefix>XXXXXX" with a random ending inside `base`, readable
// only by this user; an empty path when none could be made.
std::filesystem::path make_temp_dir(const std::filesystem::path& base, const std::string& prefix);

// The size and modification time of a plain file, read in one call (a
// folder of cached files is listed often enough for a second call to show);
// nothing for a link, which is not followed, a folder or a missing file.
struct PlainFile {
    std::uint64_t size = 0;
    std::filesystem::file_time_type modified;
};
std::optional<PlainFile> plain_file(const std::filesystem::path& path);

// The local time of day for a moment, in the thread-safe form.
std::tm local_tm(std::time_t when);

// This process's id. In the browser, where every page has the same id, a
// number drawn once per page stands in.
std::uint64_t process_id();
// Whether a process of that id runs now (for another user's process too).
bool process_is_running(std::uint64_t pid);

// The shortest text that reads back as the same double, and the reading of
// such text (the whole text, no blanks), in the C++17 charconv forms. The
// browser build's C++ library has them for whole numbers only.
std::string real_to_text(double value);
bool real_from_text(std::string_view text, double* out);

}  // namespace qm
