/*
 * Times the loading and reference check of the three story tables as one figure on a steady clock.
 * Reference problems are counted but not reported.
 */
#include "engine/EngineBench.h"

#include <chrono>

#include "engine/StoryChecker.h"
#include "story/StoryFileParser.h"
#include "platform/files/Resources.h"

namespace qm {

double bench_story_load_ms(const std::filesystem::path& story_dir) {
    std::filesystem::path dir = story_dir.empty() ? Resources::dir() / "story" : story_dir;
    auto start = std::chrono::steady_clock::now();
    std::size_t problems = 0;
    for (int week = 1; week <= 3; ++week) {
        auto parsed = StoryFileParser::load_file(dir / ("Story" + std::to_string(week) + ".txt"), week);
        // One unreadable table ends the run, so a partial load is not returned as a short time.
        if (!parsed.ok()) return -1;
        problems += StoryChecker::check_references(*parsed.table).size();
    }
    auto end = std::chrono::steady_clock::now();
    // The count is kept so the checks cannot be optimised away.
    if (problems > 1000000) return -1;
    return std::chrono::duration<double, std::milli>(end - start).count();
}

}  // namespace qm
