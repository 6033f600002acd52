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
//
// The folder has a budget (DEFAULT_BUDGET, 256 MB), so it cannot grow
// without bound as pictures are edited and the window changes size. The
// budget counts entries only: files whose names are not an entry's are
// never counted, removed or followed. Reading an entry touches its file, so
// its modification time says when it was last used; when a store takes the
// entries over the budget, the least recently used go first, down to three
// quarters of it, so the next clearing waits for another quarter's worth of
// new rasters. The entries' total is learned once, by listing the folder at
// the first store of a run, and kept as a running figure after that; the
// folder is listed again only when the figure passes the budget. Listing
// and clearing run on a thread of their own, so no frame waits for them.
// A temporary file is left to its writer, unless it is more than a day old
// and the process that wrote it has gone (a crash's leftover).
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace qm {

class RasterCache {
public:
    // Empty turns the cache off (the default). Setting a folder starts a new
    // run: its total is learned again at the next store.
    static void set_dir(std::filesystem::path dir);
    static const std::filesystem::path& dir();
    static bool enabled() { return !dir().empty(); }

    // The cache folder the game uses by default: $XDG_CACHE_HOME/quillmoor/
    // pictures when that variable holds an absolute path, else
    // ~/.cache/quillmoor/pictures; empty without a home folder.
    static std::filesystem::path default_dir();

    // A whole week's pictures at 1920×1080 come to about 170 MB, so one
    // window size's full set fits with room for some of the size before; at
    // a larger window the pictures shown most recently stay.
    static constexpr std::uint64_t DEFAULT_BUDGET = 256ull << 20;
    // The budget in bytes (tests set a small one); 0 restores the default.
    static void set_budget(std::uint64_t bytes);
    static std::uint64_t budget();
    // Returns once no listing or clearing of the folder is under way (for
    // the tests; the game never needs to wait).
    static void wait_until_idle();
    // Whether a file name is an entry's (the only files the budget counts
    // and removes).
    static bool is_entry_name(std::string_view file_name);

    // The entry's file for an SVG's bytes rasterised at the asked size.
    static std::filesystem::path entry_path(std::string_view svg_bytes, int asked_width, int asked_height);

    // An RGBA32 surface from the entry, or null when the cache is off, the
    // entry is missing or it cannot be trusted. `opaque` is set from the
    // entry when given.
    static SDL_Surface* load(std::string_view svg_bytes, int asked_width, int asked_height, bool* opaque = nullptr);
    // Writes the entry; false (and nothing left behind) when it cannot.
    static bool store(std::string_view svg_bytes, int asked_width, int asked_height, SDL_Surface* rgba, bool opaque);

    // Counters of this run, for the bench and the tests: `listings` counts
    // the times the folder was listed to learn its total, `pruned` the
    // entries removed to keep the budget. The worker counts those two:
    // reset the counters only after wait_until_idle().
    struct Counters {
        long hits = 0, misses = 0, rejected = 0, written = 0, listings = 0, pruned = 0;
    };
    static Counters& counters();

    static std::uint64_t hash(std::string_view bytes);
};

}  // namespace qm
