#include "platform/draw/RasterCache.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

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

constexpr std::string_view ENTRY_END = ".raster";
constexpr std::string_view TEMP_END = ".tmp";

// A temporary file older than this whose writer has gone is a crash's
// leftover; no raster takes anywhere near as long to write.
constexpr auto ABANDONED_AFTER = std::chrono::hours(24);

// What this run knows of the folder's entries. The folder is listed (and
// cleared when over the budget) on a thread of its own, so no frame waits
// for it; stores may come from more than one thread, so all of this is kept
// under the lock.
struct Usage {
    std::mutex mutex;
    bool known = false;    // the total has been learned in this run
    bool listing = false;  // the worker lists the folder now
    bool stuck = false;    // entries that could not be removed keep the total over the budget
    std::uint64_t total = 0;
    std::int64_t pending = 0;  // what stores and removals changed while the worker listed
    std::uint64_t budget = RasterCache::DEFAULT_BUDGET;
    std::thread worker;
    std::atomic<bool> stop{false};

    // The counters outlive the worker, which counts into them.
    Usage() { RasterCache::counters(); }
    // Leaving the game stops a clearing half done: what is left waits for
    // the next run.
    ~Usage() {
        stop = true;
        if (worker.joinable()) worker.join();
    }
};

Usage& usage() {
    static Usage u;
    return u;
}

bool all_digits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The writer's process id when `name` is a temporary file of a store
// (".<entry>.<pid>-<serial>.tmp").
std::optional<std::uint64_t> temporary_writer(std::string_view name) {
    if (name.size() <= 1 + TEMP_END.size() || name.front() != '.' || !name.ends_with(TEMP_END)) return std::nullopt;
    name = name.substr(1, name.size() - 1 - TEMP_END.size());
    std::size_t end = name.rfind(ENTRY_END);
    if (end == std::string_view::npos) return std::nullopt;
    std::size_t after = end + ENTRY_END.size();
    if (!RasterCache::is_entry_name(name.substr(0, after)) || after >= name.size() || name[after] != '.')
        return std::nullopt;
    std::string_view writer = name.substr(after + 1);
    std::size_t dash = writer.find('-');
    if (dash == std::string_view::npos || !all_digits(writer.substr(0, dash)) || !all_digits(writer.substr(dash + 1)) ||
        dash > 19)
        return std::nullopt;
    return std::stoull(std::string(writer.substr(0, dash)));
}

// Lists the folder, so the entries' total is known again, and removes a
// crash's leftover temporaries. When the entries are over the budget the
// least recently used go until three quarters of it remain; `keep` (the
// entry just written) never goes, nor does an entry read or written again
// since the listing. Only plain files directly in the folder are looked at:
// a link or a folder inside could lead elsewhere. Runs on the worker.
void list_and_prune(std::filesystem::path dir, std::uint64_t budget, std::filesystem::path keep) {
    namespace fs = std::filesystem;
    Usage& u = usage();
    struct Found {
        fs::file_time_type used;
        std::uint64_t size;
        fs::path path;
    };
    std::vector<Found> entries;
    std::uint64_t total = 0;
    long pruned = 0;
    const auto now = fs::file_time_type::clock::now();
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end && !u.stop; it.increment(ec)) {
        std::string name = path_to_utf8(it->path().filename());
        bool entry = RasterCache::is_entry_name(name);
        std::optional<std::uint64_t> writer = entry ? std::nullopt : temporary_writer(name);
        if (!entry && !writer) continue;
        std::optional<PlainFile> file = plain_file(it->path());
        if (!file) continue;
        if (writer) {
            std::error_code e;
            if (now - file->modified > ABANDONED_AFTER && !process_is_running(*writer)) fs::remove(it->path(), e);
            continue;
        }
        total += file->size;
        entries.push_back({file->modified, file->size, it->path()});
    }
    if (total > budget) {
        std::sort(entries.begin(), entries.end(), [](const Found& a, const Found& b) { return a.used < b.used; });
        const std::uint64_t target = budget / 4 * 3;
        for (const Found& f : entries) {
            if (total <= target || u.stop) break;
            if (f.path == keep) continue;
            std::optional<PlainFile> still = plain_file(f.path);
            if (still && still->modified != f.used) continue;
            std::error_code e;
            bool removed = still && fs::remove(f.path, e);
            // Gone already (another run cleared it first) counts as gone.
            if (e) continue;
            total -= f.size;
            if (removed) ++pruned;
        }
    }
    std::lock_guard lock(u.mutex);
    std::int64_t now_total = static_cast<std::int64_t>(total) + u.pending;
    u.total = now_total > 0 ? static_cast<std::uint64_t>(now_total) : 0;
    u.pending = 0;
    u.known = true;
    u.listing = false;
    u.stuck = total > budget;
    ++RasterCache::counters().listings;
    RasterCache::counters().pruned += pruned;
}

