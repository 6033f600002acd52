#include "app/Main.h"

#include <cstdio>
#include <iostream>

#include "app/CommandLine.h"
#include "app/ContactSheet.h"
#include "app/GameSetup.h"
#include "story/StoryFileParser.h"
#include "engine/StoryTools.h"
#include "platform/app/App.h"
#include "platform/draw/RasterCache.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/FileCalls.h"
#include "platform/files/OS.h"
#include "platform/files/Portable.h"
#include "platform/files/Resources.h"
#include "platform/files/RunLog.h"
#include "platform/files/UserDir.h"
#include "platform/files/ValueDump.h"

namespace qm {

namespace {

// The error that ends the run: standard error, the log and, in a window
// run, a message box.
int fail(const std::string& text) {
    OS::fatal_error(text);
    return 2;
}

std::string run_heading() {
    OS::DateTime t = OS::local_datetime();
    char when[32];
    std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return std::string("run of ") + when + " on " + OS::name();
}

// QM_MESSAGE_BOX_FILE=FILE puts the fatal error's box into FILE instead of
// on the screen: the tests read what a player would have seen.
void hook_message_box_for_tests() {
    auto file = get_env("QM_MESSAGE_BOX_FILE");
    if (!file || file->empty()) return;
    OS::set_message_box_hook([path = path_from_utf8(*file)](const std::string& title, const std::string& text) {
        AtomicFile::append(path, title + "\n" + text + "\n");
    });
}

int run(int argc, char** argv) {
    CommandLine cl = CommandLine::parse(argc, argv);
    if (!cl.error.empty()) {
        std::fprintf(stderr, "quillmoor: %s\n%s", cl.error.c_str(), CommandLine::usage());
        return 2;
    }
    if (cl.help) {
        std::fputs(CommandLine::usage(), stdout);
        return 0;
    }
    OS::set_headless(cl.app.headless);
    hook_message_box_for_tests();
    // The command line is UTF-8 on every system (SDL converts Windows' own).
    if (!cl.user_dir.empty()) UserDir::set_override(path_from_utf8(cl.user_dir));
    if (!cl.data_dir.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(path_from_utf8(cl.data_dir), ec)) {
            std::fprintf(stderr, "quillmoor: --data-dir %s is not a folder; name a folder laid out like data/.\n",
                         cl.data_dir.c_str());
            return 2;
        }
        Resources::put_first(path_from_utf8(cl.data_dir));
    }
    StoryFileParser::set_file_guard(&story_file_refusal);

    // Developer commands that never open the game.
    if (!cl.dump_file.empty()) return dump_value_file(cl.dump_file, std::cout, std::cerr);
    std::filesystem::path story_dir = Resources::dir() / "story";
    if (cl.check_story) return check_story_command(story_dir, std::cout, std::cerr);
    if (cl.export_week) return export_story_command(story_dir, *cl.export_week, std::cout, std::cerr);
    if (!cl.contact_sheet_dir.empty()) return contact_sheet_command(cl.contact_sheet_dir, std::cout, std::cerr);

    if (cl.fresh_user_dir && !UserDir::clear_directory(UserDir::path()))
        return fail("The user folder " + path_to_utf8(UserDir::path()) + " cannot be emptied.");
    RunLog::start(UserDir::path(), run_heading());
    // A run with a user folder of its own (tests, scripts, a developer's
    // trial) rasterises every picture afresh, so what it draws never
    // depends on what an earlier run left in the cache. A cache folder that
    // cannot be named only costs speed: the pictures are drawn anew.
    std::filesystem::path cache_dir;
    if (cl.user_dir.empty()) {
        try {
            cache_dir = RasterCache::default_dir();
        } catch (const std::exception& e) {
            RunLog::warn(std::string("The picture cache is off: its folder cannot be named (") + e.what() + ").");
        }
    }
    RasterCache::set_dir(cache_dir);
    if (cl.seed) OS::fix_seed(cl.seed);

    register_game();
    std::string error;
    if (!story_tables_ok(&error)) return fail(error);
    App app(cl.app);
    if (!app.init()) return fail(app.last_error());
    if (!start_game(app, cl.start_scene, &error)) return fail(error);
    int code = app.run();
    // One line the platform scripts read to compare start-up across systems.
    if (get_env("QM_STARTUP_FIGURES"))
        std::printf("startup: first_frame_ms=%.0f peak_memory_mb=%.1f\n", app.first_frame_seconds() * 1000.0,
                    static_cast<double>(OS::peak_rss_bytes()) / 1e6);
    stop_game(app);
    // The browser keeps the user folder only once its write-back is done.
    file_calls::wait_until_stored();
    return code;
}

}  // namespace

int game_main(int argc, char** argv) {
    // Whatever escapes still reaches the player as a message, never as a
    // program that vanishes without a word.
    try {
        OS::return_large_blocks_promptly();
        return run(argc, argv);
    } catch (const std::exception& e) {
        return fail(std::string("An unexpected error stopped the game: ") + e.what());
    } catch (...) {
        return fail("An unexpected error stopped the game.");
    }
}

}  // namespace qm
