#pragma once
// Pictures by resource path, loaded once and shared. A path is relative to the
// resource folder ("scenes/week1_end3", "ui/button.png"); without an extension
// ".png" is tried first, then ".svg". SVG pictures are rasterised once for each
// size they are asked for, so they stay sharp at any size on the canvas. A
// picture that is missing or cannot be read comes back as a loud placeholder
// (a magenta and black checker with a cross) and is reported once to the
// developer, never as a crash. The renderer owns one cache; controls that need
// a picture's size or shape outside drawing reach it through current().
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace qm {

struct Picture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;                  // natural size, in the picture's own units
    int texture_width = 0, texture_height = 0;  // size the texture was rasterised at
    bool placeholder = false;
    bool opaque = false;                        // every pixel fully opaque
    std::string path;                           // resource path with its extension
};

class PictureCache {
public:
    // A null renderer gives pictures without textures: sizes and shapes only,
    // enough for layout and hit tests.
    explicit PictureCache(SDL_Renderer* renderer);
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // The picture, rasterised at width×height when it is an SVG (0×0: its
    // natural size; one side 0 keeps the aspect ratio). PNG pictures ignore the
    // size and are scaled when drawn.
    std::shared_ptr<Picture> get(const std::string& resource_path, int width = 0, int height = 0);
    // A white texture with the picture's alpha, for outline highlights.
    SDL_Texture* silhouette(const Picture& picture);
    // Opacity (0-255) of the picture at (u, v), each from 0 to 1 across the
    // picture; outside it is 0. Placeholders are opaque everywhere.
    std::uint8_t alpha_at(const Picture& picture, double u, double v);
    bool exists(const std::string& resource_path) const;

    // Frees the pictures nobody holds any more (call it when screens change).
    void release_unused();
    std::size_t picture_count() const { return pictures_.size(); }
    std::size_t texture_bytes() const;

    // The cache of the live renderer (the one created last), or null.
    static PictureCache* current();

    static void set_resource_dir(std::filesystem::path dir);
    static const std::filesystem::path& resource_dir();
    // Where the picture or font file `relative` is read from.
    static std::filesystem::path file_of(const std::string& relative);
    // Where developer messages about resources go (default: standard error).
    static void set_message_sink(std::function<void(const std::string&)> sink);
    static void report(const std::string& message);

private:
    struct Mask {
        int width = 0, height = 0;
        std::vector<std::uint8_t> alpha;
    };

    // The resource path with the extension that exists, or "" when none does.
    std::string resolve(const std::string& resource_path) const;
    // An RGBA32 surface; `opaque`, when given, tells whether every pixel is.
    SDL_Surface* load_surface(const std::string& resolved, int width, int height, std::string* error,
                              bool* opaque = nullptr) const;
    std::shared_ptr<Picture> placeholder(const std::string& resource_path, int width, int height);
    SDL_Texture* upload(SDL_Surface* surface);
    void report_once(const std::string& resource_path, const std::string& message);
    const Mask* mask_of(const Picture& picture);

    SDL_Renderer* renderer_;
    std::unordered_map<std::string, std::shared_ptr<Picture>> pictures_;
    std::unordered_map<std::string, SDL_Texture*> silhouettes_;
    std::unordered_map<std::string, Mask> masks_;
    std::unordered_map<std::string, std::pair<int, int>> natural_sizes_;
    std::unordered_set<std::string> reported_;
};

}  // namespace qm
