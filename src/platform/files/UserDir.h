#pragma once
// The per-user data folder where the game keeps settings, saves and
// screenshots: $XDG_DATA_HOME/quillmoor, or ~/.local/share/quillmoor when
// that variable is unset, on Linux; %APPDATA%\Quillmoor on Windows; /user,
// kept in the browser's storage, on the web; or the folder given by
// --user-dir. Files in it are
// named by a single plain file name; anything that could reach outside the
// folder is refused, so no name read from elsewhere can escape it.
#include <filesystem>
#include <string>

namespace qm {

class UserDir {
public:
    // The folder, created when missing. An empty path only when no home
    // folder can be found at all.
    static std::filesystem::path path();
    // Replaces the folder for this run (--user-dir DIR); a relative folder is
    // taken from the current directory. An empty path goes back to the
    // default.
    static void set_override(const std::filesystem::path& dir);
    static void clear_override() { set_override({}); }

    // The path of a file in the folder, or an empty path (and a developer
    // message) for a name that is empty, ".", "..", absolute, or holds "/",
    // "\" or a NUL character; on Windows also for one that holds ":", ends
    // in "." or a blank, or names a device such as CON or NUL.
    static std::filesystem::path file(const std::string& name);
    static bool is_safe_name(const std::string& name);
    static bool exists(const std::string& name);

    // Removes the plain files and symbolic links (never their targets)
    // directly inside `dir`; folders in it are left alone. True when all of
    // them are gone. Refuses the file-system root and the home folder.
    static bool clear_directory(const std::filesystem::path& dir);

    // $XDG_DATA_HOME when it is set to an absolute path, else
    // ~/.local/share: the base that this folder and the trash share.
    static std::filesystem::path xdg_data_home();
};

}  // namespace qm
