// The pictures' figures: how long the first frame of a screen takes when
// its pictures are rasterised cold, and how much memory a whole week of
// pictures needs when each leaves the cache once off screen. Run through
// `cmake --build build --target bench`.
//
// The week is walked the way it plays: the five intro pictures, then for
// each client the office with the client's figure and the client's ending
// picture, the good week's ending chain and the eight post-end scenes, each
// picture replacing the one before inside one screen, as the scene manager
// does. "The office" here is the office picture with the client's figure at
// the desk; the office screen itself needs a started slot and a night in
// progress, and its own first frame is the office screen's to measure.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "characters/CharacterScenes.h"
#include "characters/Monster.h"
#include "platform/draw/AnimatedSprite.h"
#include "platform/app/App.h"
#include "platform/draw/PictureCache.h"
#include "platform/draw/RasterCache.h"
#include "platform/draw/Renderer.h"
#include "platform/files/OS.h"
#include "platform/files/UserDir.h"
#include "platform/scene/SceneRegistry.h"
#include "platform/scene/SceneTree.h"
#include "scenes/SceneComposer.h"
#include "scenes/ScenePictures.h"

using namespace qm;

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

struct Stage {
    App& app;
    Node* holder = nullptr;
    std::size_t max_texture_bytes = 0;

    // One frame as the game draws it, and the cache let go of what the
    // frame no longer holds.
    void frame() {
        app.tree().step(1.0 / 60);
        app.renderer().draw_tree(app.tree());
        SDL_RenderPresent(app.renderer().sdl());
        if (app.tree().take_nodes_freed()) app.renderer().pictures().release_unused();
        max_texture_bytes = std::max(max_texture_bytes, app.renderer().pictures().texture_bytes());
    }

    // Replaces the picture on show; returns the time to its first frame.
    double show(std::unique_ptr<Node> picture) {
        auto start = Clock::now();
        for (std::size_t i = 0; i < holder->child_count(); ++i) holder->child(i)->queue_free();
        holder->add_child(std::move(picture));
        frame();
        return ms_since(start);
    }
};

std::unique_ptr<Node> scene_picture(const std::string& key) {
    auto root = std::make_unique<CanvasItem>(key);
    compose_scene_picture(key, *root);
    return root;
}

std::unique_ptr<Node> office_with(const std::string& client) {
    // The office as the client sees it: the room, the figure, the desk in
    // front, the lamp, the rain on the window and the vignette.
    auto root = std::make_unique<CanvasItem>("office_" + client);
    auto book = parse_compositions("picture office\n  backdrops/office\n", "bench");
    build_composition(book.pictures["office"], *root);
    auto* figure = static_cast<Monster*>(root->add_child(make_figure(client)));
    figure->set_position({960, 470});
    if (auto* body = figure->get_body()) body->play("normal_talking");
    auto front = parse_compositions(
        "picture front\n  props/desk at 960 1080\n  props/desk_lamp at 560 860\n  rain alpha 0.3\n"
        "  overlays/vignette\n  motion still\n",
        "bench");
    auto* over = root->add<CanvasItem>("Front");
    build_composition(front.pictures["front"], *over);
    return root;
}

}  // namespace

