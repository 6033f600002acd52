/*
 * Plays whole story tables through the debug runner, which takes scenes from a queue and starts
 * them without a reader's presses. The tests step the tree until queue and current scene are both
 * done, then compare the runner's count with the size of the table or the first queue. The last
 * test times the loading of tables.
 */
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "debug/StoryDebugger.h"
#include "engine/EngineBench.h"
#include "platform/files/Resources.h"
#include "platform/scene/Timer.h"

namespace qm {
namespace {

// The folder is set before the runner enters the tree, and the flush carries out the scene change
// before its manager is used. The tree owns the runner, so the raw pointer is valid only while the
// tree holds it.
struct RunnerWorld {
    explicit RunnerWorld(const std::filesystem::path& dir) {
        auto runner_node = std::make_unique<StoryDebugger>();
        runner_node->story_dir = dir;
        runner = runner_node.get();
        tree.change_scene_to(std::move(runner_node), "debug/StoryDebugger");
        tree.flush();
        runner->STORYMANAGER->choices_shown.connect([this] { ++choices; });
        runner->STORYMANAGER->scene_ended.connect(
            [this](const std::string&, const std::optional<std::string>&, const std::string&) { ++outcomes; });
    }
    // Runs until the queue is played out, in frames of a sixtieth of a second.
    void run_to_the_end(int max_frames) {
        // An empty queue is not enough, as the last scene may still be playing. The frame limit
        // turns a stuck scene into a failed check instead of a hang.
        for (int i = 0; i < max_frames && (!runner->test_queue.empty() || runner->scene_active); ++i)
            tree.step(1.0 / 60.0);
    }
    SceneTree tree;
    StoryDebugger* runner = nullptr;
    int choices = 0;
    int outcomes = 0;
};

TEST(StoryRunner, PlaysEveryQueuedSceneAtTwentyTimesSpeedAndThenIdles) {
    RunnerWorld w(testing::fixture_dir());
    std::size_t entries = testing::fixture_table()->entries().size();
    EXPECT_EQ(w.runner->test_class, "sofia");
    EXPECT_EQ(w.runner->test_queue.size(), entries);
    EXPECT_EQ(w.runner->test_queue.front(), "idle_day1");
    EXPECT_DOUBLE_EQ(w.tree.time_scale(), 20.0);

    w.run_to_the_end(20000);
    EXPECT_TRUE(w.runner->test_queue.empty());
    EXPECT_FALSE(w.runner->scene_active);
    EXPECT_EQ(w.runner->scenes_played(), static_cast<int>(entries));
    // Scenes ending in choices and in outcomes both let the runner go on.
    EXPECT_EQ(w.choices, 3);
    EXPECT_GT(w.outcomes, 10);

    // Idle from now on: ticks change nothing.
    std::string last = w.runner->STORYMANAGER->curr_key;
    // Two seconds' worth of frames, enough to expose a restart.
    for (int i = 0; i < 120; ++i) w.tree.step(1.0 / 60.0);
    EXPECT_EQ(w.runner->STORYMANAGER->curr_key, last);
    EXPECT_EQ(w.runner->scenes_played(), static_cast<int>(entries));

    // Leaving the screen gives the time scale back.
    w.tree.change_scene_to(nullptr);
    w.tree.flush();
    EXPECT_DOUBLE_EQ(w.tree.time_scale(), 1.0);
}

TEST(StoryRunner, PlaysTheWholeWeekOneTable) {
    RunnerWorld w(Resources::dir() / "story");
    // Read before the run, which empties the queue.
    std::size_t queued = w.runner->test_queue.size();
    ASSERT_GT(queued, 300u);
    w.run_to_the_end(400000);
    EXPECT_TRUE(w.runner->test_queue.empty());
    EXPECT_EQ(w.runner->scenes_played(), static_cast<int>(queued));
}

TEST(StoryBench, ReadsTheThreeTablesOfTheGame) {
    EXPECT_GE(bench_story_load_ms(), 0.0);
    // A negative time reports a folder that could not be loaded.
    EXPECT_LT(bench_story_load_ms(testing::fixture_dir() / "nowhere"), 0.0);
}

}  // namespace
}  // namespace qm
