/*
 * Turns a resource name into a file by trying a first folder and then an optional fallback, both
 * held in one pair shared by the whole process. The pair is worked out on first use from the
 * executable's place, and the setters replace it for later lookups. Lookups go through path(),
 * which checks the name, picks the folder and then refuses a file whose links lead out of it.
 */
#include "platform/files/Resources.h"

#include <SDL.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "platform/files/OS.h"
#include "platform/files/Portable.h"

namespace qm {

namespace {
using Folders = std::pair<std::filesystem::path, std::filesystem::path>;

Folders& folders() {
    static Folders dirs = [] {
        std::filesystem::path base;
        if (char* p = SDL_GetBasePath()) {
            base = path_from_utf8(p);
            SDL_free(p);
        } else {
            base = std::filesystem::current_path();
        }
        return Resources::folders_for(base);
    }();
    return dirs;
}

bool safe_relative(const std::string& relative) {
    // Resources are named by the game itself; still, never leave the folder.
    std::filesystem::path p(relative);
    // Joining an absolute path to the folder with "/" would discard the folder.
    if (p.is_absolute()) return false;
    // Whole parts are compared, so "a..b" passes, while "a/../b" is refused although it would stay
    // inside.
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}
}  // namespace

Folders Resources::folders_for(const std::filesystem::path& base) {
    std::filesystem::path copy = base / "data";
    std::ifstream note(base / "data-source.txt");
    std::string source;
    // Without a note the read fails and leaves the text empty, which selects the copy alone. Only
    // the first line counts.
    std::getline(note, source);
    std::error_code ec;
    // The folder must still exist, so a note naming a source tree that has since moved falls back
    // to the copy.
    if (!source.empty() && std::filesystem::is_directory(path_from_utf8(source), ec))
        return {path_from_utf8(source), copy};
    return {copy, {}};
}

const std::filesystem::path& Resources::dir() { return folders().first; }

const std::filesystem::path& Resources::fallback_dir() { return folders().second; }

void Resources::set_dir(std::filesystem::path dir) { folders() = {std::move(dir), {}}; }

void Resources::set_dirs(std::filesystem::path first, std::filesystem::path fallback) {
    folders() = {std::move(first), std::move(fallback)};
}

void Resources::put_first(std::filesystem::path dir) {
    Folders& f = folders();
    // The pair {source, copy} becomes {dir, copy}, and {data, none} becomes {dir, data}. Calling
    // it again replaces only the first folder.
    std::filesystem::path behind = f.second.empty() ? f.first : f.second;
    f = {std::move(dir), std::move(behind)};
}

bool Resources::leads_outside(const std::filesystem::path& file, std::filesystem::path* target) {
    namespace fs = std::filesystem;
    for (const fs::path* folder : {&dir(), &fallback_dir()}) {
        if (folder->empty()) continue;
        // The comparison goes part by part, so "/x/database" is not taken to lie inside "/x/data".
        // The folder itself is skipped as well.
        auto [in_folder, in_file] = std::mismatch(folder->begin(), folder->end(), file.begin(), file.end());
        if (in_folder != folder->end() || in_file == file.end()) continue;
        std::error_code ec;
        // Nothing there: nothing is read, so nothing leads anywhere.
        if (!fs::exists(fs::symlink_status(file, ec))) return false;
        // The folder itself may lie behind a link (a home on another disk).
        static std::pair<fs::path, fs::path> root_of;
        // Remembers the resolved form of one folder, which is worked out again whenever a
        // different folder comes up.
        if (root_of.first != *folder) root_of = {*folder, fs::weakly_canonical(*folder, ec)};
        fs::path real = fs::weakly_canonical(file, ec);
        if (ec) real = file;
        auto [in_root, in_real] = std::mismatch(root_of.second.begin(), root_of.second.end(), real.begin(), real.end());
        if (in_root == root_of.second.end()) return false;
        if (target) *target = real;
        return true;
    }
    return false;
}

std::filesystem::path Resources::path(const std::string& relative) {
    if (!safe_relative(relative)) return {};
    std::filesystem::path first = dir() / path_from_utf8(relative);
    std::error_code ec;
    // A file missing from both folders keeps its name in the first one, so callers can get a path
    // to nothing. A link with no target counts as missing here.
    if (!fallback_dir().empty() && !std::filesystem::exists(first, ec)) {
        std::filesystem::path second = fallback_dir() / path_from_utf8(relative);
        if (std::filesystem::exists(second, ec)) first = second;
    }
    std::filesystem::path target;
    if (leads_outside(first, &target)) {
        static std::set<std::string> told;
        // One message per file and run, however often the file is asked for.
        if (told.insert(path_to_utf8(first)).second)
            OS::message("The data file " + path_to_utf8(first) + " is a link that leads outside the data folder (to " +
                        path_to_utf8(target) + "); it is not read. Copy the file into the folder instead.");
        return {};
    }
    return first;
}

bool Resources::exists(const std::string& relative) {
    std::error_code ec;
    auto p = path(relative);
    // path() also answers for missing files and for folders, so the kind is checked here.
    return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

std::string Resources::picture_file(const std::string& id) {
    // Each exists() call searches both folders, so a ".png" in the fallback wins over a ".svg" in
    // the first.
    for (const char* ext : {".png", ".svg"})
        if (exists(id + ext)) return id + ext;
    return {};
}

}  // namespace qm
