// Drawing only what changed must leave the window with the very pixels a
// whole new frame would: each case runs a few frames of change through
// draw_changes() into a window (SDL's off-screen video driver, the software
// renderer on the window's own pixels, as a player's window has it) and
// compares them with the same frame drawn afresh.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/ColorRect.h"
#include "platform/controls/RichTextLabel.h"
#include "platform/draw/FlatGroup.h"
#include "platform/draw/FontCache.h"
#include "platform/draw/PictureCache.h"
#include "platform/draw/Renderer.h"
#include "platform/draw/Sprite.h"
#include "platform/scene/AnimationPlayer.h"
#include "platform/scene/SceneTree.h"
#include "scenes/ScenePictures.h"

namespace qm {
namespace {

std::filesystem::path data_dir() { return std::filesystem::current_path() / "data"; }

struct Window {
    // `direct`: mostly clear pictures are blitted straight onto the window's
    // pixels, as the game's software window does.
    Window(int w, int h, bool direct = true) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        window = SDL_CreateWindow("partial", 0, 0, w, h, SDL_WINDOW_RESIZABLE);
        if (!window) return;
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        if (sdl) renderer = std::make_unique<Renderer>(sdl);
        if (renderer && direct) renderer->set_direct_target([this] { return SDL_GetWindowSurface(window); });
    }
    ~Window() {
        renderer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // The window's pixels as they stand.
    std::vector<Uint32> pixels() {
        SDL_RenderFlush(sdl);
        SDL_Surface* s = SDL_GetWindowSurface(window);
        std::vector<Uint32> out(static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h));
        for (int y = 0; y < s->h; ++y)
            std::memcpy(&out[static_cast<std::size_t>(y) * static_cast<std::size_t>(s->w)],
                        static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch,
                        static_cast<std::size_t>(s->w) * 4);
        return out;
    }
    SDL_Window* window = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<Renderer> renderer;
};

// Pixels that differ by more than a rounding step in any colour channel.
// The window shows no alpha: its fourth byte is whatever the last blend
// left there.
int differing(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (int shift = 0; shift < 24; shift += 8) {
            int d = static_cast<int>((a[i] >> shift) & 0xff) - static_cast<int>((b[i] >> shift) & 0xff);
            if (d > 2 || d < -2) {
                ++n;
                break;
            }
        }
    }
    return n;
}

struct Scene {
    SceneTree tree;
    CanvasItem* root = nullptr;
    Sprite* walker = nullptr;
    RichTextLabel* line = nullptr;
    ColorRect* panel = nullptr;

    Scene() {
        auto screen = std::make_unique<CanvasItem>("Screen");
        root = screen.get();
        tree.change_scene_to(std::move(screen), "test/Partial");
        tree.flush();
        root->add<ColorRect>("Back", Color(0.07, 0.09, 0.15))->set_rect({0, 0, 1920, 1080});
        auto* lamp = root->add<Sprite>("Lamp", "debug/lantern.svg");
        lamp->set_position({400, 300});
        lamp->set_picture_size({160, 220});
        walker = root->add<Sprite>("Walker", "assets/game/main/background/shadows/man.svg");
        walker->set_picture_size({0, 400});
        walker->set_position({700, 520});
        panel = root->add<ColorRect>("Panel", Color(0.12, 0.1, 0.08));
        panel->set_rect({1000, 200, 600, 700});
        line = root->add<RichTextLabel>("Line");
        line->set_rect({80, 880, 1760, 160});
        line->set_font_size(36);
        line->set_text("Good evening. Is this still the lending office? The sign says it opens at night.");
    }
};

