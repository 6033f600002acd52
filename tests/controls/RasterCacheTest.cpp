#include <gtest/gtest.h>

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
    std::filesystem::path root, data, cache_dir;
    std::filesystem::path saved_data;
    std::vector<std::string> messages;

    static constexpr const char* RED_LEFT =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\">"
        "<rect x=\"0\" y=\"0\" width=\"20\" height=\"20\" fill=\"#ff0000\"/></svg>";
    static constexpr const char* BLUE_FULL =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\">"
        "<rect x=\"0\" y=\"0\" width=\"40\" height=\"20\" fill=\"#0000ff\"/></svg>";

    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               ("qm-rasters-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(std::random_device{}()));
        data = root / "data";
        cache_dir = root / "cache" / "pictures";
        std::filesystem::create_directories(data / "ui");
        write(data / "ui/pic.svg", RED_LEFT);
        saved_data = PictureCache::resource_dir();
        PictureCache::set_resource_dir(data);
        PictureCache::set_message_sink([this](const std::string& m) { messages.push_back(m); });
        RasterCache::set_dir(cache_dir);
        RasterCache::counters() = {};
    }
    void TearDown() override {
        RasterCache::set_dir({});
        PictureCache::set_message_sink(nullptr);
        PictureCache::set_resource_dir(saved_data);
        std::filesystem::remove_all(root);
    }
    static void write(const std::filesystem::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    }
    static std::string read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::filesystem::path entry(const std::string& svg, int w, int h) { return RasterCache::entry_path(svg, w, h); }

    // The colour at (u, v) of the picture as a fresh start draws it.
    SDL_Color colour_at(const std::string& path, int w, int h, double u, double v, bool* opaque = nullptr) {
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
        SDL_Rect dst{0, 0, 64, 64};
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
    EXPECT_EQ(RasterCache::counters().written, 2);
    // The artist redraws the picture: the old raster must not show.
    write(data / "ui/pic.svg", BLUE_FULL);
    bool opaque = false;
    SDL_Color now = colour_at("ui/pic.svg", 40, 20, 0.9, 0.5, &opaque);
    EXPECT_EQ(now.b, 255);
    EXPECT_EQ(now.a, 255);
    EXPECT_TRUE(opaque);
    // Whether a picture is fully opaque survives the trip through the disk.
    opaque = false;
    colour_at("ui/pic.svg", 40, 20, 0.9, 0.5, &opaque);
    EXPECT_TRUE(opaque);
    EXPECT_EQ(RasterCache::counters().hits, 1);
}

// A damaged entry is never shown: the picture is rasterised again and the
// entry replaced by a good one.
TEST_F(DiskRasters, ADamagedEntryIsRasterisedAgain) {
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
             std::uint32_t w = 41;
             std::memcpy(b.data() + 8, &w, 4);
         }},
        {"a huge size",
         [](std::string& b) {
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
        std::string bytes = good;
        d.apply(bytes);
        write(file, bytes);
        RasterCache::counters() = {};
        SDL_Color left = colour_at("ui/pic.svg", 40, 20, 0.1, 0.5);
        SDL_Color right = colour_at("ui/pic.svg", 40, 20, 0.9, 0.5);
        EXPECT_EQ(left.r, 255);
        EXPECT_EQ(left.a, 255);
        EXPECT_EQ(right.a, 0);
        EXPECT_EQ(RasterCache::counters().rejected, 1);
        EXPECT_EQ(RasterCache::counters().written, 1);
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
    EXPECT_TRUE(messages.empty());
}

TEST_F(DiskRasters, OffWritesNothing) {
    RasterCache::set_dir({});
    colour_at("ui/pic.svg", 40, 20, 0.1, 0.5);
    EXPECT_FALSE(std::filesystem::exists(cache_dir));
    EXPECT_EQ(RasterCache::counters().written, 0);
}

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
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
    for (const auto& c : cases) {
        if (c.xdg)
            set_env("XDG_CACHE_HOME", c.xdg);
        else
            unset_env("XDG_CACHE_HOME");
        set_env("HOME", c.home);
        EXPECT_EQ(RasterCache::default_dir(), std::filesystem::path(c.expected)) << (c.xdg ? c.xdg : "(unset)");
    }
    if (saved_xdg)
        set_env("XDG_CACHE_HOME", *saved_xdg);
    else
        unset_env("XDG_CACHE_HOME");
    if (saved_home) set_env("HOME", *saved_home);
}
#endif

}  // namespace
}  // namespace qm
