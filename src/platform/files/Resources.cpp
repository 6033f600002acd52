#include "platform/files/Resources.h"

#include <SDL.h>

#include "platform/files/Portable.h"

namespace qm {

namespace {
std::filesystem::path& resource_dir_storage() {
    static std::filesystem::path dir = [] {
        std::filesystem::path base;
        if (char* p = SDL_GetBasePath()) {
            base = path_from_utf8(p);
            SDL_free(p);
        } else {
            base = std::filesystem::current_path();
        }
        return base / "data";
    }();
    return dir;
}

bool safe_relative(const std::string& relative) {
    // Resources are named by the game itself; still, never leave the folder.
    std::filesystem::path p(relative);
    if (p.is_absolute()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}
}  // namespace

const std::filesystem::path& Resources::dir() { return resource_dir_storage(); }

void Resources::set_dir(std::filesystem::path dir) { resource_dir_storage() = std::move(dir); }

std::filesystem::path Resources::path(const std::string& relative) {
    if (!safe_relative(relative)) return {};
    return dir() / path_from_utf8(relative);
}

bool Resources::exists(const std::string& relative) {
    std::error_code ec;
    auto p = path(relative);
    return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

std::string Resources::picture_file(const std::string& id) {
    for (const char* ext : {".png", ".svg"})
        if (exists(id + ext)) return id + ext;
    return {};
}

}  // namespace qm
