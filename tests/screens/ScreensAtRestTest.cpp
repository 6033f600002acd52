// Every registered screen, opened headless and left alone, stops drawing:
// a control that sets an unchanged value during layout must not ask for a
// frame, or a still screen burns a core in a window.
#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "app/ScreenRest.h"
#include "platform/app/App.h"
#include "platform/scene/SceneRegistry.h"
#include "support/TempDir.h"

namespace qm {
namespace {

TEST(ScreensAtRest, EveryScreenWithoutARunningAnimationDrawsNoFrames) {
    testing::ScopedUserDir user;
    register_game();
    AppOptions options;
    options.headless = true;
    App app(options);
    ASSERT_TRUE(app.init()) << app.last_error();
    std::string error;
    ASSERT_TRUE(start_game(app, "", &error)) << error;
    auto ids = SceneRegistry::instance().screen_ids();
    ASSERT_FALSE(ids.empty());
    int still = 0;
    for (const std::string& id : ids) {
        RestFigures f = measure_screen_at_rest(app, id);
        ASSERT_TRUE(f.opened) << id << ": " << f.error;
        if (f.animating) continue;
        ++still;
        EXPECT_EQ(f.frames_drawn, 0) << id << " keeps drawing while nothing on it moves";
    }
    EXPECT_GT(still, 0) << "at least one screen comes to rest";
    stop_game(app);
}

}  // namespace
}  // namespace qm
