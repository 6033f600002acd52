/*
 * Turns resource paths into shared pictures with textures for one renderer. get() checks the path,
 * resolves it to a file and has make_texture() load, scale and upload it; when that fails, it
 * gives a placeholder and one message per path. One Picture can sit in pictures_ under several
 * keys, and after set_scale() it is remade in place when get() next asks for it, so holders keep
 * their pointer. Hit masks and silhouettes are read from the file again on demand and kept by
 * texture size. release_unused() drops the pictures that nobody outside the cache holds.
 */
#include "platform/draw/PictureCache.h"
#include "platform/draw/RasterCache.h"
#include "platform/draw/Renderer.h"
#include "platform/draw/SvgRaster.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/Resources.h"
#include "platform/files/Portable.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>

namespace qm {

namespace {

constexpr int PLACEHOLDER_SIZE = 256;
// Our SVGs are hand-written and small; anything far bigger is not one of ours.
constexpr std::uint64_t MAX_SVG_BYTES = 16u << 20;

// The caches now alive, in the order they were made; current() takes the last.
std::vector<PictureCache*>& live_caches() {
    static std::vector<PictureCache*> caches;
    return caches;
}

// Empty until a caller sets one folder: pictures then follow the resource
// folders (the source tree's data/ first in a build tree).
std::filesystem::path& resource_dir_storage() {
    static std::filesystem::path dir;
    return dir;
}

std::function<void(const std::string&)>& sink_storage() {
    // Made at first use, so a report during static initialisation already finds a sink.
    static std::function<void(const std::string&)> sink = [](const std::string& m) { std::cerr << m << '\n'; };
    return sink;
}

std::string lower(std::string s) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char of a UTF-8 name can have.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool is_svg(const std::string& path) { return lower(path_to_utf8(std::filesystem::path(path).extension())) == ".svg"; }

// A resource path must stay inside the resource folder.
bool is_safe(const std::string& path) {
    std::filesystem::path p(path);
    // The root name is tested separately because a Windows path such as "C:box.png" has one
    // without being absolute.
    if (p.empty() || p.is_absolute() || p.has_root_name()) return false;
    // Whole parts are compared, so "a..b.png" passes and "art/../box.png" is refused, even though
    // it would end inside the folder.
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

std::string strip_scheme(const std::string& path) {
    if (path.rfind("res://", 0) == 0) return path.substr(6);
    return path;
}

// The value of attribute `name` in an XML start tag, or "".
std::string attribute(const std::string& tag, const std::string& name) {
    std::size_t from = 0, to = 0;
    std::string value;
    return find_svg_attribute(tag, name, &from, &to, &value) ? value : std::string();
}

// A length in plain units or pixels; anything else (percent, mm) is refused.
bool pixel_length(const std::string& text, double* out) {
    if (text.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    std::string rest(end);
    rest.erase(std::remove_if(rest.begin(), rest.end(), [](unsigned char c) { return std::isspace(c); }), rest.end());
    if (!(rest.empty() || rest == "px") || !(v > 0)) return false;
    *out = v;
    return true;
}

// The size an SVG declares on its root element, read without rasterising.
bool svg_declared_size(const std::filesystem::path& file, int* w, int* h) {
    std::ifstream in(file, std::ios::binary);
    // Only the first 8 KB are read. A root tag that does not begin and end within them counts as
    // no declared size, and get() then rasterises the file to learn it.
    std::string head(8192, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    std::size_t open = head.find("<svg");
    if (open == std::string::npos) return false;
    std::size_t close = head.find('>', open);
    if (close == std::string::npos) return false;
    std::string tag = head.substr(open, close - open);
    double dw = 0, dh = 0;
    bool has_w = pixel_length(attribute(tag, "width"), &dw);
    bool has_h = pixel_length(attribute(tag, "height"), &dh);
    // A side without a plain length comes from the viewBox, whose four numbers are x, y, width and
    // height, parted by spaces or commas.
    if (!has_w || !has_h) {
        std::string box = attribute(tag, "viewBox");
        std::replace(box.begin(), box.end(), ',', ' ');
        double x = 0, y = 0, bw = 0, bh = 0;
        char* p = box.data();
        char* e = nullptr;
        x = std::strtod(p, &e); p = e;
        y = std::strtod(p, &e); p = e;
        bw = std::strtod(p, &e); p = e;
        // Where a number is missing, strtod gives 0 and does not move on, so a short or empty
        // viewBox fails the test below.
        bh = std::strtod(p, &e);
        (void)x;
        (void)y;
        if (!(bw > 0 && bh > 0)) return false;
        if (!has_w && !has_h) {
            dw = bw;
            dh = bh;
        } else if (!has_w) {
            // The known side keeps its value and the other follows the box's proportions: height
            // 100 with a box of 200 by 50 gives width 400.
            dw = dh * bw / bh;
        } else {
            dh = dw * bh / bw;
        }
    }
    *w = static_cast<int>(std::ceil(dw));
    *h = static_cast<int>(std::ceil(dh));
    // The sizes were rounded up, so a part of a pixel at the edge gets a whole one.
    return *w > 0 && *h > 0;
}

// Takes over the surface it is given: it comes back as it is, or is freed after conversion, also
// when the conversion fails and null is returned. RGBA32 has its bytes in the order R, G, B, A on
// every machine, which is why alpha is read at x * 4 + 3 elsewhere.
SDL_Surface* to_rgba(SDL_Surface* s) {
    if (!s) return nullptr;
    if (s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return c;
}

// Magenta and black squares with a white cross and frame: impossible to
// mistake for real art.
SDL_Surface* make_placeholder_surface(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    // Squares and lines grow with the picture but keep a least size: 256 by 256 gives squares of
    // 32 pixels and lines about 5.3 thick, while a tiny one gets 8 and 2.
    int cell = std::max(8, std::min(w, h) / 8);
    double thick = std::max(2.0, std::min(w, h) / 48.0);
    double diag = std::hypot(w, h);
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
        for (int x = 0; x < w; ++x) {
            bool magenta = ((x / cell) + (y / cell)) % 2 == 0;
            // The distance in pixels from the diagonal that starts at the top left; d2 is the same
            // with x mirrored, for the other diagonal.
            double d1 = std::abs(x * static_cast<double>(h) - y * static_cast<double>(w)) / diag;
            double d2 = std::abs((w - 1 - x) * static_cast<double>(h) - y * static_cast<double>(w)) / diag;
            bool frame = x < thick || y < thick || x >= w - thick || y >= h - thick;
            bool cross = d1 < thick || d2 < thick;
            std::uint8_t* px = row + x * 4;
            if (cross || frame) {
                px[0] = px[1] = px[2] = 255;
            } else if (magenta) {
                px[0] = 255; px[1] = 0; px[2] = 255;
            } else {
                px[0] = px[1] = px[2] = 0;
            }
            px[3] = 255;
        }
    }
    return s;
}

// Whether an RGBA32 surface has no see-through pixel; stops at the first.
bool fully_opaque(SDL_Surface* s) {
    // A surface in another format is reported as not opaque without looking at its pixels.
    if (!s || s->format->format != SDL_PIXELFORMAT_RGBA32) return false;
    SDL_LockSurface(s);
    bool opaque = true;
    for (int y = 0; y < s->h && opaque; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
        for (int x = 0; x < s->w; ++x)
            if (row[x * 4 + 3] != 255) {
                opaque = false;
                break;
            }
    }
    SDL_UnlockSurface(s);
    return opaque;
}

// Gives keys such as "ui/box.png@64x32". pictures_ uses the size asked for, while masks and
// silhouettes use the size of the texture.
std::string size_key(const std::string& path, int w, int h) {
    return path + "@" + std::to_string(w) + "x" + std::to_string(h);
}

}  // namespace

// The renderer may be null: pictures then still get their sizes, but no textures. software_
// matters only to sparse_copy().
PictureCache::PictureCache(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info{};
    software_ = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    live_caches().push_back(this);
}

PictureCache::~PictureCache() {
    // Removed by value, because caches need not end in the reverse order of their making.
    std::erase(live_caches(), this);
    // Pictures may outlive the cache in the hands of sprites; they lose their
    // texture rather than keep a dangling one.
    for (auto& [key, pic] : pictures_) {
        if (pic->texture) Renderer::destroy_texture(pic->texture);
        // The same picture may come up again under another key, and the null keeps its texture
        // from being destroyed twice.
        pic->texture = nullptr;
        pic->sparse.reset();
    }
    for (auto& [key, tex] : silhouettes_)
        if (tex) Renderer::destroy_texture(tex);
}

PictureCache* PictureCache::current() { return live_caches().empty() ? nullptr : live_caches().back(); }

void PictureCache::set_resource_dir(std::filesystem::path dir) { resource_dir_storage() = std::move(dir); }

const std::filesystem::path& PictureCache::resource_dir() {
    return resource_dir_storage().empty() ? Resources::dir() : resource_dir_storage();
}

std::filesystem::path PictureCache::file_of(const std::string& relative) {
    // A folder that was set is the only one searched; otherwise Resources chooses the folder for
    // each file.
    if (!resource_dir_storage().empty()) return resource_dir_storage() / relative;
    return Resources::path(relative);
}

void PictureCache::set_message_sink(std::function<void(const std::string&)> sink) {
    // An empty function brings back the error stream, so that report() has something to call.
    sink_storage() = sink ? std::move(sink) : [](const std::string& m) { std::cerr << m << '\n'; };
}

void PictureCache::report(const std::string& message) { sink_storage()(message); }

void PictureCache::report_once(const std::string& resource_path, const std::string& message) {
    // Remembered by path and not by message, so a second, different problem with the same path is
    // not told.
    if (reported_.insert(resource_path).second) report(message);
}

// Gives the relative path of a file that exists, or "". A path with an extension is taken
// literally, and "map.v2" counts as having one. Otherwise PNG wins over SVG: "ui/box" tries
// ui/box.png first.
std::string PictureCache::resolve(const std::string& resource_path) const {
    // With an error code, a file system failure counts as not found instead of throwing.
    std::error_code ec;
    if (std::filesystem::path(resource_path).has_extension())
        return std::filesystem::is_regular_file(file_of(resource_path), ec) ? resource_path : std::string{};
    for (const char* ext : {".png", ".svg"}) {
        std::string candidate = resource_path + ext;
        if (std::filesystem::is_regular_file(file_of(candidate), ec)) return candidate;
    }
    return {};
}

bool PictureCache::exists(const std::string& resource_path) const {
    std::string path = strip_scheme(resource_path);
    return is_safe(path) && !resolve(path).empty();
}

// The caller must free the surface. The size matters only for an SVG, where 0 leaves a side open;
// a bitmap comes at its own size. error and opaque may be null, and error is written only on
// failure.
SDL_Surface* PictureCache::load_surface(const std::string& resolved, int width, int height, std::string* error,
                                        bool* opaque) const {
    std::string file = path_to_utf8(file_of(resolved));
    SDL_Surface* s = nullptr;
    if (is_svg(resolved)) {
        width = std::max(0, width);
        height = std::max(0, height);
        auto bytes = AtomicFile::read_all(file_of(resolved), nullptr, MAX_SVG_BYTES);
        if (!bytes) {
            if (error) *error = "the file cannot be read or is larger than " + std::to_string(MAX_SVG_BYTES >> 20) + " MB";
            return nullptr;
        }
        // Rasterising a large SVG takes far longer than reading its pixels
        // back from the disk cache.
        if (SDL_Surface* cached = RasterCache::load(*bytes, width, height, opaque)) return cached;
        s = rasterise_svg(*bytes, width, height);
        if (!s && error) *error = IMG_GetError();
        // The scan for see-through pixels is paid for only when the caller asks or the disk cache
        // is on, as the answer is stored there with the raster.
        if (s && (opaque || RasterCache::enabled())) {
            bool full = fully_opaque(s);
            if (opaque) *opaque = full;
            RasterCache::store(*bytes, width, height, s, full);
        }
        return s;
    }
    s = IMG_Load(file.c_str());
    if (!s && error) *error = IMG_GetError();
    s = to_rgba(s);
    // to_rgba() passes null on and can itself return null, so the surface is tested again here.
    if (s && opaque) *opaque = fully_opaque(s);
    return s;
}

std::shared_ptr<SDL_Surface> PictureCache::sparse_copy(SDL_Surface* surface) const {
    // Only large pictures repay the encoding, and only where at least nine
    // pixels in ten are wholly clear (the copy is kept beside the texture).
    constexpr int MIN_PIXELS = 256 * 256;
    // Only the software renderer gets such a copy. A null result is normal and means the texture
    // alone is used.
    if (!software_ || !surface || surface->w * surface->h < MIN_PIXELS ||
        surface->format->format != SDL_PIXELFORMAT_RGBA32)
        return nullptr;
    long clear = 0;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
        for (int x = 0; x < surface->w; ++x) clear += row[x * 4 + 3] == 0;
    }
    // Whole numbers avoid rounding: a picture of 512 by 512 has 262144 pixels and needs at least
    // 235930 clear ones.
    if (clear * 10 < 9L * surface->w * surface->h) return nullptr;
    SDL_Surface* copy = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!copy) return nullptr;
    SDL_SetSurfaceBlendMode(copy, SDL_BLENDMODE_BLEND);
    // Encoded at its first blit, for the window's pixel format; the plain
    // pixels are let go then.
    SDL_SetSurfaceRLE(copy, 1);
    return std::shared_ptr<SDL_Surface>(copy, SDL_FreeSurface);
}

// The surface stays the caller's to free. Null comes back without a renderer, without a surface,
// or when SDL cannot make the texture.
SDL_Texture* PictureCache::upload(SDL_Surface* surface) {
    if (!renderer_ || !surface) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

std::shared_ptr<Picture> PictureCache::placeholder(const std::string& resource_path, int width, int height) {
    // A missing side copies the other: 64 by 0 gives 64 by 64, and 0 by 40 gives 40 by 40. With
    // neither, it is 256 by 256.
    int w = width > 0 ? width : (height > 0 ? height : PLACEHOLDER_SIZE);
    int h = height > 0 ? height : w;
    // The "?" keeps a placeholder's key apart from the one a real picture of that path and size
    // would have.
    std::string key = size_key("?" + resource_path, w, h);
    if (auto it = pictures_.find(key); it != pictures_.end()) return it->second;
    auto pic = std::make_shared<Picture>();
    pic->placeholder = true;
    pic->path = resource_path;
    // A placeholder's texture has its canvas size whatever the scale, which is why is_current()
    // does not compare its scale.
    pic->width = pic->texture_width = w;
    pic->height = pic->texture_height = h;
    if (SDL_Surface* s = make_placeholder_surface(w, h)) {
        pic->texture = upload(s);
        SDL_FreeSurface(s);
    }
    pictures_[key] = pic;
    return pic;
}

double PictureCache::wanted_scale(double boost) const {
    if (!renderer_) return 1;
    // A boost can raise the scale to 1 at most: at scale 0.5 a boost of 3 is held to 2 and gives
    // 1. At scale 1.5 a boost changes nothing.
    return scale_ * std::clamp(boost, 1.0, std::max(1.0, 1.0 / scale_));
}

bool PictureCache::is_current(const Picture& p) const {
    // Comparing doubles exactly works because texture_scale was stored from this same calculation.
    return p.texture && (p.placeholder || p.texture_scale == wanted_scale(p.boost));
}

void PictureCache::drop_shapes() {
    for (auto& [key, tex] : silhouettes_)
        if (tex) Renderer::destroy_texture(tex);
    silhouettes_.clear();
    masks_.clear();
}

void PictureCache::set_scale(double scale) {
    // Refuses zero, negative values and NaN, since wanted_scale() divides by the scale. Textures
    // are not remade here but when get() next asks for each picture.
    if (!(scale > 0) || scale == scale_) return;
    scale_ = scale;
    // Outlines and hit masks follow their pictures' texture sizes.
    drop_shapes();
}

// False means the file could not be read, and the picture is then just as before. True does not
// promise a texture: the upload can still fail, so get() tests for that.
bool PictureCache::make_texture(Picture& pic, std::string* error) {
    double t = wanted_scale(pic.boost);
    bool svg = is_svg(pic.path);
    int w = 0, h = 0;
    if (svg) {
        w = pic.request_width;
        h = pic.request_height;
        if (t != 1) {
            // Without a requested size the natural one is scaled: 100 by 50 at 1.5 is rasterised
            // at 150 by 75. If only one side was asked for, the other stays 0.
            if (w == 0 && h == 0) {
                w = pic.width;
                h = pic.height;
            }
            w = w > 0 ? std::max(1, static_cast<int>(std::lround(w * t))) : 0;
            h = h > 0 ? std::max(1, static_cast<int>(std::lround(h * t))) : 0;
        }
    }
    bool opaque = false;
    SDL_Surface* s = load_surface(pic.path, w, h, error, &opaque);
    if (!s) return false;
    // Set on the first load only, before any scaling, so remaking the picture for another scale
    // does not change its size on the canvas.
    if (!svg && pic.width <= 0) {
        pic.width = s->w;
        pic.height = s->h;
    }
    if (!svg && t != 1) {
        // A bitmap is scaled once to the size it shows at, not every frame.
        int sw = std::max(1, static_cast<int>(std::lround(s->w * t)));
        int sh = std::max(1, static_cast<int>(std::lround(s->h * t)));
        if (SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, sw, sh, 32, s->format->format)) {
            if (SDL_SoftStretchLinear(s, nullptr, scaled, nullptr) == 0) {
                SDL_FreeSurface(s);
                s = scaled;
            } else {
                // If the stretch fails, the unscaled surface is uploaded, and the texture sizes
                // below are read from whichever one is used.
                SDL_FreeSurface(scaled);
            }
        }
    }
    // The old texture goes only now, when a new surface is ready to replace it.
    if (pic.texture) Renderer::destroy_texture(pic.texture);
    pic.texture = upload(s);
    pic.sparse = opaque ? nullptr : sparse_copy(s);
    pic.texture_width = s->w;
    pic.texture_height = s->h;
    pic.texture_scale = t;
    pic.opaque = opaque;
    SDL_FreeSurface(s);
    return true;
}

std::shared_ptr<Picture> PictureCache::get(const std::string& resource_path, int width, int height, double boost) {
    width = std::max(0, width);
    height = std::max(0, height);
    // Boosts up to 1 and NaN all become 1, so they share the key without a "*" part.
    if (!(boost > 1)) boost = 1;
    std::string request = size_key(resource_path, width, height);
    if (boost != 1) request += "*" + std::to_string(boost);
    if (auto it = pictures_.find(request); it != pictures_.end()) {
        // If remaking fails, the picture keeps the texture it had, and the next call tries again.
        Picture& p = *it->second;
        // Made for another window size: made again, in place, for every holder.
        if (renderer_ && !p.placeholder && !is_current(p)) make_texture(p, nullptr);
        return it->second;
    }

    std::string path = strip_scheme(resource_path);
    if (!is_safe(path)) {
        report_once(resource_path, "Picture path \"" + resource_path +
                                       "\" must be relative to the resource folder and stay inside it; a "
                                       "placeholder is shown instead. Fix the path in the code or data that asks for it.");
        auto pic = placeholder(resource_path, width, height);
        // The placeholder is stored under the request, so later calls return it at the top without
        // looking for the file again while the entry lasts.
        pictures_[request] = pic;
        return pic;
    }
    std::string resolved = resolve(path);
    if (resolved.empty()) {
        bool bare = !std::filesystem::path(path).has_extension();
        report_once(resource_path, "Picture \"" + path + "\" was not found in " + path_to_utf8(resource_dir()) +
                                       (bare ? " (tried " + path + ".png and " + path + ".svg)" : std::string{}) +
                                       ". Add the file to data/ or fix the path; a placeholder is shown.");
        auto pic = placeholder(resource_path, width, height);
        pictures_[request] = pic;
        return pic;
    }

    bool svg = is_svg(resolved);
    // Bitmaps are loaded once whatever size is asked; they scale when drawn.
    std::string file_key = svg ? size_key(resolved, width, height) : size_key(resolved, 0, 0);
    if (boost != 1) file_key += "*" + std::to_string(boost);
    if (auto it = pictures_.find(file_key); it != pictures_.end()) {
        // Another spelling led to the same file, as "ui/box" and "ui/box.png" can; both requests
        // now share one Picture and one texture.
        pictures_[request] = it->second;
        Picture& p = *it->second;
        if (renderer_ && !p.placeholder && !is_current(p)) make_texture(p, nullptr);
        return it->second;
    }

    auto pic = std::make_shared<Picture>();
    pic->path = resolved;
    // make_texture() reads these again whenever the scale changes, so the requested size must be
    // kept with the picture.
    pic->request_width = svg ? width : 0;
    pic->request_height = svg ? height : 0;
    pic->boost = boost;
    double t = wanted_scale(boost);
    // The natural size, from the file itself when the raster will not give it.
    if (svg && (width > 0 || height > 0 || t != 1)) {
        // Kept by file, so an SVG shown at many sizes has its header read once.
        auto known = natural_sizes_.find(resolved);
        if (known == natural_sizes_.end()) {
            int nw = 0, nh = 0;
            if (!svg_declared_size(resource_dir() / resolved, &nw, &nh)) {
                // The root element gives no plain size; let the rasteriser say.
                if (SDL_Surface* n = load_surface(resolved, 0, 0, nullptr)) {
                    nw = n->w;
                    nh = n->h;
                    SDL_FreeSurface(n);
                }
            }
            // A size that could not be found is stored as 0 by 0; the step after make_texture()
            // then fills it in.
            known = natural_sizes_.emplace(resolved, std::make_pair(nw, nh)).first;
        }
        // width and height hold the natural size even when another was asked for; the size of the
        // raster goes into texture_width and texture_height.
        pic->width = known->second.first;
        pic->height = known->second.second;
    }
    std::string error;
    if (!make_texture(*pic, &error)) {
        report_once(resource_path, "Picture " + path_to_utf8(resource_dir() / resolved) + " could not be read (" +
                                       error + "). Re-export it as PNG or plain SVG; a placeholder is shown.");
        auto ph = placeholder(resource_path, width, height);
        pictures_[request] = ph;
        return ph;
    }
    if (pic->width <= 0 || pic->height <= 0) {
        // The size it was read at, in canvas units.
        pic->width = static_cast<int>(std::lround(pic->texture_width / pic->texture_scale));
        pic->height = static_cast<int>(std::lround(pic->texture_height / pic->texture_scale));
    }
    // The file was read but the upload gave nothing. Without a renderer that is expected, and the
    // picture is kept for its size.
    if (renderer_ && !pic->texture) {
        report_once(resource_path, "Picture " + resolved + " could not be turned into a texture (" + SDL_GetError() +
                                       "); it is too large for this display or memory ran out. A placeholder is shown.");
        auto ph = placeholder(resource_path, width, height);
        pictures_[request] = ph;
        return ph;
    }
    // Stored under the file and the request, so this picture counts two references of our own when
    // the keys differ; release_unused() relies on counting them.
    pictures_[file_key] = pic;
    pictures_[request] = pic;
    return pic;
}

// The result points into masks_, so it must not be kept across drop_shapes() or release_unused().
// A file that cannot be read leaves an empty mask, which is kept and not tried again.
const PictureCache::Mask* PictureCache::mask_of(const Picture& picture) {
    std::string key = size_key((picture.placeholder ? "?" : "") + picture.path, picture.texture_width,
                               picture.texture_height);
    if (auto it = masks_.find(key); it != masks_.end()) return &it->second;
    Mask mask;
    if (!picture.placeholder) {
        // An SVG is rasterised at the texture's size, but a bitmap comes at its file's size, so
        // the mask can differ in size from the texture. alpha_at() therefore works with fractions.
        int w = is_svg(picture.path) ? picture.texture_width : 0;
        int h = is_svg(picture.path) ? picture.texture_height : 0;
        if (SDL_Surface* s = load_surface(picture.path, w, h, nullptr)) {
            mask.width = s->w;
            mask.height = s->h;
            mask.alpha.resize(static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h));
            SDL_LockSurface(s);
            for (int y = 0; y < s->h; ++y) {
                auto* row = static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
                for (int x = 0; x < s->w; ++x)
                    mask.alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(s->w) + static_cast<std::size_t>(x)] =
                        row[x * 4 + 3];
            }
            SDL_UnlockSurface(s);
            SDL_FreeSurface(s);
        }
    }
    return &masks_.emplace(key, std::move(mask)).first->second;
}

