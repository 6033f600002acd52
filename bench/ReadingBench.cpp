// The reading aids' figures: how long the history panel takes to open with
// a full history of 200 lines (building its text and drawing the frame that
// shows it), and how many frames a story screen draws at rest with auto-
// advance waiting. Run by the bench target after the main benchmark.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "engine/HistoryPanel.h"
#include "engine/LineHistory.h"
#include "engine/StoryHUD.h"
#include "engine/StoryPlayer.h"
#include "engine/StoryManager.h"
#include "platform/app/App.h"
#include "platform/draw/Renderer.h"
#include "platform/scene/SceneTree.h"

using namespace qm;

int main() {
    AppOptions options;
    options.headless = true;
    App app(options);
    if (!app.init()) {
        std::fprintf(stderr, "reading bench: %s\n", app.last_error().c_str());
        return 1;
    }
    SceneTree& tree = app.tree();
    auto* player = tree.root()->add<StoryPlayer>();
    HistoryPanel* panel = player->STORYMANAGER->HUD->HISTORY;
    Renderer& renderer = app.renderer();
    tree.step(1.0 / 60);
    renderer.draw_tree(tree);

    const std::string line =
        "The rain has not stopped for three days, and the man under the lamp post has not moved for two of them.";
    double best = 1e9, worst = 0, complete_worst = 0;
    int frames_worst = 0;
    const int runs = 20;
    for (int run = 0; run < runs; ++run) {
        LineHistory::instance().clear();
        for (int i = 0; i < static_cast<int>(LineHistory::MAX_LINES); ++i)
            LineHistory::instance().add_line(i % 2 ? "YOU" : "CLIENT", line + " (" + std::to_string(i) + ")");
        panel->close();
        tree.step(1.0 / 60);
        auto c0 = std::chrono::steady_clock::now();
        renderer.draw_tree(tree);
        if (run == runs - 1)
            std::printf("  closed frame %.2f ms\n", std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - c0).count());
        auto start = std::chrono::steady_clock::now();
        panel->open();
        auto opened = std::chrono::steady_clock::now();
        tree.step(1.0 / 60);
        auto stepped = std::chrono::steady_clock::now();
        // As the window draws it: the frame that opens the page; text it had
        // no time for comes in the frames after it.
        renderer.draw_changes(tree);
        auto first_frame = std::chrono::steady_clock::now();
        int more = 0;
        while (renderer.unfinished() && more < 60) {
            renderer.draw_changes(tree);
            ++more;
        }
        complete_worst = std::max(complete_worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        frames_worst = std::max(frames_worst, more + 1);
        auto t0 = std::chrono::steady_clock::now();
        renderer.draw_tree(tree);
        if (run == runs - 1)
            std::printf("  redraw %.2f ms\n", std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        if (run == runs - 1)
            std::printf("  open %.2f ms, step %.2f ms, draw %.2f ms\n",
                        std::chrono::duration<double, std::milli>(opened - start).count(),
                        std::chrono::duration<double, std::milli>(stepped - opened).count(),
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - stepped).count());
        double ms = std::chrono::duration<double, std::milli>(first_frame - start).count();
        best = std::min(best, ms);
        worst = std::max(worst, ms);
    }
    std::printf("history panel: opening it on 200 lines and drawing that frame takes %.2f ms (best of %d; worst "
                "%.2f ms; goal: within one frame, 16.7 ms);\n  every line on it drawn within %d frames, %.2f ms at worst\n",
                best, runs, worst, frames_worst, complete_worst);
    return 0;
}
