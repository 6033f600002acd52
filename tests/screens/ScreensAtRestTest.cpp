// Every registered screen, opened headless and left alone, stops drawing:
// a control that sets an unchanged value during layout must not ask for a
// frame, or a still screen burns a core in a window. The screens are dealt
// into shards, one test each, so ctest runs them side by side.
#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "app/ScreenRest.h"
#include "platform/app/App.h"
#include "platform/scene/SceneRegistry.h"
#include "support/TempDir.h"

namespace qm {
namespace {

constexpr int SHARDS = 8;

class ScreensAtRest : public ::testing::TestWithParam<int> {};

TEST_P(ScreensAtRest, EveryScreenWithoutARunningAnimationDrawsNoFrames) {
    testing::ScopedUserDir user;
    register_game();
    AppOptions options;
    options.headless = true;
    App app(options);
    ASSERT_TRUE(app.init()) << app.last_error();
    std::string error;
    ASSERT_TRUE(start_game(app, "", &error)) << error;
    auto ids = SceneRegistry::instance().screen_ids();
    ASSERT_GT(ids.size(), static_cast<std::size_t>(SHARDS));
    int still = 0;
    for (std::size_t i = static_cast<std::size_t>(GetParam()); i < ids.size(); i += SHARDS) {
        const std::string& id = ids[i];
        RestFigures f = measure_screen_at_rest(app, id);
        ASSERT_TRUE(f.opened) << id << ": " << f.error;
        if (f.animating) continue;
        ++still;
        EXPECT_EQ(f.frames_drawn, 0) << id << " keeps drawing while nothing on it moves";
    }
    // Most screens come to rest; a shard of only moving screens is a sign
    // that resting itself broke.
    EXPECT_GT(still, 0) << "no screen of shard " << GetParam() << " comes to rest";
    stop_game(app);
}

INSTANTIATE_TEST_SUITE_P(Shard, ScreensAtRest, ::testing::Range(0, SHARDS),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Of" + std::to_string(SHARDS) + "No" + std::to_string(info.param + 1);
                         });

}  // namespace
}  // namespace qm