std::uint8_t PictureCache::alpha_at(const Picture& picture, double u, double v) {
    // u and v are fractions of the picture's width and height. Outside 0 to 1, and for NaN, the
    // point counts as clear.
    if (!(u >= 0 && u < 1 && v >= 0 && v < 1)) return 0;
    if (picture.placeholder) return 255;
    const Mask* m = mask_of(picture);
    if (!m || m->width == 0 || m->height == 0) return 0;
    // For a mask 64 wide, u = 0.5 reads column 32.
    int x = std::clamp(static_cast<int>(u * m->width), 0, m->width - 1);
    int y = std::clamp(static_cast<int>(v * m->height), 0, m->height - 1);
    return m->alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(m->width) + static_cast<std::size_t>(x)];
}

// The picture's shape in plain white with its own alpha. The cache keeps ownership of the texture,
// and a null from a failure is kept as well, so it is not tried at each call.
SDL_Texture* PictureCache::silhouette(const Picture& picture) {
    if (!renderer_) return nullptr;
    std::string key = size_key((picture.placeholder ? "?" : "") + picture.path, picture.texture_width,
                               picture.texture_height);
    if (auto it = silhouettes_.find(key); it != silhouettes_.end()) return it->second;
    SDL_Surface* s = nullptr;
    if (picture.placeholder) {
        s = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, picture.texture_width), std::max(1, picture.texture_height),
                                           32, SDL_PIXELFORMAT_RGBA32);
        if (s) SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    } else {
        int w = is_svg(picture.path) ? picture.texture_width : 0;
        int h = is_svg(picture.path) ? picture.texture_height : 0;
        s = load_surface(picture.path, w, h, nullptr);
        if (s) {
            SDL_LockSurface(s);
            for (int y = 0; y < s->h; ++y) {
                auto* row = static_cast<std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
                // Only the colour bytes change; alpha stays, so soft edges remain soft.
                for (int x = 0; x < s->w; ++x) row[x * 4] = row[x * 4 + 1] = row[x * 4 + 2] = 255;
            }
            SDL_UnlockSurface(s);
        }
    }
    SDL_Texture* t = upload(s);
    if (s) SDL_FreeSurface(s);
    silhouettes_[key] = t;
    return t;
}

