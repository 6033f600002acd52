#pragma once
// What the picture tests share: the build's resource folder, a tree that
// builds scenes through the registry, and pixels of an SVG as the game's
// rasteriser draws them.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/Resources.h"
#include "platform/scene/SceneRegistry.h"
#include "platform/scene/SceneTree.h"

namespace qm::testing {

inline std::filesystem::path data_dir() { return Resources::dir(); }

inline std::unique_ptr<SceneTree> registry_tree() {
    auto tree = std::make_unique<SceneTree>();
    tree->set_scene_resolver(
        [](const std::string& id, std::string* error) { return SceneRegistry::instance().instantiate(id, error); });
    return tree;
}

// RGBA pixels of a picture file in the resource folder, rasterised the way
// the game does; empty when it cannot be read.
struct Pixels {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
};

inline Pixels rasterise(const std::string& resource_path, int w = 0, int h = 0) {
    Pixels out;
    // Pictures made at build time live in the build's copy of data/, behind
    // the source tree's; the resource lookup finds either.
    std::string file = Resources::path(resource_path).string();
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) return out;
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    if (!s) return out;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    out.w = c->w;
    out.h = c->h;
    out.rgba.resize(static_cast<std::size_t>(c->w) * c->h * 4);
    for (int y = 0; y < c->h; ++y)
        std::memcpy(out.rgba.data() + static_cast<std::size_t>(y) * c->w * 4,
                    static_cast<const std::uint8_t*>(c->pixels) + static_cast<std::ptrdiff_t>(y) * c->pitch,
                    static_cast<std::size_t>(c->w) * 4);
    SDL_FreeSurface(c);
    return out;
}

// How many pixels differ by more than a little between two pictures of one size.
inline long differing_pixels(const Pixels& a, const Pixels& b) {
    if (a.w != b.w || a.h != b.h) return -1;
    long n = 0;
    for (std::size_t i = 0; i + 3 < a.rgba.size(); i += 4) {
        int d = 0;
        for (int k = 0; k < 4; ++k) d = std::max(d, std::abs(int(a.rgba[i + k]) - int(b.rgba[i + k])));
        if (d > 24) ++n;
    }
    return n;
}

}  // namespace qm::testing
