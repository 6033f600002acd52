/*
 * Tests the picture cache, and the texture button and sprite that show its pictures: lookup by
 * path, placeholders, one raster per size, opacity, release and click masks. Each test writes a
 * few tiny pictures into a temporary folder and points the cache there. The resource folder and
 * the message sink are static settings shared by the whole program, so SetUp redirects them and
 * TearDown puts them back. The cache itself comes from the canvas's renderer, which is new for
 * each test, so no loaded picture carries over.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "SoftwareCanvas.h"
#include "platform/draw/PictureCache.h"
#include "platform/draw/Sprite.h"
#include "platform/controls/TextureButton.h"

namespace qm {
namespace {

// A resource folder of its own with a few pictures, and the developer
// messages caught instead of printed.
class Pictures : public ::testing::Test {
protected:
    std::filesystem::path dir;
    std::filesystem::path saved_dir;
    std::vector<std::string> messages;
    test::SoftwareCanvas canvas{256, 256};

    void SetUp() override {
        ASSERT_TRUE(canvas.ok()) << SDL_GetError();
        // Sizes as the canvas has them, one pixel a unit, whatever the
        // small surface behind it.
        cache().set_scale(1);
        // Has to be read before the folder is redirected below, as TearDown restores it.
        saved_dir = PictureCache::resource_dir();
        // The test's name and a random number keep runs at the same time out of each other's
        // folders.
        dir = std::filesystem::temp_directory_path() /
              ("qm-pictures-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
               std::to_string(std::random_device{}()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "ui");
        // The left half is opaque red and the right half is left clear. The opacity and click
        // tests below depend on that split and on the natural size of 40 by 20.
        write(dir / "ui/half.svg",
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\">"
              "<rect x=\"0\" y=\"0\" width=\"20\" height=\"20\" fill=\"#ff0000\"/></svg>");
        // The same name is used for a PNG of 12 by 6 further down, so the width of a loaded
        // picture tells which of the two files was chosen.
        write(dir / "ui/both.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"></svg>");
        write(dir / "ui/broken.png", "this is not a picture");
        write_png(dir / "ui/both.png", 12, 6);
        PictureCache::set_resource_dir(dir);
        // The sink holds the fixture's address, so TearDown must take it away before the fixture
        // is gone.
        PictureCache::set_message_sink([this](const std::string& m) { messages.push_back(m); });
    }
    void TearDown() override {
        PictureCache::set_message_sink(nullptr);
        PictureCache::set_resource_dir(saved_dir);
        std::filesystem::remove_all(dir);
    }
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // when the function returns.
    static void write(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }
    static void write_png(const std::filesystem::path& file, int w, int h) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 200, 30, 255));
        IMG_SavePNG(s, path_to_utf8(file).c_str());
        SDL_FreeSurface(s);
    }
    PictureCache& cache() { return canvas.renderer().pictures(); }
};

TEST_F(Pictures, AMissingPictureIsAPlaceholderReportedOncePerPath) {
    auto a = cache().get("scenes/week1_nothing");
    auto b = cache().get("scenes/week1_nothing", 640, 360);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->placeholder);
    EXPECT_TRUE(b->placeholder);
    EXPECT_NE(a->texture, nullptr);
    // With no size asked for, the placeholder is 256 wide; b, asked for at 640 by 360, has a
    // texture of just that size.
    EXPECT_EQ(a->width, 256);
    EXPECT_EQ(b->texture_width, 640);
    EXPECT_EQ(b->texture_height, 360);
    EXPECT_FALSE(cache().exists("scenes/week1_nothing"));
    // Two sizes of the same path give one message, so reports are kept by path and not by size.
    // The message names both files that were tried.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("scenes/week1_nothing.png"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("scenes/week1_nothing.svg"), std::string::npos) << messages[0];
    // It can still be outlined and drawn like any picture.
    EXPECT_NE(cache().silhouette(*a), nullptr);
    canvas.renderer().draw_picture(*a, {0, 0, 100, 100});
}

TEST_F(Pictures, AnUnreadableFileIsAPlaceholderThatNamesTheFile) {
    auto p = cache().get("ui/broken.png");
    EXPECT_TRUE(p->placeholder);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("broken.png"), std::string::npos);
    // Asking again brings the placeholder without a second message.
    cache().get("ui/broken.png");
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(Pictures, APathOutsideTheResourceFolderIsRefused) {
    auto p = cache().get("../../etc/passwd");
    EXPECT_TRUE(p->placeholder);
    EXPECT_FALSE(cache().exists("../../etc/passwd"));
    EXPECT_FALSE(cache().exists("/etc/passwd"));
    // One message for the three calls: get reports the refused path, while exists just answers no.
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(Pictures, APathWithoutExtensionPrefersPngThenSvg) {
    auto both = cache().get("ui/both");
    EXPECT_FALSE(both->placeholder);
    EXPECT_EQ(both->path, "ui/both.png");
    EXPECT_EQ(both->width, 12);
    auto svg = cache().get("ui/half");
    EXPECT_EQ(svg->path, "ui/half.svg");
    EXPECT_TRUE(cache().exists("ui/half"));
    EXPECT_TRUE(cache().exists("ui/half.svg"));
    EXPECT_TRUE(messages.empty());
}

TEST_F(Pictures, AnSvgIsRasterisedOncePerSizeAndKeepsItsNaturalSize) {
    auto natural = cache().get("ui/half.svg");
    EXPECT_EQ(natural->width, 40);
    EXPECT_EQ(natural->texture_width, 40);
    auto big = cache().get("ui/half.svg", 400, 200);
    EXPECT_EQ(big->texture_width, 400);
    EXPECT_EQ(big->texture_height, 200);
    EXPECT_EQ(big->width, 40);
    EXPECT_EQ(big->height, 20);
    // The same size gives the same object and another size a new one. The texture has the size
    // asked for, while width and height stay those of the file.
    EXPECT_EQ(cache().get("ui/half.svg", 400, 200), big);
    EXPECT_NE(big, natural);
    // A bitmap asked for at any size is the same one picture.
    EXPECT_EQ(cache().get("ui/both.png", 50, 50), cache().get("ui/both.png"));
}

TEST_F(Pictures, OpacityIsReadFromThePictureItself) {
    auto p = cache().get("ui/half.svg", 400, 200);
    // Positions are fractions of the picture, whatever its raster size: 0.25 across is in the red
    // half and 0.75 in the clear half. A position beyond the edge reads as clear.
    EXPECT_EQ(cache().alpha_at(*p, 0.25, 0.5), 255);
    EXPECT_EQ(cache().alpha_at(*p, 0.75, 0.5), 0);
    EXPECT_EQ(cache().alpha_at(*p, 1.5, 0.5), 0);
}

TEST_F(Pictures, PicturesNobodyHoldsAreReleased) {
    auto held = cache().get("ui/both.png");
    // The result is dropped at once, so nobody holds this raster and release_unused may take it,
    // while held keeps the other one alive.
    cache().get("ui/half.svg", 100, 50);
    std::size_t before = cache().picture_count();
    cache().release_unused();
    EXPECT_LT(cache().picture_count(), before);
    EXPECT_NE(held->texture, nullptr);
    EXPECT_EQ(cache().get("ui/both.png"), held);
}

TEST_F(Pictures, AClickMaskLetsOnlyTheOpaquePartTakeThePointer) {
    TextureButton b;
    b.set_normal_picture("ui/half.svg");
    b.set_expand(true);
    b.set_rect({100, 100, 200, 100});
    // At this width x 290 is (290 - 100) / 200 = 0.95 across, in the clear half. Without the mask
    // the whole rectangle counts, so it is a hit; with the mask it is not, while x 150, at 0.25,
    // still is. Flipping mirrors 0.95 to 0.05, which is red.
    EXPECT_TRUE(b.has_point({290, 150}));
    b.set_click_mask(true);
    EXPECT_TRUE(b.has_point({150, 150}));
    EXPECT_FALSE(b.has_point({290, 150}));
    b.set_flip_h(true);
    EXPECT_TRUE(b.has_point({290, 150}));
}

TEST_F(Pictures, ATextureButtonIsAsLargeAsItsPictureUnlessItExpands) {
    TextureButton b;
    b.set_normal_picture("ui/half");
    EXPECT_EQ(b.size(), Vec2(40, 20));
    b.set_expand(true);
    // With expand on, the picture no longer sets a lower limit, and a layout may make the button
    // as small as it likes.
    EXPECT_EQ(b.minimum_size(), Vec2(0, 0));
}

TEST_F(Pictures, ASpriteIsPlacedByItsCentreAtTheSizeAskedFor) {
    Sprite s("S", "ui/half");
    s.set_position({100, 100});
    // Relative to the sprite's own position, which is the picture's centre, so the corner is minus
    // half the size.
    EXPECT_EQ(s.get_rect(), Rect2(-20, -10, 40, 20));
    // A height of 0 means it follows from the width: 80 * 20 / 40 = 40.
    s.set_picture_size({80, 0});
    EXPECT_EQ(s.drawn_size(), Vec2(80, 40));
    s.set_centered(false);
    EXPECT_EQ(s.global_rect(), Rect2(100, 100, 80, 40));
    // No longer centred, the sprite starts at x 100. So 110 is 0.125 across, in the red half, and
    // 170 is 0.875, in the clear one.
    EXPECT_TRUE(s.is_pixel_opaque({110, 120}));
    EXPECT_FALSE(s.is_pixel_opaque({170, 120}));
}

}  // namespace
}  // namespace qm
