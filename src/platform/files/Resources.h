#pragma once
// The resource folder the game ships (data/, next to the binary in an
// installed game) and the files in it, named relative to the folder.
//
// In a build tree the binary sits beside a copy of data/ made at build time
// and a note (data-source.txt) naming the source tree's data/: the game then
// reads the source folder first, so a writer's edit of a story file is seen
// at once and every message names the file the writer edits, and falls back
// to the build's copy only for what the build makes (fonts, music). An
// installed game has no note and reads its installed copy. --data-dir DIR
// puts DIR first in the same way.
#include <filesystem>
#include <string>
#include <utility>

namespace qm {

class Resources {
public:
    // The folder read first: the source tree's data/ in a build tree, the
    // folder `data/` next to the executable otherwise, unless set otherwise.
    static const std::filesystem::path& dir();
    // The folder read for what the first one lacks (empty: none).
    static const std::filesystem::path& fallback_dir();
    // One folder alone, without a fallback.
    static void set_dir(std::filesystem::path dir);
    static void set_dirs(std::filesystem::path first, std::filesystem::path fallback);
    // `dir` first, then the folder the game would read without it (for
    // --data-dir).
    static void put_first(std::filesystem::path dir);
    // The folders a binary in `base` reads: its data/, or the source folder
    // its build note names with data/ behind it.
    static std::pair<std::filesystem::path, std::filesystem::path> folders_for(const std::filesystem::path& base);
    // The full path of a resource given relative to the folder; empty for a
    // name that would leave the folder or a file that leads outside it.
    static std::filesystem::path path(const std::string& relative);
    // Whether `file`, named inside one of the resource folders, really lies
    // elsewhere: a symbolic link (the file's or a folder's on the way) leads
    // out of that folder. Such a file is not read, so a data folder someone
    // hands around never reads what its links point at; `target` gets where
    // the link leads.
    static bool leads_outside(const std::filesystem::path& file, std::filesystem::path* target = nullptr);
    static bool exists(const std::string& relative);
    // The picture file for an id without extension (".png" first, then
    // ".svg"), or empty when there is none.
    static std::string picture_file(const std::string& id);
};

}  // namespace qm
