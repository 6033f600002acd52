#pragma once
// A renderer that draws into memory: an SDL surface with SDL's software
// renderer on it, so the controls can be drawn and looked at without a
// window or a video driver. Pictures and fonts come from the build's data/.
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/draw/PictureCache.h"
#include "platform/draw/Renderer.h"
#include "platform/files/Portable.h"

namespace qm::test {

inline std::filesystem::path build_data_dir() { return std::filesystem::current_path() / "data"; }

class SoftwareCanvas {
public:
    explicit SoftwareCanvas(int width = Renderer::CANVAS_WIDTH, int height = Renderer::CANVAS_HEIGHT) {
        PictureCache::set_resource_dir(build_data_dir());
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        if (sdl_) renderer_ = std::make_unique<Renderer>(sdl_);
    }
    ~SoftwareCanvas() {
        renderer_.reset();
        if (sdl_) SDL_DestroyRenderer(sdl_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    SoftwareCanvas(const SoftwareCanvas&) = delete;
    SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    Renderer& renderer() { return *renderer_; }
    SDL_Surface* surface() { return surface_; }

    // The colour of one pixel of the surface.
    SDL_Color pixel(int x, int y) const {
        auto* row = static_cast<const Uint8*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
        Uint32 px = reinterpret_cast<const Uint32*>(row)[x];
        SDL_Color c{};
        SDL_GetRGBA(px, surface_->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
    bool save_png(const std::filesystem::path& file) {
        std::filesystem::create_directories(file.parent_path());
        return IMG_SavePNG(surface_, path_to_utf8(file).c_str()) == 0;
    }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
};

}  // namespace qm::test
