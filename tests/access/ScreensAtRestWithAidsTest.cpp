// With every aid of the Access page on (the voice, captions, the reading
// font, reduced motion and the rest), a screen left alone still stops
// drawing: the duck and the captions look in on the frame loop without
// asking for frames.
#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "app/ScreenRest.h"
#include "services/Globals.h"
#include "platform/app/App.h"
#include "platform/audio/Speech.h"
#include "support/TempDir.h"

namespace qm {
namespace {

TEST(ScreensAtRest, EveryScreenAtRestWithEveryAidOnDrawsNoFrames) {
    testing::ScopedUserDir user;
    register_game();
    AppOptions options;
    options.headless = true;
    App app(options);
    ASSERT_TRUE(app.init()) << app.last_error();
    std::string error;
    ASSERT_TRUE(start_game(app, "", &error)) << error;
    Speech::set_backend(std::make_unique<Speech::Recorder>());
    Globals& g = *Globals::get();
    g.access.self_voicing = g.access.reading_font = g.access.reduce_motion = g.access.captions = true;
    g.access.line_spacing = 150;
    g.access.box_opacity = 50;
    g.access.auto_wait = 2;
    g.text_size = 150;
    g.update_settings();
    int still = 0;
    // The screens a player reads and hears; every screen's own rest is the
    // screens test's.
    for (const std::string id : {"intro/Disclaimer", "game/Menu", "game/SceneManager", "debug/StoryDemo", "ui/gallery"}) {
        RestFigures f = measure_screen_at_rest(app, id);
        ASSERT_TRUE(f.opened) << id << ": " << f.error;
        if (f.animating) continue;
        ++still;
        EXPECT_EQ(f.frames_drawn, 0) << id << " keeps drawing while nothing on it moves";
    }
    EXPECT_GT(still, 0);
    // The screens were read aloud as they opened.
    ASSERT_NE(Speech::recorder(), nullptr);
    EXPECT_FALSE(Speech::recorder()->spoken.empty());
    stop_game(app);
}

}  // namespace
}  // namespace qm
