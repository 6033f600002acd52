// The graphics card's renderer draws the same pictures as the software one.
// Run in a real window: ctest starts it under xvfb-run, whose Mesa gives a
// software OpenGL that "gpu" forces in place of the usual choice. Without a
// display it is skipped.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "debug/PlatformDemo.h"
#include "platform/app/App.h"
#include "platform/draw/PictureCache.h"
#include "platform/draw/Renderer.h"
#include "services/SlotPictures.h"
#include "platform/scene/SceneRegistry.h"

namespace qm {
namespace {

// The canvas of the busy bench screen as one renderer draws it in a window.
std::vector<Uint32> canvas_with(const std::string& renderer, std::string* name) {
    register_platform_demo_screens();
    AppOptions options;
    options.renderer = renderer;
    App app(options);
    std::vector<Uint32> pixels;
    if (!app.init()) return pixels;
    *name = app.renderer_name();
    app.tree().set_scene_resolver(
        [](const std::string& id, std::string* e) { return SceneRegistry::instance().instantiate(id, e); });
    app.tree().change_scene("debug/PlatformBench");
    app.tree().flush();
    app.with_canvas([&](SDL_Surface* s) {
        pixels.resize(static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h));
        for (int y = 0; y < s->h; ++y)
            std::memcpy(&pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(s->w)],
                        static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch,
                        static_cast<std::size_t>(s->w) * 4);
    });
    return pixels;
}

TEST(GlPath, TheGraphicsCardsRendererDrawsTheSamePicturesAsTheSoftwareOne) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display; ctest runs this under xvfb-run";
    PictureCache::set_resource_dir(std::filesystem::current_path() / "data");
    std::string gpu_name, soft_name;
    std::vector<Uint32> gpu = canvas_with("gpu", &gpu_name);
    std::vector<Uint32> soft = canvas_with("software", &soft_name);
    if (gpu_name.rfind("opengl", 0) != 0) GTEST_SKIP() << "no OpenGL renderer here (" << gpu_name << ")";
    ASSERT_EQ(soft_name, "software");
    ASSERT_FALSE(soft.empty());
    ASSERT_EQ(gpu.size(), soft.size());
    // Filtering and blending round a little differently on the card; the
    // pictures, their places and their colours may not.
    long long total = 0;
    std::size_t far = 0;
    for (std::size_t i = 0; i < soft.size(); ++i) {
        int worst = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            int d = std::abs(static_cast<int>((gpu[i] >> shift) & 0xff) - static_cast<int>((soft[i] >> shift) & 0xff));
            total += d;
            worst = std::max(worst, d);
        }
        if (worst > 48) ++far;
    }
    double mean = static_cast<double>(total) / (3.0 * static_cast<double>(soft.size()));
    EXPECT_LT(mean, 2.0) << gpu_name;
    EXPECT_LT(static_cast<double>(far) / static_cast<double>(soft.size()), 0.005) << gpu_name;
}

// A save's picture is the frame the window already shows, read back
// instead of drawn again: it must be the same picture the screenshot's
// path draws afresh, letterboxed or not, and never come from the card,
// whose back buffer holds nothing after a present.
TEST(WindowFrame, TheShownFrameShrinksToTheSamePictureAsOneDrawnAfresh) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display; ctest runs this under xvfb-run";
    PictureCache::set_resource_dir(std::filesystem::current_path() / "data");
    register_platform_demo_screens();
    struct Case {
        int width, height;
        const char* renderer;
        bool shown;
    };
    const Case cases[] = {{1280, 720, "software", true}, {1000, 720, "software", true}, {1280, 720, "gpu", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " " + c.renderer);
        AppOptions options;
        options.renderer = c.renderer;
        options.window_width = c.width;
        options.window_height = c.height;
        App app(options);
        ASSERT_TRUE(app.init());
        if (std::string(c.renderer) == "gpu" && app.renderer_name().rfind("opengl", 0) != 0) continue;
        EXPECT_EQ(app.take_shown_frame(), nullptr) << "nothing was shown yet";
        app.tree().set_scene_resolver(
            [](const std::string& id, std::string* e) { return SceneRegistry::instance().instantiate(id, e); });
        app.tree().change_scene("debug/PlatformBench");
        app.tree().flush();
        app.renderer().draw_changes(app.tree());
        SDL_RenderPresent(app.renderer().sdl());
        SDL_Surface* shown = app.take_shown_frame();
        if (!c.shown) {
            EXPECT_EQ(shown, nullptr);
            continue;
        }
        ASSERT_NE(shown, nullptr);
        SDL_Rect part{};
        SDL_GetClipRect(shown, &part);
        EXPECT_LE(part.w, c.width);
        EXPECT_NEAR(static_cast<double>(part.w) / part.h, 16.0 / 9.0, 0.01);
        std::vector<std::uint8_t> quick = SlotPictures::shrink(shown);
        SDL_FreeSurface(shown);
        std::vector<std::uint8_t> afresh;
        ASSERT_TRUE(app.with_canvas([&](SDL_Surface* s) { afresh = SlotPictures::shrink(s); }));
        ASSERT_EQ(quick.size(), afresh.size());
        // The screenshot's path stretches to the canvas before averaging, so
        // edges round a little differently; the picture may not.
        long long total = 0;
        for (std::size_t i = 0; i < quick.size(); ++i) total += std::abs(quick[i] - afresh[i]);
        EXPECT_LT(static_cast<double>(total) / static_cast<double>(quick.size()), 2.0);
    }
}

}  // namespace
}  // namespace qm
