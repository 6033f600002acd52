#pragma once
// The resource folder the game ships (data/, next to the binary in an
// installed game) and the files in it, named relative to the folder.
#include <filesystem>
#include <string>

namespace qm {

class Resources {
public:
    // The folder `data/` next to the executable, unless set otherwise.
    static const std::filesystem::path& dir();
    static void set_dir(std::filesystem::path dir);
    // The full path of a resource given relative to the folder.
    static std::filesystem::path path(const std::string& relative);
    static bool exists(const std::string& relative);
    // The picture file for an id without extension (".png" first, then
    // ".svg"), or empty when there is none.
    static std::string picture_file(const std::string& id);
};

}  // namespace qm
