#include "platform/files/UserDir.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>
#include <system_error>

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

#include "platform/files/OS.h"
#include "platform/files/Portable.h"

namespace qm {

namespace fs = std::filesystem;

namespace {

fs::path& override_storage() {
    static fs::path dir;
    return dir;
}

fs::path home_dir() {
#ifdef _WIN32
    if (auto profile = get_env("USERPROFILE"); profile && !profile->empty()) return path_from_utf8(*profile);
    return windows_folder(WindowsFolder::Profile);
#else
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return {};
#endif
}

// Where the folder is when no --user-dir is given: Windows keeps it in the
// roaming application data, the browser in the storage the page mounts at
// /user, Linux in the XDG data folder.
fs::path default_dir() {
#if defined(_WIN32)
    fs::path dir;
    // SDL ends the folder with a separator; the parent of that empty last
    // part is the folder itself.
    if (char* pref = SDL_GetPrefPath("", "Quillmoor")) {
        dir = path_from_utf8(pref).parent_path();
        SDL_free(pref);
    }
    return dir;
#elif defined(__EMSCRIPTEN__)
    return "/user";
#else
    fs::path base = UserDir::xdg_data_home();
    return base.empty() ? fs::path{} : base / "quillmoor";
#endif
}

void ensure_directory(const fs::path& dir) {
    std::error_code ec;
    if (fs::is_directory(dir, ec)) return;
    fs::create_directories(dir, ec);
    if (ec)
        OS::message("Cannot create the user data folder " + path_to_utf8(dir) + ": " + ec.message() +
                    ". Check its permissions, or pick another with --user-dir DIR.");
}

}  // namespace

fs::path UserDir::xdg_data_home() {
    // The base-directory rules say a relative value is to be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute()) return xdg;
    fs::path home = home_dir();
    if (home.empty()) return {};
    return home / ".local" / "share";
}

fs::path UserDir::path() {
    fs::path dir = override_storage();
    if (dir.empty()) {
        dir = default_dir();
        if (dir.empty()) {
            OS::message("No home folder is known (HOME is unset), so there is no user data folder. "
                        "Set HOME or start the game with --user-dir DIR.");
            return {};
        }
    }
    ensure_directory(dir);
    return dir;
}

void UserDir::set_override(const fs::path& dir) {
    if (dir.empty()) {
        override_storage().clear();
        return;
    }
    std::error_code ec;
    fs::path absolute = fs::absolute(dir, ec);
    override_storage() = ec ? dir : absolute.lexically_normal();
}

bool UserDir::is_safe_name(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0') return false;
#ifdef _WIN32
    // "save:x" would name a hidden stream of the file "save", "C:x" a file
    // on drive C:, and CON, NUL, COM1 and the like a device in every folder.
    if (name.find(':') != std::string::npos) return false;
    if (name.back() == '.' || name.back() == ' ') return false;
    std::string stem = name.substr(0, name.find('.'));
    for (char& c : stem) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const char* device : {"CON", "PRN", "AUX", "NUL"})
        if (stem == device) return false;
    if (stem.size() == 4 && (stem.rfind("COM", 0) == 0 || stem.rfind("LPT", 0) == 0) && stem[3] >= '1' && stem[3] <= '9')
        return false;
#endif
    return true;
}

fs::path UserDir::file(const std::string& name) {
    if (!is_safe_name(name)) {
        std::string shown;
        for (char c : name) shown += c == '\0' ? std::string("\\0") : std::string(1, c);
        OS::message("Refused the user file name \"" + shown +
                    "\": a user file is named by a plain file name, without folders.");
        return {};
    }
    fs::path dir = path();
    if (dir.empty()) return {};
    return dir / path_from_utf8(name);
}

bool UserDir::exists(const std::string& name) {
    if (!is_safe_name(name)) return false;
    fs::path dir = path();
    if (dir.empty()) return false;
    std::error_code ec;
    return fs::exists(dir / path_from_utf8(name), ec);
}

bool UserDir::clear_directory(const fs::path& dir) {
    std::error_code ec;
    fs::path target = fs::absolute(dir, ec).lexically_normal();
    if (ec || dir.empty() || target == target.root_path() || target == home_dir().lexically_normal()) {
        OS::message("Refused to clear \"" + path_to_utf8(dir) + "\": only a folder that the game owns is cleared.");
        return false;
    }
    fs::file_status folder = fs::symlink_status(target, ec);
    if (!fs::exists(folder)) return true;
    // A link in place of the folder would lead the clearing elsewhere.
    if (!fs::is_directory(folder)) {
        OS::message("Refused to clear \"" + path_to_utf8(target) + "\": it is not a folder (a link to one is not followed).");
        return false;
    }
    bool all_gone = true;
    for (fs::directory_iterator it(target, ec), end; !ec && it != end; it.increment(ec)) {
        fs::file_status status = it->symlink_status(ec);
        if (ec) {
            all_gone = false;
            continue;
        }
        if (!fs::is_regular_file(status) && !fs::is_symlink(status)) continue;
        std::error_code remove_ec;
        if (!fs::remove(it->path(), remove_ec)) {
            all_gone = false;
            OS::message("Cannot remove " + path_to_utf8(it->path()) + ": " + remove_ec.message());
        }
    }
    if (ec) {
        OS::message("Cannot list " + path_to_utf8(target) + ": " + ec.message());
        return false;
    }
    return all_gone;
}

}  // namespace qm