struct Case {
    const char* name;
    int width, height;
    int frames;
    // Changes the scene (and the window) before frame `f`.
    std::function<void(Scene&, Window&, int f)> change;
    bool partial;  // whether the frames should draw only a part
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class PartialRedraw : public ::testing::TestWithParam<Case> {};

TEST_P(PartialRedraw, DrawsTheSamePixelsAsAWholeFrame) {
    const Case& c = GetParam();
    PictureCache::set_resource_dir(data_dir());
    Window w(c.width, c.height);
    if (!w.renderer) GTEST_SKIP() << "no off-screen video driver: " << SDL_GetError();
    Scene scene;
    w.renderer->draw_changes(scene.tree);
    int partial_frames = 0;
    for (int f = 0; f < c.frames; ++f) {
        c.change(scene, w, f);
        scene.tree.step(1.0 / 60);
        w.renderer->draw_changes(scene.tree);
        if (!w.renderer->last_draw_full()) ++partial_frames;
        // Text a slow frame left for the next one comes first.
        while (w.renderer->unfinished()) w.renderer->draw_changes(scene.tree);
        std::vector<Uint32> partial = w.pixels();
        w.renderer->invalidate();
        w.renderer->draw_changes(scene.tree);
        ASSERT_TRUE(w.renderer->last_draw_full());
        std::vector<Uint32> whole = w.pixels();
        ASSERT_EQ(differing(partial, whole), 0) << c.name << ", frame " << f;
    }
    if (c.partial) {
        EXPECT_GT(partial_frames, c.frames / 2) << c.name << ": the changes were drawn whole";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, PartialRedraw,
    ::testing::Values(
        Case{"typing", 1280, 720, 40,
             [](Scene& s, Window&, int f) { s.line->set_visible_characters(2 * f); }, true},
        Case{"typing at full size", 1920, 1080, 20,
             [](Scene& s, Window&, int f) { s.line->set_visible_characters(3 * f); }, true},
        // Across the panel's left edge, under it and out of sight.
        Case{"a walker crossing behind a panel edge", 1280, 720, 40,
             [](Scene& s, Window&, int f) { s.walker->set_position({700 + 13.3 * f, 520}); }, true},
        Case{"a fade", 1280, 720, 24,
             [](Scene& s, Window&, int f) {
                 double k = 1 - f / 24.0;
                 s.line->set_modulate({k, k, k, k});
                 s.walker->set_modulate({1, 1, 1, k});
             },
             true},
        // A story picture whose rain falls under the dialogue line, with its
        // vignette kept in the still picture under the rain.
        Case{"rain falling over a story picture", 1280, 720, 30,
             [](Scene& s, Window&, int f) {
                 if (f != 0) return;
                 auto* picture = s.root->add<CanvasItem>("Picture");
                 s.root->move_child(picture, 1);
                 ASSERT_TRUE(compose_scene_picture("week1_intro1", *picture));
                 auto* anim = picture->get<AnimationPlayer>("Anim");
                 ASSERT_NE(anim, nullptr);
                 anim->play("intro");
             },
             false},
        Case{"a resize", 1280, 720, 4,
             [](Scene&, Window& w, int f) {
                 const int sizes[][2] = {{1600, 900}, {1000, 700}, {1920, 1080}, {853, 480}};
                 SDL_SetWindowSize(w.window, sizes[f][0], sizes[f][1]);
             },
             false}),
    [](const ::testing::TestParamInfo<Case>& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(PartialRedraw, AFadeMakesNoNewTextRunsAndWhatAPanelCoversIsNotDrawn) {
    PictureCache::set_resource_dir(data_dir());
    Window w(1280, 720);
    if (!w.renderer) GTEST_SKIP() << "no off-screen video driver: " << SDL_GetError();
    Scene scene;
    w.renderer->draw_changes(scene.tree);
    std::size_t runs = w.renderer->fonts().run_count();
    for (int f = 1; f < 30; ++f) {
        double k = 1 - f / 30.0;
        scene.line->set_modulate({k, 0.5 + k / 2, k, k});
        w.renderer->draw_changes(scene.tree);
    }
    EXPECT_EQ(w.renderer->fonts().run_count(), runs);

    // Wholly behind the opaque panel, the walker is left out, and its
    // steps there draw nothing at all.
    scene.walker->set_position({1300, 520});
    w.renderer->draw_changes(scene.tree);
    EXPECT_GT(w.renderer->commands_covered(), 0u);
    scene.walker->set_position({1310, 520});
    EXPECT_FALSE(w.renderer->draw_changes(scene.tree));
}

// Mean channel difference, and the share of pixels off by more than `far`.
struct Likeness {
    double mean = 0;
    double far_share = 0;
};

Likeness likeness(const std::vector<Uint32>& a, const std::vector<Uint32>& b, int far) {
    Likeness l;
    if (a.size() != b.size() || a.empty()) return {255, 1};
    long long sum = 0, n_far = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        int worst = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            int d = std::abs(static_cast<int>((a[i] >> shift) & 0xff) - static_cast<int>((b[i] >> shift) & 0xff));
            sum += d;
            worst = std::max(worst, d);
        }
        n_far += worst > far;
    }
    l.mean = static_cast<double>(sum) / (3.0 * static_cast<double>(a.size()));
    l.far_share = static_cast<double>(n_far) / static_cast<double>(a.size());
    return l;
}

// A still picture of a few layers under a camera, twice: as a flat group
// zoomed and panned, and as the same layers in an item scaled and moved the
// same way, which is what the camera did before it was flattened.
struct CameraScenes {
    SceneTree flat_tree, layered_tree;
    FlatGroup* flat = nullptr;
    CanvasItem* layered = nullptr;
    std::vector<Sprite*> lanterns;

    explicit CameraScenes(bool backdrop) {
        for (SceneTree* tree : {&flat_tree, &layered_tree}) {
            auto screen = std::make_unique<CanvasItem>("Screen");
            CanvasItem* root = screen.get();
            tree->change_scene_to(std::move(screen), "test/Camera");
            tree->flush();
            CanvasItem* holder = tree == &flat_tree ? static_cast<CanvasItem*>(flat = root->add<FlatGroup>("Layers"))
                                                    : (layered = root->add<CanvasItem>("Layers"));
            if (backdrop) holder->add<ColorRect>("Back", Color(0.1, 0.14, 0.24))->set_rect({0, 0, 1920, 1080});
            auto* lantern = holder->add<Sprite>("Lamp", "debug/lantern.svg");
            lantern->set_position({500, 400});
            lantern->set_picture_size({300, 420});
            lanterns.push_back(lantern);
            auto* man = holder->add<Sprite>("Man", "assets/game/main/background/shadows/man.svg");
            man->set_picture_size({0, 600});
            man->set_position({1200, 560});
        }
    }
    void aim(double zoom, Vec2 pan) {
        const Vec2 focus{960, 480};
        flat->set_focus(focus);
        flat->set_zoom(zoom);
        flat->set_pan(pan);
        layered->set_scale({zoom, zoom});
        layered->set_position(focus * (1 - zoom) + pan);
    }
};

TEST(FlatGroup, AZoomedStillPictureIsOneStretchThatLooksLikeItsLayersZoomed) {
    PictureCache::set_resource_dir(data_dir());
    Window a(1280, 720), b(1280, 720);
    if (!a.renderer || !b.renderer) GTEST_SKIP() << "no off-screen video driver: " << SDL_GetError();
    CameraScenes scenes(true);
    for (auto [zoom, pan] : {std::pair{1.0, Vec2{0, 0}}, {1.03, Vec2{0, 0}}, {1.05, Vec2{-40, 0}}}) {
        scenes.aim(zoom, pan);
        a.renderer->draw_changes(scenes.flat_tree);
        b.renderer->draw_changes(scenes.layered_tree);
        if (zoom != 1) {
            EXPECT_EQ(a.renderer->commands_drawn(), 1u) << "zoom " << zoom;
        }
        Likeness l = likeness(a.pixels(), b.pixels(), 24);
        EXPECT_LT(l.mean, 1.5) << "zoom " << zoom;
        EXPECT_LT(l.far_share, 0.01) << "zoom " << zoom;
    }
    // A change inside the flattened picture shows at once, not the picture
    // kept from before.
    for (Sprite* lantern : scenes.lanterns) lantern->set_modulate({1, 0.2, 0.2, 1});
    a.renderer->draw_changes(scenes.flat_tree);
    b.renderer->draw_changes(scenes.layered_tree);
    Likeness l = likeness(a.pixels(), b.pixels(), 24);
    EXPECT_LT(l.far_share, 0.01);
}

TEST(FlatGroup, ASeeThroughGroupIsMovedLayerByLayer) {
    PictureCache::set_resource_dir(data_dir());
    Window a(1280, 720), b(1280, 720);
    if (!a.renderer || !b.renderer) GTEST_SKIP() << "no off-screen video driver: " << SDL_GetError();
    CameraScenes scenes(false);
    scenes.aim(1.04, {12, 0});
    a.renderer->draw_changes(scenes.flat_tree);
    b.renderer->draw_changes(scenes.layered_tree);
    EXPECT_EQ(a.renderer->commands_drawn(), 2u);
    Likeness l = likeness(a.pixels(), b.pixels(), 24);
    EXPECT_LT(l.far_share, 0.01);
}

TEST(SparsePictures, RainBlittedStraightOntoTheWindowLooksAsItDoesThroughTheRenderer) {
    PictureCache::set_resource_dir(data_dir());
    Window direct(1280, 720, true), plain(1280, 720, false);
    if (!direct.renderer || !plain.renderer) GTEST_SKIP() << "no off-screen video driver: " << SDL_GetError();
    // One tree a window: a sprite keeps the picture of the renderer it was
    // first drawn with.
    SceneTree trees[2];
    Sprite* rains[2] = {};
    for (int i = 0; i < 2; ++i) {
        auto screen = std::make_unique<CanvasItem>("Screen");
        CanvasItem* root = screen.get();
        trees[i].change_scene_to(std::move(screen), "test/Rain");
        trees[i].flush();
        root->add<ColorRect>("Back", Color(0.2, 0.25, 0.4))->set_rect({0, 0, 1920, 1080});
        rains[i] = root->add<Sprite>("Rain", "scenes/parts/overlays/rain.svg");
        rains[i]->set_centered(false);
        rains[i]->set_position({300, -120});
    }
    auto draw_both = [&] {
        direct.renderer->draw_changes(trees[0]);
        plain.renderer->draw_changes(trees[1]);
    };
    draw_both();
    auto tile = direct.renderer->pictures().get("scenes/parts/overlays/rain.svg");
    EXPECT_NE(tile->sparse, nullptr) << "rain is mostly clear and kept encoded";
    std::vector<Uint32> shown = direct.pixels();
    EXPECT_GT(likeness(shown, std::vector<Uint32>(shown.size(), shown[shown.size() - 1]), 8).far_share, 0.005)
        << "the rain shows";
    EXPECT_EQ(differing(shown, plain.pixels()), 0);
    // Faded, it goes through the renderer like any picture.
    for (Sprite* rain : rains) rain->set_modulate({1, 1, 1, 0.5});
    draw_both();
    EXPECT_EQ(differing(direct.pixels(), plain.pixels()), 0);
}

}  // namespace
}  // namespace qm