void PictureCache::release_unused() {
    // A picture is unused when every reference to it is one of our own keys.
    std::unordered_map<const Picture*, long> own;
    // One picture can have several keys, and each holds a reference.
    for (auto& [key, pic] : pictures_) ++own[pic.get()];
    std::unordered_set<std::string> gone_shapes;
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        Picture* p = it->second.get();
        // With two keys and no other holder, both counts are 2 and the entry goes; they are then 1
        // and 1, so the second goes too. A sprite holding it makes 3 against 2, and both entries
        // stay.
        if (it->second.use_count() <= own[p]) {
            // Only the last key frees the texture, since an earlier one leaves the picture
            // reachable through the others.
            if (own[p] == 1) {
                if (p->texture) Renderer::destroy_texture(p->texture);
                p->texture = nullptr;
                p->sparse.reset();
                gone_shapes.insert(size_key((p->placeholder ? "?" : "") + p->path, p->texture_width, p->texture_height));
            }
            --own[p];
            it = pictures_.erase(it);
        } else {
            ++it;
        }
    }
    // Shapes are keyed by path and texture size, not by picture. One that another picture still
    // needs is made again when asked for.
    for (const auto& key : gone_shapes) {
        if (auto it = silhouettes_.find(key); it != silhouettes_.end()) {
            if (it->second) Renderer::destroy_texture(it->second);
            silhouettes_.erase(it);
        }
        masks_.erase(key);
    }
}

std::size_t PictureCache::texture_bytes() const {
    // Counts a picture once however many keys it has, at four bytes a pixel. Masks and silhouettes
    // are not included.
    std::unordered_set<const Picture*> seen;
    std::size_t bytes = 0;
    for (auto& [key, pic] : pictures_)
        if (pic->texture && seen.insert(pic.get()).second) {
            bytes += static_cast<std::size_t>(pic->texture_width) * static_cast<std::size_t>(pic->texture_height) * 4;
            // Its encoded copy holds at most a quarter of the pixels.
            if (pic->sparse) bytes += static_cast<std::size_t>(pic->sparse->w) * static_cast<std::size_t>(pic->sparse->h);
        }
    return bytes;
}

}  // namespace qm
