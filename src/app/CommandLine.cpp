/*
 * Turns the program's arguments into a CommandLine value and holds the help text. Parsing acts on
 * nothing: it only fills in fields, and the caller has to look at error before using the rest. The
 * first mistake stops the loop, so options after it are not read. A check that involves two
 * options waits until all of them have been seen.
 */
#include "app/CommandLine.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace qm {

// Kept by hand beside parse, so a new option has to be added in both places. The text is a string
// literal: it stays valid for the whole run and must not be freed.
const char* CommandLine::usage() {
    return "usage: quillmoor [options]\n"
           "  --headless            run without a window or sound, with a fixed time step\n"
           "  --realtime            headless, but paced to the wall clock\n"
           "  --script FILE         play a scripted run (see docs/scripts.md)\n"
           "  --user-dir DIR        keep settings and saves in DIR instead of the usual place\n"
           "  --fresh-user-dir      with --user-dir: start from an empty DIR\n"
           "  --scene ID            start at this screen (for example game/AchievementsGallery)\n"
           "  --window WxH          window size (default 1280x720)\n"
           "  --fullscreen          start in full screen\n"
           "  --renderer KIND       auto (the graphics card when there is a real one), gpu or software\n"
           "  --seed N              seed the random numbers with N, so a run can be repeated\n"
           "  --data-dir DIR        read story tables, pictures and sounds from DIR first\n"
           "  --dump FILE           print a value file (settings, progress, a save) as text\n"
           "  --check-story         check every story table and exit\n"
           "  --export-story WEEK   print a week's story table as JSON\n"
           "  --contact-sheet DIR   render every picture, labelled, into one PNG per group in DIR\n"
           "  --help                this text\n";
}

CommandLine CommandLine::parse(int argc, char** argv) {
    CommandLine cl;
    // Moves the caller's i on to the value, so the loop does not read it again as an option.
    // Whatever comes next is taken, even if it starts with dashes: "--script --headless" names a
    // script called "--headless". At the end of the arguments it sets error and returns null,
    // which callers skip.
    auto value = [&](int& i, std::string_view flag) -> const char* {
        if (i + 1 >= argc) {
            cl.error = std::string(flag) + " needs a value";
            return nullptr;
        }
        return argv[++i];
    };
    for (int i = 1; i < argc && cl.error.empty(); ++i) {
        std::string_view a = argv[i];
        if (a == "--headless") {
            cl.app.headless = true;
        } else if (a == "--realtime") {
            cl.app.realtime = true;
        } else if (a == "--script") {
            if (auto v = value(i, a)) cl.app.script = v;
        } else if (a == "--user-dir") {
            if (auto v = value(i, a)) cl.user_dir = v;
        } else if (a == "--fresh-user-dir") {
            cl.fresh_user_dir = true;
        } else if (a == "--scene") {
            if (auto v = value(i, a)) cl.start_scene = v;
        } else if (a == "--window") {
            if (auto v = value(i, a)) {
                int w = 0, h = 0;
                // Both numbers must be read and be above 0 before either is stored, so "800x" or
                // "0x600" leaves the size as it was.
                if (std::sscanf(v, "%dx%d", &w, &h) == 2 && w > 0 && h > 0) {
                    cl.app.window_width = w;
                    cl.app.window_height = h;
                } else {
                    cl.error = "--window takes a size like 1280x720";
                }
            }
        } else if (a == "--renderer") {
            if (auto v = value(i, a)) {
                std::string_view kind = v;
                if (kind == "auto" || kind == "gpu" || kind == "software") cl.app.renderer = std::string(kind);
                else cl.error = "--renderer takes auto, gpu or software";
            }
        } else if (a == "--fullscreen") {
            cl.app.fullscreen = true;
            cl.app.fullscreen_forced = true;
        } else if (a == "--data-dir") {
            if (auto v = value(i, a)) cl.data_dir = v;
        } else if (a == "--dump") {
            if (auto v = value(i, a)) cl.dump_file = v;
        } else if (a == "--check-story") {
            cl.check_story = true;
        } else if (a == "--export-story") {
            if (auto v = value(i, a)) {
                char* end = nullptr;
                long w = std::strtol(v, &end, 10);
                // The end test refuses trailing text such as "2x"; an empty value parses as 0 and
                // falls to the range test.
                if (end && !*end && w >= 1 && w <= 3)
                    cl.export_week = static_cast<int>(w);
                else
                    cl.error = "--export-story takes a week number from 1 to 3";
            }
        } else if (a == "--seed") {
            if (auto v = value(i, a)) {
                char* end = nullptr;
                // strtoull sets errno when the number is too large but never clears it, so an
                // older error would otherwise refuse a good seed.
                errno = 0;
                unsigned long long n = std::strtoull(v, &end, 10);
                // strtoull accepts a minus sign and wraps, turning -1 into the largest value,
                // hence the test for it. The test on *v refuses an empty value, which would
                // otherwise pass as 0.
                if (end && !*end && *v && *v != '-' && errno == 0)
                    cl.seed = static_cast<std::uint64_t>(n);
                else
                    cl.error = "--seed takes a whole number from 0 up";
            }
        } else if (a == "--contact-sheet") {
            if (auto v = value(i, a)) cl.contact_sheet_dir = v;
        } else if (a == "--help" || a == "-h") {
            cl.help = true;
        } else {
            // Arguments without dashes end here too, as no option takes a bare word.
            cl.error = "unknown option " + std::string(a);
        }
    }
    // Tested after the loop so that the two options may come in either order. An earlier error is
    // kept rather than replaced by this one.
    if (cl.error.empty() && cl.fresh_user_dir && cl.user_dir.empty())
        cl.error = "--fresh-user-dir only works together with --user-dir, so a player's files are never wiped";
    return cl;
}

}  // namespace qm
