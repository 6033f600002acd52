#include "platform/draw/RasterCache.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "platform/files/FileCalls.h"
#include "platform/files/Portable.h"

namespace qm {

namespace {

// Bumped whenever the entry layout or the rasteriser's output changes, so
// old entries miss instead of showing stale pixels.
constexpr char MAGIC[8] = {'Q', 'M', 'R', 'A', 'S', 'T', '0', '1'};

struct Header {
    char magic[8];
    std::uint32_t width, height;
    std::uint32_t opaque;
    std::uint32_t reserved;
    std::uint64_t checksum;
};
static_assert(sizeof(Header) == 32);

// Entries larger than this are refused on reading (a 4096×4096 raster).
constexpr std::uint64_t MAX_PIXELS = 4096ull * 4096ull;

std::filesystem::path& dir_storage() {
    static std::filesystem::path dir;
    return dir;
}

std::string hex(std::uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

}  // namespace

void RasterCache::set_dir(std::filesystem::path dir) { dir_storage() = std::move(dir); }

const std::filesystem::path& RasterCache::dir() { return dir_storage(); }

std::filesystem::path RasterCache::default_dir() {
#if defined(__EMSCRIPTEN__)
    // The browser's files live in memory: a cache there only costs memory.
    return {};
#elif defined(_WIN32)
    std::filesystem::path local = windows_folder(WindowsFolder::LocalAppData);
    if (local.empty()) return {};
    return local / "Quillmoor" / "cache" / "pictures";
#else
    auto xdg = get_env("XDG_CACHE_HOME");
    if (xdg && !xdg->empty() && path_from_utf8(*xdg).is_absolute())
        return path_from_utf8(*xdg) / "quillmoor" / "pictures";
    auto home = get_env("HOME");
    if (home && !home->empty()) return path_from_utf8(*home) / ".cache" / "quillmoor" / "pictures";
    return {};
#endif
}

RasterCache::Counters& RasterCache::counters() {
    static Counters c;
    return c;
}

// Eight bytes at a time: the checksum of a full-screen raster must cost far
// less than rasterising it. Not a defence against a forger, only against
// damage and edits.
std::uint64_t RasterCache::hash(std::string_view bytes) {
    constexpr std::uint64_t K = 0x9E3779B97F4A7C15ull;
    std::uint64_t h = 0xCBF29CE484222325ull ^ (bytes.size() * K);
    const char* p = bytes.data();
    std::size_t n = bytes.size();
    while (n >= 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        h = (h ^ (w * K)) * 0x100000001B3ull;
        h ^= h >> 29;
        p += 8;
        n -= 8;
    }
    std::uint64_t tail = 0;
    std::memcpy(&tail, p, n);
    h = (h ^ (tail * K) ^ n) * 0x100000001B3ull;
    h ^= h >> 32;
    return h;
}

std::filesystem::path RasterCache::entry_path(std::string_view svg_bytes, int asked_width, int asked_height) {
    if (!enabled()) return {};
    return dir() / (hex(hash(svg_bytes)) + "-" + std::to_string(svg_bytes.size()) + "-" +
                    std::to_string(asked_width) + "x" + std::to_string(asked_height) + ".raster");
}

SDL_Surface* RasterCache::load(std::string_view svg_bytes, int asked_width, int asked_height, bool* opaque) {
    if (!enabled()) return nullptr;
    std::filesystem::path path = entry_path(svg_bytes, asked_width, asked_height);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        ++counters().misses;
        return nullptr;
    }
    auto reject = [&] {
        ++counters().rejected;
        std::filesystem::remove(path, ec);
        return nullptr;
    };
    std::uint64_t file_size = std::filesystem::file_size(path, ec);
    if (ec) return reject();
    std::ifstream in(path, std::ios::binary);
    if (!in) return reject();
    Header h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h) || std::memcmp(h.magic, MAGIC, sizeof MAGIC) != 0) return reject();
    std::uint64_t pixels = static_cast<std::uint64_t>(h.width) * h.height;
    if (h.width == 0 || h.height == 0 || pixels > MAX_PIXELS || file_size != sizeof h + pixels * 4) return reject();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(h.width), static_cast<int>(h.height), 32,
                                                    SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    std::size_t row = static_cast<std::size_t>(h.width) * 4;
    bool ok = true;
    for (std::uint32_t y = 0; y < h.height && ok; ++y)
        ok = static_cast<bool>(in.read(static_cast<char*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch,
                                       static_cast<std::streamsize>(row)));
    std::uint64_t sum = 0;
    if (ok && static_cast<std::size_t>(s->pitch) == row)
        sum = hash(std::string_view(static_cast<const char*>(s->pixels), row * h.height));
    if (!ok || sum != h.checksum) {
        SDL_FreeSurface(s);
        return reject();
    }
    if (opaque) *opaque = h.opaque != 0;
    ++counters().hits;
    return s;
}

bool RasterCache::store(std::string_view svg_bytes, int asked_width, int asked_height, SDL_Surface* rgba, bool opaque) {
    if (!enabled() || !rgba || rgba->format->format != SDL_PIXELFORMAT_RGBA32) return false;
    std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
    // Entries are only written tightly packed, the way they are read back.
    if (static_cast<std::size_t>(rgba->pitch) != row) return false;
    std::error_code ec;
    std::filesystem::create_directories(dir(), ec);
    std::filesystem::path path = entry_path(svg_bytes, asked_width, asked_height);
    static std::atomic<unsigned> serial{0};
    std::filesystem::path tmp =
        path.parent_path() / path_from_utf8("." + path_to_utf8(path.filename()) + "." + std::to_string(process_id()) +
                                            "-" + std::to_string(serial++) + ".tmp");
    Header h{};
    std::memcpy(h.magic, MAGIC, sizeof MAGIC);
    h.width = static_cast<std::uint32_t>(rgba->w);
    h.height = static_cast<std::uint32_t>(rgba->h);
    h.opaque = opaque ? 1 : 0;
    std::string_view pixels(static_cast<const char*>(rgba->pixels), row * static_cast<std::size_t>(rgba->h));
    h.checksum = hash(pixels);
    bool ok = false;
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (out) {
            out.write(reinterpret_cast<const char*>(&h), sizeof h);
            out.write(pixels.data(), static_cast<std::streamsize>(pixels.size()));
            out.close();
            ok = static_cast<bool>(out);
        }
    }
    // No flush to disk: a cache entry lost or cut short by a crash is only
    // a miss, caught by the size and checksum on the next read.
    if (ok) ok = file_calls::replace(tmp, path);
    if (!ok) std::filesystem::remove(tmp, ec);
    if (ok) ++counters().written;
    return ok;
}

}  // namespace qm
