/*
 * Tests the on-disk cache of rasterised SVGs, from reading an entry back to trimming the folder to
 * a byte budget. Some cases draw a picture through a new canvas and compare pixels and counters;
 * others store small surfaces straight into the cache with chosen ages and check which files
 * survive. The cache's folder, budget and counters are static state shared by the whole process,
 * so the fixture sets them up and resets them around its cases. Trimming can outlast the store
 * that caused it, so the budget cases wait for the cache to go idle before they look.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <random>
#include <string>

#include "SoftwareCanvas.h"
#include "platform/draw/PictureCache.h"
#include "platform/draw/RasterCache.h"
#include "platform/files/Portable.h"

namespace qm {
namespace {

// A resource folder with one SVG and a disk cache folder of its own; each
// case reads pictures through a fresh picture cache, as a new start would.
class DiskRasters : public ::testing::Test {
protected:
    // SetUp creates `data` but only names `cache_dir`: one test puts a plain file in its place and
    // another checks that it never appears.
    std::filesystem::path root, data, cache_dir;
    // The resource folder in force before the case, put back by TearDown because it is
    // process-wide.
    std::filesystem::path saved_data;
    // Filled by the message sink; a failed draw prints the last one, and the unwritable folder
    // case expects none.
    std::vector<std::string> messages;

    // Only the left half is painted, so one raster holds both opaque red and fully clear pixels,
    // and losing the alpha channel shows up.
    static constexpr const char* RED_LEFT =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\">"
        "<rect x=\"0\" y=\"0\" width=\"20\" height=\"20\" fill=\"#ff0000\"/></svg>";
    // Covers the whole picture, which makes its raster fully opaque, unlike the one above.
    static constexpr const char* BLUE_FULL =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\">"
        "<rect x=\"0\" y=\"0\" width=\"40\" height=\"20\" fill=\"#0000ff\"/></svg>";

    void SetUp() override {
        // The test's name plus a random number keeps runs that share the temporary folder apart.
        root = std::filesystem::temp_directory_path() /
               ("qm-rasters-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(std::random_device{}()));
        data = root / "data";
        cache_dir = root / "cache" / "pictures";
        std::filesystem::create_directories(data / "ui");
        write(data / "ui/pic.svg", RED_LEFT);
        saved_data = PictureCache::resource_dir();
        PictureCache::set_resource_dir(data);
        // The sink captures `this`, so it must be removed before the fixture is destroyed;
        // TearDown does so.
        PictureCache::set_message_sink([this](const std::string& m) { messages.push_back(m); });
        RasterCache::set_dir(cache_dir);
        // `counters()` gives access to the shared object itself, so assigning an empty value
        // zeroes it for the case.
        RasterCache::counters() = {};
    }
    void TearDown() override {
        RasterCache::set_budget(0);
        // The cache lets go of the folder before `remove_all` deletes it below.
        RasterCache::set_dir({});
        PictureCache::set_message_sink(nullptr);
        PictureCache::set_resource_dir(saved_data);
        std::filesystem::remove_all(root);
    }
    static void write(const std::filesystem::path& file, const std::string& bytes) {
        // The stream is a temporary: it truncates the old file and is flushed and closed at the
        // end of the statement, so the next line already sees the new bytes.
        std::ofstream(file, std::ios::binary) << bytes;
    }
    static std::string read(const std::filesystem::path& file) {
        // A file that cannot be opened reads as an empty string, not as an error.
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The path follows from the SVG's text and the size alone, so a test can work out which file a
    // draw should have made.
    std::filesystem::path entry(const std::string& svg, int w, int h) { return RasterCache::entry_path(svg, w, h); }

    // Entries stored straight through the disk cache: 16×16 pixels, named
    // by `name` standing in for the SVG's bytes, last used `age` ago.
    static constexpr std::uint64_t ENTRY_BYTES = 32 + 16 * 16 * 4;
    static void set_age(const std::filesystem::path& file, std::chrono::seconds age) {
        // The age is taken from the file system's own clock, since its time points do not mix with
        // those of other clocks.
        std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() - age);
    }
    // With `wait` false the call returns while the cache may still be busy, which lets a test pile
    // up stores. The age is set after the wait, so the trimming caused by this store sees the
    // entry with its fresh time. An age of zero leaves the time as written.
    std::filesystem::path store_entry(const std::string& name, std::chrono::seconds age = {}, bool wait = true) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
        EXPECT_NE(s, nullptr);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 100, 50, 255));
        EXPECT_TRUE(RasterCache::store(name, 16, 16, s, true)) << name;
        SDL_FreeSurface(s);
        if (wait) RasterCache::wait_until_idle();
        std::filesystem::path file = entry(name, 16, 16);
        if (age.count()) set_age(file, age);
        return file;
    }
    bool read_entry(const std::string& name) {
        SDL_Surface* s = RasterCache::load(name, 16, 16);
        // SDL ignores a null surface here, so a miss needs no branch; afterwards only the pointer
        // is compared, not what it pointed to.
        SDL_FreeSurface(s);
        return s != nullptr;
    }
    // Which of `names` still have their entry.
    std::vector<std::string> kept(const std::vector<std::string>& names) {
        // The result follows the order of `names`, not the order of use, so expected lists are
        // written in that order too.
        std::vector<std::string> out;
        for (const auto& n : names)
            if (std::filesystem::exists(entry(n, 16, 16))) out.push_back(n);
        return out;
    }
    // A later start of the game: the folder's total is not known yet.
    void new_run() {
        // Setting the same folder again is enough to make the cache forget its total, so the next
        // store has to list the folder.
        RasterCache::set_dir(cache_dir);
        RasterCache::counters() = {};
    }

    // The colour at (u, v) of the picture as a fresh start draws it.
    SDL_Color colour_at(const std::string& path, int w, int h, double u, double v, bool* opaque = nullptr) {
        // A new canvas brings a new renderer and picture cache, so nothing held in memory by an
        // earlier call can answer for the disk.
        test::SoftwareCanvas canvas{64, 64};
        EXPECT_TRUE(canvas.ok());
        PictureCache::set_resource_dir(data);  // the canvas points it at the build's data
        canvas.renderer().pictures().set_scale(1);  // the sizes asked, not the small surface's
        auto pic = canvas.renderer().pictures().get(path, w, h);
        EXPECT_FALSE(pic->placeholder) << (messages.empty() ? "" : messages.back());
        if (opaque) *opaque = pic->opaque;
        SDL_Renderer* r = canvas.renderer().sdl();
        SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
        SDL_RenderClear(r);
        // The picture is stretched over the whole surface, so u and v do not depend on its size.
        // For u = 0.1 the column is 6 of 64, about 4 of 40 in the SVG and in the red half; u = 0.9
        // gives column 57, about 36 of 40 and in the clear half.
        SDL_Rect dst{0, 0, 64, 64};
        // Without blending, the copy writes the texture's alpha as it is, so a clear pixel can be
        // told from a black one.
        SDL_SetTextureBlendMode(pic->texture, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(r, pic->texture, nullptr, &dst);
        SDL_RenderFlush(r);
        return canvas.pixel(static_cast<int>(u * 64), static_cast<int>(v * 64));
    }
};

TEST_F(DiskRasters, ASecondStartReadsTheRasterBackAndDrawsTheSame) {
    SDL_Color first = colour_at("ui/pic.svg", 40, 20, 0.1, 0.5);
    EXPECT_EQ(RasterCache::counters().written, 1);
    ASSERT_TRUE(std::filesystem::is_regular_file(entry(RED_LEFT, 40, 20)));
    SDL_Color second = colour_at("ui/pic.svg", 40, 20, 0.1, 0.5);
    SDL_Color clear = colour_at("ui/pic.svg", 40, 20, 0.9, 0.5);
    // The first draw missed and wrote the entry; the two later ones were each answered from it.
    EXPECT_EQ(RasterCache::counters().hits, 2);
    EXPECT_EQ(first.r, 255);
    EXPECT_EQ(second.r, first.r);
    EXPECT_EQ(second.a, first.a);
    EXPECT_EQ(clear.a, 0) << "the see-through half stays see-through";
    // Nothing but the entry itself is left in the folder: no temporaries.
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(cache_dir)) {
        ++files;
        EXPECT_EQ(e.path().extension(), ".raster") << e.path();
    }
    EXPECT_EQ(files, 1);
}

TEST_F(DiskRasters, EachSizeAndEachEditOfTheSvgIsAnEntryOfItsOwn) {
    colour_at("ui/pic.svg", 40, 20, 0.1, 0.5);
    colour_at("ui/pic.svg", 80, 40, 0.1, 0.5);
    EXPECT_NE(entry(RED_LEFT, 40, 20), entry(RED_LEFT, 80, 40));
    // The same SVG at two sizes misses twice, so neither size is scaled from the other's entry.
    EXPECT_EQ(RasterCache::counters().written, 2);
    // The artist redraws the picture: the old raster must not show.
    write(data / "ui/pic.svg", BLUE_FULL);
    bool opaque = false;
    // The point lies in the half that was clear before, so a stale raster would give alpha 0 here.
    SDL_Color now = colour_at("ui/pic.svg", 40, 20, 0.9, 0.5, &opaque);
    EXPECT_EQ(now.b, 255);
    EXPECT_EQ(now.a, 255);
    EXPECT_TRUE(opaque);
    // Whether a picture is fully opaque survives the trip through the disk.
    opaque = false;
    colour_at("ui/pic.svg", 40, 20, 0.9, 0.5, &opaque);
    EXPECT_TRUE(opaque);
    // Three draws missed, one for each size and one for the edit, and only the last found its
    // entry.
    EXPECT_EQ(RasterCache::counters().hits, 1);
}

// A damaged entry is never shown: the picture is rasterised again and the
// entry replaced by a good one.
TEST_F(DiskRasters, ADamagedEntryIsRasterisedAgain) {
    // Each change is applied to a copy of a good entry: a 32-byte header and then 4 bytes a pixel,
    // or 32 + 40 × 20 × 4 = 3232 bytes for this picture. The flipped bit leaves length and header
    // intact, so only a check of the pixel data can notice it.
    struct Damage {
        const char* what;
        std::function<void(std::string&)> apply;
    } damages[] = {
        {"empty", [](std::string& b) { b.clear(); }},
        {"cut short", [](std::string& b) { b.resize(b.size() - 7); }},
        {"only the header", [](std::string& b) { b.resize(32); }},
        {"a flipped pixel bit", [](std::string& b) { b[b.size() - 30] ^= 0x10; }},
        {"a size that does not match the pixels",
         [](std::string& b) {
             // The width sits at byte 8 and the height at byte 12. With 41 for 40 the header
             // promises 20 more pixels, or 80 bytes, than the file holds.
             std::uint32_t w = 41;
             std::memcpy(b.data() + 8, &w, 4);
         }},
        {"a huge size",
         [](std::string& b) {
             // Width × height × 4 comes to just under 2^64, beyond 32-bit and signed 64-bit
             // arithmetic, so a size check that overflowed could let it pass.
             std::uint32_t w = 0x7fffffff;
             std::memcpy(b.data() + 8, &w, 4);
             std::memcpy(b.data() + 12, &w, 4);
         }},
        {"another format", [](std::string& b) { b[0] = 'X'; }},
        {"garbage grown on", [](std::string& b) { b += "trailing"; }},
    };
    colour_at("ui/pic.svg", 40, 20, 0.1, 0.5);
    std::filesystem::path file = entry(RED_LEFT, 40, 20);
    const std::string good = read(file);
    ASSERT_GT(good.size(), 32u);
    for (const auto& d : damages) {
        SCOPED_TRACE(d.what);
        // Starts from the good bytes every round, so damages do not add up.
        std::string bytes = good;
        d.apply(bytes);
        write(file, bytes);
        // Work left from the round before must end first, or it could still count after the reset.
        RasterCache::wait_until_idle();
        RasterCache::counters() = {};
        SDL_Color left = colour_at("ui/pic.svg", 40, 20, 0.1, 0.5);
        SDL_Color right = colour_at("ui/pic.svg", 40, 20, 0.9, 0.5);
        EXPECT_EQ(left.r, 255);
        EXPECT_EQ(left.a, 255);
        EXPECT_EQ(right.a, 0);
        // The left draw rejects the damaged entry and writes a new one; the right draw already
        // reads that one, so both counts stay at 1.
        EXPECT_EQ(RasterCache::counters().rejected, 1);
        EXPECT_EQ(RasterCache::counters().written, 1);
        // Byte equality also requires that rasterising and storing the same picture twice gives
        // the same file.
        EXPECT_EQ(read(file), good) << "the entry is replaced by a good one";
    }
}

TEST_F(DiskRasters, AnUnwritableFolderOnlyCostsTheCache) {
    // The cache folder's place is taken by a plain file: nothing can be
    // written, and the picture still shows.
    std::filesystem::create_directories(cache_dir.parent_path());
    write(cache_dir, "not a folder");
    SDL_Color c = colour_at("ui/pic.svg", 40, 20, 0.1, 0.5);
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(RasterCache::counters().written, 0);
    // The failed store stays silent: no message reaches the sink.
    EXPECT_TRUE(messages.empty());
}

TEST_F(DiskRasters, OffWritesNothing) {
    RasterCache::set_dir({});
    colour_at("ui/pic.svg", 40, 20, 0.1, 0.5);
    EXPECT_FALSE(std::filesystem::exists(cache_dir));
    EXPECT_EQ(RasterCache::counters().written, 0);
}

// The entries of an earlier run count towards the budget from the first
// store of a later one, and what goes is what was used longest ago.
TEST_F(DiskRasters, AStoreOverTheBudgetClearsTheLeastRecentlyUsedEntries) {
    using namespace std::chrono_literals;
    // With entries of 1056 bytes, a budget of 4.5 is 4752 bytes. The fifth entry makes 5280, so
    // the folder is trimmed to three quarters, 3564 bytes, which holds three entries. At 0.5 the
    // target is 396 bytes, less than one entry, yet the new one stays.
    struct Case {
        const char* what;
        double budget;                  // in entries
        std::vector<std::string> read;  // read back in this run, in order
        std::vector<std::string> kept;
    } cases[] = {
        {"within the budget nothing goes", 6, {}, {"a", "b", "c", "d", "new"}},
        {"the oldest go first, down to three quarters of the budget", 4.5, {}, {"c", "d", "new"}},
        {"a read makes an entry the newest", 4.5, {"a"}, {"a", "d", "new"}},
        {"reads keep their order", 4.5, {"b", "a"}, {"a", "b", "new"}},
        {"the entry just written stays even alone over the budget", 0.5, {"a"}, {"new"}},
    };
    const std::vector<std::string> all = {"a", "b", "c", "d", "new"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(cache_dir);
        new_run();
        // Roomy enough that the four stores of the set-up trim nothing, whatever budget the case
        // before left behind.
        RasterCache::set_budget(100 * ENTRY_BYTES);
        store_entry("a", 4h);
        store_entry("b", 3h);
        store_entry("c", 2h);
        store_entry("d", 1h);
        new_run();
        RasterCache::set_budget(static_cast<std::uint64_t>(c.budget * ENTRY_BYTES));
        // The reads come before the store, since a read renews an entry's place in the order and
        // the store's trimming goes by it.
        for (const auto& r : c.read) EXPECT_TRUE(read_entry(r)) << r;
        store_entry("new");
        EXPECT_EQ(kept(all), c.kept);
        EXPECT_EQ(RasterCache::counters().pruned, static_cast<long>(all.size() - c.kept.size()));
        // Even the case that trims nothing lists once, because a new run has to learn the folder's
        // total.
        EXPECT_EQ(RasterCache::counters().listings, 1);
    }
}

TEST_F(DiskRasters, TheRunKeepsTheTotalAndListsTheFolderOnlyWhenItPassesTheBudget) {
    using namespace std::chrono_literals;
    // 4752 bytes, so four entries fit (4224) and a fifth passes the budget (5280).
    RasterCache::set_budget(ENTRY_BYTES * 9 / 2);
    store_entry("a", 4h);
    store_entry("b", 3h);
    store_entry("c", 2h);
    // Storing an entry again replaces it: it does not count twice.
    for (int i = 0; i < 10; ++i) store_entry("d", 1h);
    EXPECT_EQ(RasterCache::counters().listings, 1) << "only the first store lists the folder";
    EXPECT_EQ(RasterCache::counters().pruned, 0);
    // Stores within one tick of the clock share a time: the ages say the order.
    store_entry("e", 50min);
    EXPECT_EQ(RasterCache::counters().listings, 2);
    EXPECT_EQ(kept({"a", "b", "c", "d", "e"}), (std::vector<std::string>{"c", "d", "e"}));
    // A damaged entry found on reading leaves the total with its file.
    std::string bytes = read(entry("c", 16, 16));
    // Byte 100 lies past the 32-byte header, so it is a pixel that changes.
    bytes[100] ^= 1;
    write(entry("c", 16, 16), bytes);
    // The failed read brings the total from three entries to two. Then `f` and `g` make four,
    // still within the budget; had `c` stayed counted, `g` would have been the fifth and forced
    // another listing.
    EXPECT_FALSE(read_entry("c"));
    store_entry("f", 40min);
    store_entry("g", 30min);
    EXPECT_EQ(RasterCache::counters().listings, 2);
    EXPECT_EQ(kept({"c", "d", "e", "f", "g"}), (std::vector<std::string>{"d", "e", "f", "g"}));
    store_entry("h");
    EXPECT_EQ(RasterCache::counters().listings, 3);
    EXPECT_EQ(kept({"d", "e", "f", "g", "h"}), (std::vector<std::string>{"f", "g", "h"}));
}

TEST_F(DiskRasters, StoresWhileTheFolderIsListedStillCount) {
    RasterCache::set_budget(ENTRY_BYTES * 9 / 2);
    // No waiting, so stores arrive while the cache may be listing or trimming. Together they are
    // 42240 bytes against a budget of 4752.
    for (int i = 0; i < 40; ++i) store_entry("quick" + std::to_string(i), {}, false);
    RasterCache::wait_until_idle();
    store_entry("last");
    std::uint64_t total = 0;
    for (const auto& e : std::filesystem::directory_iterator(cache_dir)) total += e.file_size();
    // The sum comes from the files themselves, so an entry missed by the cache's own total would
    // show as a folder over budget.
    EXPECT_LE(total, RasterCache::budget());
    EXPECT_TRUE(std::filesystem::exists(entry("last", 16, 16)));
}

TEST_F(DiskRasters, ClearingTheFolderLeavesWhatIsNotAnEntryAlone) {
    using namespace std::chrono_literals;
    std::filesystem::create_directories(cache_dir);
    store_entry("a", 5h);
    store_entry("b", 4h);
    std::filesystem::path outside = root / "outside.raster";
    write(outside, "a file of the player's");
    std::vector<std::filesystem::path> foreign = {
        cache_dir / "notes.txt",
        cache_dir / "0123456789abcdef-12-16x16.raster.bak",
        // (Not the name of the folder below in capitals: on a file system
        // that ignores case the two would be one.)
        cache_dir / "0123456789ABCDEF-34-16x16.raster",
        cache_dir / "picture-16x16.raster",
        cache_dir / "0123456789abcdef-12-16x16.raster" / "inside",
        // A store of a process still writing, however old.
        cache_dir / (".0123456789abcdef-12-16x16.raster." + std::to_string(process_id()) + "-3.tmp"),
    };
    // Steps up from a high number to one that no running process has, to stand for a writer that
    // has ended.
    std::uint64_t gone_pid = 4'000'000;
    while (process_is_running(gone_pid)) ++gone_pid;
    // A writer that has gone, but only a minute ago.
    std::filesystem::path recent_leftover =
        cache_dir / (".0123456789abcdef-12-16x16.raster." + std::to_string(gone_pid) + "-0.tmp");
    foreign.push_back(recent_leftover);
    for (const auto& f : foreign) {
        std::filesystem::create_directories(f.parent_path());
        // One such file is 52800 bytes, so counting even one would push the folder over either
        // budget below.
        write(f, std::string(50 * ENTRY_BYTES, 'x'));  // far over the budget, were it counted
        set_age(f, 120h);
    }
    set_age(recent_leftover, 60s);
    // The link carries a valid entry name but points outside the folder; neither it nor its target
    // may be removed.
    std::filesystem::path link = cache_dir / "fedcba9876543210-12-16x16.raster";
    std::error_code ec;
    // Creating links can be refused on some systems; the error code turns that into a skipped
    // check instead of an exception.
    std::filesystem::create_symlink(outside, link, ec);
    bool linked = !ec;
    if (linked) set_age(link, 120h);
    // A crash's leftover: a day old, its writer gone.
    std::filesystem::path leftover =
        cache_dir / (".fedcba9876543210-12-16x16.raster." + std::to_string(gone_pid) + "-1.tmp");
    write(leftover, "cut short");
    set_age(leftover, 30h);

    new_run();
    // 3696 bytes: `a`, `b` and `new` take 3168 and fit, so any pruning here would mean a foreign
    // file was counted.
    RasterCache::set_budget(ENTRY_BYTES * 7 / 2);
    store_entry("new");
    EXPECT_EQ(RasterCache::counters().pruned, 0) << "files that are not entries do not count";
    new_run();
    // 1584 bytes against four entries of 4224 in all; the target of 1188 leaves room for one, the
    // newest.
    RasterCache::set_budget(ENTRY_BYTES * 3 / 2);
    store_entry("newer");
    EXPECT_EQ(kept({"a", "b", "new", "newer"}), (std::vector<std::string>{"newer"}));
    for (const auto& f : foreign) EXPECT_TRUE(std::filesystem::is_regular_file(f)) << f;
    EXPECT_EQ(read(outside), "a file of the player's");
    if (linked) {
        EXPECT_TRUE(std::filesystem::is_symlink(link));
    }
    // Removed because both hold: its writer is gone and it is old. The foreign list has a
    // temporary file failing each of these conditions.
    EXPECT_FALSE(std::filesystem::exists(leftover));
}

TEST(DiskRasterNames, OnlyTheNamesEntriesAreGivenCountAsEntries) {
    RasterCache::set_dir("/tmp/qm-names");
    // A name the cache really makes, so the check and the naming cannot drift apart. The table
    // then varies the form: 16 hex digits, a number and width x height, with 15 digits or a `g`
    // refused. Only the form counts, so 0x0 passes.
    std::string made = path_to_utf8(RasterCache::entry_path("<svg/>", 1920, 1080).filename());
    RasterCache::set_dir({});
    struct Case {
        std::string name;
        bool entry;
    } cases[] = {
        {made, true},
        {"0123456789abcdef-12-0x0.raster", true},
        {"0123456789abcdef-12-16x16.raster.tmp", false},
        {"." + made + ".41-0.tmp", false},
        {"0123456789abcde-12-16x16.raster", false},
        {"0123456789abcdeg-12-16x16.raster", false},
        {"0123456789abcdef-12-16-16.raster", false},
        {"0123456789abcdef--16x16.raster", false},
        {"0123456789abcdef-12-16x.raster", false},
        {"0123456789abcdef-12-x16.raster", false},
        {"0123456789abcdef-12-16x16.png", false},
        {".raster", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(RasterCache::is_entry_name(c.name), c.entry) << c.name;
}

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
// An absolute XDG_CACHE_HOME wins; when it is unset, empty or relative, the place is `.cache`
// under HOME.
TEST(DiskRasterPlace, FollowsTheUsersCacheFolder) {
    auto saved_xdg = get_env("XDG_CACHE_HOME");
    auto saved_home = get_env("HOME");
    struct Case {
        const char* xdg;  // null: unset
        const char* home;
        const char* expected;
    } cases[] = {
        {"/tmp/xc", "/home/p", "/tmp/xc/quillmoor/pictures"},
        {nullptr, "/home/p", "/home/p/.cache/quillmoor/pictures"},
        {"relative/place", "/home/p", "/home/p/.cache/quillmoor/pictures"},
        {"", "/home/p", "/home/p/.cache/quillmoor/pictures"},
    };
    // The environment belongs to the whole process, so each round sets both variables and inherits
    // nothing from the round before.
    for (const auto& c : cases) {
        if (c.xdg)
            set_env("XDG_CACHE_HOME", c.xdg);
        else
            unset_env("XDG_CACHE_HOME");
        set_env("HOME", c.home);
        EXPECT_EQ(RasterCache::default_dir(), std::filesystem::path(c.expected)) << (c.xdg ? c.xdg : "(unset)");
    }
    // An empty optional means the variable was not set, which differs from set but empty, so it is
    // unset again.
    if (saved_xdg)
        set_env("XDG_CACHE_HOME", *saved_xdg);
    else
        unset_env("XDG_CACHE_HOME");
    if (saved_home) set_env("HOME", *saved_home);
}
#endif

}  // namespace
}  // namespace qm