// A store that wrote `written` bytes to `path`, where an entry of `replaced`
// bytes was before. The folder is listed at the run's first store and when
// the running figure passes the budget; a figure left over it (entries that
// could not be removed) waits for the next run rather than listing again at
// every store.
void count_store(const std::filesystem::path& path, std::uint64_t written, std::uint64_t replaced) {
    Usage& u = usage();
    std::lock_guard lock(u.mutex);
    if (u.listing) {
        u.pending += static_cast<std::int64_t>(written) - static_cast<std::int64_t>(replaced);
        return;
    }
    if (u.known) u.total = u.total - std::min(u.total, replaced) + written;
    if ((u.known && u.total <= u.budget) || u.stuck || u.stop) return;
    // The worker before has finished: it cleared `listing` as its last step.
    if (u.worker.joinable()) u.worker.join();
    u.listing = true;
    u.worker = std::thread(list_and_prune, RasterCache::dir(), u.budget, path);
}

void count_removal(std::uint64_t bytes) {
    Usage& u = usage();
    std::lock_guard lock(u.mutex);
    if (u.listing)
        u.pending -= static_cast<std::int64_t>(bytes);
    else if (u.known)
        u.total -= std::min(u.total, bytes);
}

std::string hex(std::uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

}  // namespace

void RasterCache::set_dir(std::filesystem::path dir) {
    // A listing of the folder before finishes first: its figure is of that folder.
    wait_until_idle();
    Usage& u = usage();
    std::lock_guard lock(u.mutex);
    dir_storage() = std::move(dir);
    u.known = u.stuck = false;
    u.total = 0;
    u.pending = 0;
}

void RasterCache::wait_until_idle() {
    Usage& u = usage();
    std::thread worker;
    {
        std::lock_guard lock(u.mutex);
        worker = std::move(u.worker);
    }
    if (worker.joinable()) worker.join();
}

void RasterCache::set_budget(std::uint64_t bytes) {
    Usage& u = usage();
    std::lock_guard lock(u.mutex);
    u.budget = bytes ? bytes : DEFAULT_BUDGET;
}

std::uint64_t RasterCache::budget() {
    Usage& u = usage();
    std::lock_guard lock(u.mutex);
    return u.budget;
}

// "<hash>-<bytes>-<width>x<height>.raster", as entry_path() names them.
bool RasterCache::is_entry_name(std::string_view name) {
    if (!name.ends_with(ENTRY_END) || name.size() < 17) return false;
    std::string_view hash = name.substr(0, 16);
    if (!std::all_of(hash.begin(), hash.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }) ||
        name[16] != '-')
        return false;
    std::string_view rest = name.substr(17, name.size() - 17 - ENTRY_END.size());
    std::size_t dash = rest.find('-');
    if (dash == std::string_view::npos) return false;
    std::string_view size = rest.substr(dash + 1);
    std::size_t x = size.find('x');
    return all_digits(rest.substr(0, dash)) && x != std::string_view::npos && all_digits(size.substr(0, x)) &&
           all_digits(size.substr(x + 1));
}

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
    std::uint64_t file_size = 0;
    std::ifstream in;
    auto reject = [&] {
        ++counters().rejected;
        // Windows removes no file that is still open.
        in.close();
        if (std::filesystem::remove(path, ec)) count_removal(file_size);
        return nullptr;
    };
    file_size = std::filesystem::file_size(path, ec);
    if (ec) {
        file_size = 0;
        return reject();
    }
    in.open(path, std::ios::binary);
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
    in.close();
    if (opaque) *opaque = h.opaque != 0;
    // The entry's time says when it was last used, so the budget clears the
    // pictures of a window size no longer played at first. A folder that
    // refuses the touch only makes that order rougher.
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now(), ec);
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
    std::optional<PlainFile> before = plain_file(path);
    std::uint64_t replaced = before ? before->size : 0;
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
    if (!ok) return false;
    ++counters().written;
    count_store(path, sizeof h + pixels.size(), replaced);
    return true;
}

}  // namespace qm
