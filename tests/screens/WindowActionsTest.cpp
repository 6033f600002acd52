// The program-wide keys and options of a running game: the screenshot key
// works while the game is paused, and --fullscreen wins over the stored
// setting for the run.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/GameSetup.h"
#include "services/Globals.h"
#include "platform/app/App.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/OS.h"
#include "platform/files/UserDir.h"
#include "platform/input/InputMap.h"
#include "support/TempDir.h"

namespace qm {
namespace {

// Counts only the directory's own entries, not those in subfolders. The directory has to exist,
// because the iterator throws when it cannot open it.
int pngs_in(const std::filesystem::path& dir) {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) n += e.path().extension() == ".png";
    return n;
}

// Game actions are registered before init, and start_game runs only if init succeeded, so a test
// must check ok before using app. The destructor calls stop_game even after a failed start, while
// app is still alive.
struct GameRun {
    explicit GameRun(AppOptions options) : app(options) {
        register_game();
        ok = app.init() && start_game(app, "debug/PlatformDemo", &error);
    }
    ~GameRun() { stop_game(app); }
    App app;
    bool ok = false;
    std::string error;
};

AppOptions headless() {
    AppOptions o;
    o.headless = true;
    return o;
}

TEST(WindowActions, TheScreenshotKeyWorksWhileTheGameIsPaused) {
    testing::ScopedUserDir user;
    OS::set_headless(true);
    GameRun run(headless());
    ASSERT_TRUE(run.ok) << run.error;
    run.app.tree().step(1.0 / 60);
    for (bool paused : {false, true}) {
        run.app.tree().set_paused(paused);
        // Counted afresh in each pass, since the picture from the running pass is still there in
        // the paused one.
        int before = pngs_in(user.path());
        // The events can include a release after the press, yet the whole sequence must save
        // exactly one picture.
        for (InputEvent e : InputMap::instance().events_for("screenshot")) run.app.tree().dispatch_input(e);
        EXPECT_EQ(pngs_in(user.path()), before + 1) << (paused ? "paused" : "running");
    }
    OS::set_headless(false);
}

TEST(WindowActions, TheFullScreenOptionWinsOverTheStoredSettingForTheRun) {
    testing::ScopedUserDir user;
    OS::set_headless(true);
    ASSERT_TRUE(AtomicFile::store_value(user / "config.dat",
                                        Value::dict({{"text_speed", 0.05}, {"full_screen", false},
                                                     {"audio_data", Value::dict()}})));
    for (bool forced : {false, true}) {
        AppOptions o = headless();
        // The stored setting is false, so the first pass must give a window and the second must
        // override it in both the app and Globals.
        o.fullscreen = o.fullscreen_forced = forced;
        GameRun run(o);
        ASSERT_TRUE(run.ok) << run.error;
        EXPECT_EQ(run.app.fullscreen(), forced);
        EXPECT_EQ(Globals::get()->full_screen, forced);
    }
    OS::set_headless(false);
}

}  // namespace
}  // namespace qm
