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
    // On the software renderer, a picture that is mostly see-through (rain
    // streaks) is also kept run-length encoded: drawn unscaled and untinted,
    // blending it then costs its visible pixels, not its whole rectangle.
    std::shared_ptr<SDL_Surface> sparse;
    std::string path;                           // resource path with its extension
    // What the texture was made for: the size asked (canvas units, 0 for the
    // natural size), how much larger than that it is drawn at rest, and the
    // scale of canvas to output pixels it was rasterised at.
    int request_width = 0, request_height = 0;
    double boost = 1;
    double texture_scale = 1;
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
    // size and are scaled when drawn. Either is made at the output's scale:
    // an SVG rasterised at the size it shows in the window, a PNG scaled once.
    // `boost` is how much larger than the asked size the picture is drawn
    // at rest (a backdrop rasterised small and scaled up): a window smaller
    // than the canvas then rasterises it finer, at most at the canvas's own
    // resolution, so it is drawn without a stretch.
    std::shared_ptr<Picture> get(const std::string& resource_path, int width = 0, int height = 0, double boost = 1);
    // The scale of canvas to output pixels that textures are made at; a new
    // one makes each picture again when it is next asked for.
    void set_scale(double scale);
    double scale() const { return scale_; }
    // Whether the picture's texture is made for the present scale.
    bool is_current(const Picture& picture) const;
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
    // The encoded copy for a mostly see-through surface, or null.
    std::shared_ptr<SDL_Surface> sparse_copy(SDL_Surface* surface) const;
    double wanted_scale(double boost) const;
    // (Re)makes the picture's texture at the present scale; false with the
    // reason when its file cannot be read.
    bool make_texture(Picture& picture, std::string* error);
    void drop_shapes();
    void report_once(const std::string& resource_path, const std::string& message);
    const Mask* mask_of(const Picture& picture);

    SDL_Renderer* renderer_;
    bool software_ = false;
    double scale_ = 1;
    std::unordered_map<std::string, std::shared_ptr<Picture>> pictures_;
    std::unordered_map<std::string, SDL_Texture*> silhouettes_;
    std::unordered_map<std::string, Mask> masks_;
    std::unordered_map<std::string, std::pair<int, int>> natural_sizes_;
    std::unordered_set<std::string> reported_;
};

}  // namespace qm
