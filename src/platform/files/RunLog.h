#pragma once
// The game's own log in the user folder (quillmoor.log): every warning of a
// run, and the error that ended it, for the player who never sees standard
// error (on Windows the game starts without a console) and for whoever
// helps them. Each run adds a part that opens with a heading line; when a
// run starts, the oldest parts are dropped so that the newest runs are kept
// and the file stays under its cap, and a run that warns without end stops
// adding once it has used its share, with one line that says so.
//
// Everything also goes to standard error, as before the log is started and
// when it cannot be written.
#include <cstdint>
#include <filesystem>
#include <string>

namespace qm {

class RunLog {
public:
    static constexpr const char* FILE_NAME = "quillmoor.log";
    // The whole file stays below this; a run may use half of it.
    static constexpr std::uint64_t SIZE_CAP = 256 * 1024;
    static constexpr int RUNS_KEPT = 10;
    // Every part opens with a line that starts with this.
    static constexpr const char* HEADING_MARK = "=== ";

    // Starts this run's part in `dir`/quillmoor.log under the heading (one
    // line, without the mark). False, with the log left off, when the file
    // cannot be written; the warnings then reach standard error only.
    static bool start(const std::filesystem::path& dir, const std::string& heading, std::uint64_t cap = SIZE_CAP,
                      int runs_kept = RUNS_KEPT);
    static void stop();
    // The log file of this run; empty while none is started.
    static const std::filesystem::path& file();

    // A warning: "quillmoor: TEXT" on standard error, and TEXT in the log.
    static void warn(const std::string& text);
};

}  // namespace qm