int main(int argc, char** argv) {
    // "--window": the same in a real 1280x720 window, as a player's process has it.
    bool window = argc > 1 && std::string(argv[1]) == "--window";
    if (window && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::printf("art bench in a window: no display (run under xvfb-run or a desktop)\n");
        return 0;
    }
    if (window) std::printf("\nIn a window of 1280x720:\n");
    auto user = std::filesystem::temp_directory_path() / "quillmoor-art-bench";
    std::filesystem::create_directories(user);
    UserDir::set_override(user);
    OS::set_headless(!window);
    register_game();
    AppOptions options;
    options.headless = !window;
    App app(options);
    if (!app.init()) {
        std::fprintf(stderr, "art bench: %s\n", app.last_error().c_str());
        return 1;
    }
    std::string error;
    if (!start_game(app, "", &error)) {
        std::fprintf(stderr, "art bench: %s\n", error.c_str());
        return 1;
    }
    auto screen = std::make_unique<CanvasItem>("Pictures");
    Stage stage{app, screen.get()};
    app.tree().change_scene_to(std::move(screen));
    app.tree().flush();
    app.renderer().pictures().release_unused();

    std::printf("memory before any picture: %.1f MB\n", OS::current_rss_bytes() / 1048576.0);
    {
        auto start = Clock::now();
        reload_scene_compositions();
        scene_compositions();
        std::printf("reading and checking the composition list: %.1f ms\n", ms_since(start));
    }
    std::printf("pictures: first frame after a screen change, pictures rasterised cold (goal: under 150 ms)\n");
    double worst = 0;
    for (const char* key : {"week1_intro1", "week1_end6", "post_end_week1_m3_part3_amount0_1",
                            "customer3_cutscene_basic_info1"}) {
        stage.show(std::make_unique<Node>("empty"));
        app.renderer().pictures().release_unused();
        double ms = stage.show(scene_picture(key));
        worst = std::max(worst, ms);
        auto again = Clock::now();
        stage.frame();
        std::printf("  scene picture %-40s %6.1f ms (a later frame: %.1f ms)\n", key, ms, ms_since(again));
    }
    stage.show(std::make_unique<Node>("empty"));
    app.renderer().pictures().release_unused();
    double office = stage.show(office_with("monster2"));
    std::printf("  office picture with a client at the desk            %6.1f ms\n", office);
    {
        // The same with the disk cache of rasters: the first showing fills
        // it, a later start reads the rasters back instead of rasterising.
        auto cache = user / "pictures";
        RasterCache::set_dir(cache);
        double filled = 0, read = 0;
        for (double* into : {&filled, &read}) {
            stage.show(std::make_unique<Node>("empty"));
            app.renderer().pictures().release_unused();
            *into = stage.show(office_with("monster2"));
        }
        std::printf("  the office again, disk cache filled / read back  %6.1f / %.1f ms\n", filled, read);
        stage.show(std::make_unique<Node>("empty"));
        app.renderer().pictures().release_unused();
        RasterCache::set_dir({});
    }
    std::vector<std::string> week;
    for (int i = 1; i <= 5; ++i) week.push_back("week1_intro" + std::to_string(i));
    double slowest_change = 0;
    int pictures = 0;
    auto play = [&](std::unique_ptr<Node> picture) {
        slowest_change = std::max(slowest_change, stage.show(std::move(picture)));
        for (int f = 0; f < 30; ++f) stage.frame();
        ++pictures;
    };
    for (const auto& key : week) play(scene_picture(key));
    for (const char* client : {"customer1", "monster1", "customer2", "customer3", "monster2", "customer4",
                               "customer5", "monster3"}) {
        play(office_with(client));
        play(scene_picture(std::string(client) + "_end_a_1"));
    }
    for (const char* key : {"week1_end1", "week1_end2", "week1_end3", "week1_end5", "week1_end6", "week1_end7",
                            "week1_end8", "week1_end9", "post_end_week1_m1_amount0_1", "post_end_week1_m2_amount1_1",
                            "post_end_week1_m3_amount0_1", "post_end_week1_m3_part2_amount0_1",
                            "post_end_week1_m3_part3_amount0_1", "post_end_week1_c1_necklace_1",
                            "post_end_week1_c2_interest2_1", "post_end_week1_c3_amount2_1",
                            "post_end_week1_c4_wedding_ring_1", "post_end_week1_c4_part2_wedding_ring_1",
                            "post_end_week1_c5_amount2_1"})
        play(scene_picture(key));
    std::printf("a week of pictures: %d shown, slowest change %.1f ms, textures at most %.1f MB, "
                "peak memory %.1f MB (goal: under 80 MB)\n",
                pictures, slowest_change, stage.max_texture_bytes / 1048576.0, OS::peak_rss_bytes() / 1048576.0);
    stop_game(app);
    std::error_code ec;
    std::filesystem::remove_all(user, ec);
    return 0;
}
