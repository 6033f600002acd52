#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "SoftwareCanvas.h"
#include "platform/draw/SvgRaster.h"

namespace qm {
namespace {

std::string read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The largest difference of any channel of any pixel; -1 when the sizes differ.
int largest_difference(SDL_Surface* a, SDL_Surface* b) {
    if (!a || !b || a->w != b->w || a->h != b->h) return -1;
    int worst = 0;
    for (int y = 0; y < a->h; ++y) {
        auto* ra = static_cast<const Uint8*>(a->pixels) + static_cast<std::ptrdiff_t>(y) * a->pitch;
        auto* rb = static_cast<const Uint8*>(b->pixels) + static_cast<std::ptrdiff_t>(y) * b->pitch;
        for (int x = 0; x < a->w * 4; ++x) worst = std::max(worst, std::abs(int(ra[x]) - int(rb[x])));
    }
    return worst;
}

struct Differences {
    double share = 0;      // of all pixels, those off by more than 2
    double worst_row = 0;  // the same share in the row with most of them
    int largest = 0;
};

Differences differences(SDL_Surface* a, SDL_Surface* b) {
    Differences d;
    long off = 0;
    for (int y = 0; y < a->h; ++y) {
        auto* ra = static_cast<const Uint8*>(a->pixels) + static_cast<std::ptrdiff_t>(y) * a->pitch;
        auto* rb = static_cast<const Uint8*>(b->pixels) + static_cast<std::ptrdiff_t>(y) * b->pitch;
        long in_row = 0;
        for (int x = 0; x < a->w; ++x) {
            int px = 0;
            for (int c = 0; c < 4; ++c) px = std::max(px, std::abs(int(ra[x * 4 + c]) - int(rb[x * 4 + c])));
            d.largest = std::max(d.largest, px);
            if (px > 2) ++in_row;
        }
        off += in_row;
        d.worst_row = std::max(d.worst_row, double(in_row) / a->w);
    }
    d.share = double(off) / (double(a->w) * a->h);
    return d;
}

// The large pictures are rasterised in bands side by side; the bands must
// add up to the picture, with no seam, shift or missing row, at the sizes
// the screens ask for and at odd sizes whose bands do not divide evenly.
TEST(SvgBands, AddUpToThePictureRasterisedWhole) {
    struct Case {
        const char* file;
        int width, height;
    } cases[] = {
        {"game/menu_city.svg", 1280, 720},
        {"game/menu_city.svg", 1919, 1079},
        {"game/menu_city.svg", 0, 0},
        {"game/title.svg", 1280, 360},
        {"intro/logo_glow.svg", 720, 720},
        {"scenes/parts/backdrops/office.svg", 1280, 720},
        {"scenes/parts/backdrops/street.svg", 1001, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " at " + std::to_string(c.width) + "x" + std::to_string(c.height));
        std::string svg = read(test::build_data_dir() / c.file);
        ASSERT_FALSE(svg.empty());
        SDL_Surface* whole = rasterise_svg_whole(svg, c.width, c.height);
        SDL_Surface* banded = rasterise_svg(svg, c.width, c.height);
        ASSERT_TRUE(whole && banded) << IMG_GetError();
        EXPECT_EQ(banded->w, whole->w);
        EXPECT_EQ(banded->h, whole->h);
        if (banded->w == whole->w && banded->h == whole->h) {
            // A gradient's colour may round to the next step here and there
            // in a band; a seam, a shifted band or a lost row would show as
            // a row full of differences.
            Differences d = differences(whole, banded);
            EXPECT_LT(d.share, 0.002);
            EXPECT_LT(d.worst_row, 0.05);
            EXPECT_LE(d.largest, 16);
        }
        SDL_FreeSurface(whole);
        SDL_FreeSurface(banded);
    }
}

// Roots the bands cannot reproduce exactly are rasterised whole, so they
// come out the same as before.
TEST(SvgBands, UnusualRootsAreRasterisedWhole) {
    const std::string body = "><rect x=\"0\" y=\"0\" width=\"100\" height=\"600\" fill=\"#ff0000\"/>"
                             "<rect x=\"0\" y=\"300\" width=\"50\" height=\"50\" fill=\"#00ff00\"/></svg>";
    const char* roots[] = {
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"800\" height=\"600\" viewBox=\"0 0 400 300\"",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"800\" height=\"600\" viewBox=\"10 20 800 600\"",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 800 600\"",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100%\" height=\"100%\" viewBox=\"0 0 800 600\"",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"800\" height=\"600\" viewBox=\"0 0 800 600\" "
        "preserveAspectRatio=\"none\"",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"800\" height=\"600\"",
    };
    for (const char* root : roots) {
        SCOPED_TRACE(root);
        std::string svg = std::string(root) + body;
        SDL_Surface* whole = rasterise_svg_whole(svg, 800, 600);
        SDL_Surface* banded = rasterise_svg(svg, 800, 600);
        ASSERT_TRUE(whole && banded) << IMG_GetError();
        EXPECT_EQ(largest_difference(whole, banded), 0);
        SDL_FreeSurface(whole);
        SDL_FreeSurface(banded);
    }
}

TEST(SvgBands, ABrokenSvgFailsAsItWouldWhole) {
    for (const char* svg : {"", "not an svg at all", "<svg width=\"900\" height=\"900\">"}) {
        SCOPED_TRACE(svg);
        SDL_Surface* whole = rasterise_svg_whole(svg, 900, 900);
        SDL_Surface* banded = rasterise_svg(svg, 900, 900);
        EXPECT_EQ(banded == nullptr, whole == nullptr);
        if (whole && banded) {
            EXPECT_EQ(largest_difference(whole, banded), 0);
        }
        SDL_FreeSurface(whole);
        SDL_FreeSurface(banded);
    }
}

}  // namespace
}  // namespace qm
