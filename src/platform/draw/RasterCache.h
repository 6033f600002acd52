#pragma once
// Rasterised SVG pictures kept on disk, so a second start does not pay for
// rasterising the same picture at the same size again. An entry is named by
// a hash of the SVG's bytes and the size that was asked for, so an edited
// picture or a new size simply misses. The folder is the user's cache
// folder ($XDG_CACHE_HOME/quillmoor/pictures, never the game's data); it is
// off until a folder is set, which keeps tests and tools that never set one
// free of stray files.
//
// An entry holds a short header (the raster's size, whether it is fully
// opaque, a checksum of the pixels) and the raw RGBA pixels: reading one is
// a copy, not a decode. A write goes to a temporary file renamed into place,
// so a reader sees a whole entry or none. Anything wrong with an entry (cut
// short, wrong size, pixels that fail the checksum, a different format) makes
// it a miss: the picture is rasterised again and the entry replaced.
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace qm {

class RasterCache {
public:
    // Empty turns the cache off (the default).
    static void set_dir(std::filesystem::path dir);
    static const std::filesystem::path& dir();
    static bool enabled() { return !dir().empty(); }

    // The cache folder the game uses by default: $XDG_CACHE_HOME/quillmoor/
    // pictures when that variable holds an absolute path, else
    // ~/.cache/quillmoor/pictures; empty without a home folder.
    static std::filesystem::path default_dir();

    // The entry's file for an SVG's bytes rasterised at the asked size.
    static std::filesystem::path entry_path(std::string_view svg_bytes, int asked_width, int asked_height);

    // An RGBA32 surface from the entry, or null when the cache is off, the
    // entry is missing or it cannot be trusted. `opaque` is set from the
    // entry when given.
    static SDL_Surface* load(std::string_view svg_bytes, int asked_width, int asked_height, bool* opaque = nullptr);
    // Writes the entry; false (and nothing left behind) when it cannot.
    static bool store(std::string_view svg_bytes, int asked_width, int asked_height, SDL_Surface* rgba, bool opaque);

    // Counters of this run, for the bench and the tests.
    struct Counters {
        long hits = 0, misses = 0, rejected = 0, written = 0;
    };
    static Counters& counters();

    static std::uint64_t hash(std::string_view bytes);
};

}  // namespace qm
