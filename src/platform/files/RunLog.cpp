#include "platform/files/RunLog.h"

#include <cstdio>
#include <string_view>
#include <vector>

#include "platform/files/AtomicFile.h"
#include "platform/files/FileCalls.h"
#include "platform/files/Portable.h"

namespace qm {

namespace {

struct LogState {
    std::filesystem::path file;
    std::uint64_t share = 0;    // what this run may add
    std::uint64_t written = 0;  // what it has added
    bool full = false;
};

LogState& state() {
    static LogState s;
    return s;
}

// The parts of the runs in the old file, oldest first; text before the
// first heading (a file cut short or edited by hand) counts as one part.
std::vector<std::string_view> runs_of(std::string_view text) {
    std::vector<std::string_view> runs;
    const std::string_view mark = RunLog::HEADING_MARK;
    std::size_t begin = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        end = end == std::string_view::npos ? text.size() : end + 1;
        if (at != begin && text.substr(at, mark.size()) == mark) {
            runs.push_back(text.substr(begin, at - begin));
            begin = at;
        }
        at = end;
    }
    if (begin < text.size()) runs.push_back(text.substr(begin));
    return runs;
}

void add(const std::string& line) {
    LogState& s = state();
    if (s.file.empty() || s.full) return;
    std::string bytes = line + "\n";
    // The note that ends a full part fits in the part's share too.
    const std::string note =
        "(the later warnings of this run are left out: the log keeps " + std::to_string(s.share / 1024) + " KB of each run)\n";
    if (s.written + bytes.size() + note.size() > s.share) {
        s.full = true;
        bytes = note;
    }
    if (!AtomicFile::append(s.file, bytes)) {
        std::fprintf(stderr, "quillmoor: the log %s cannot be written any more; warnings go to standard error only\n",
                     path_to_utf8(s.file).c_str());
        s.file.clear();
        return;
    }
    s.written += bytes.size();
#ifdef __EMSCRIPTEN__
    // The page keeps the user folder once it is written back.
    file_calls::flush_folder(s.file.parent_path());
#endif
}

}  // namespace

bool RunLog::start(const std::filesystem::path& dir, const std::string& heading, std::uint64_t cap, int runs_kept) {
    stop();
    if (dir.empty()) return false;
    std::filesystem::path file = dir / FILE_NAME;
    std::string heading_line = std::string(HEADING_MARK) + heading + "\n";
    LogState& s = state();
    s.share = cap / 2;
    // Older runs keep the other half, newest first, as many as fit.
    if (auto old = AtomicFile::read_all(file, nullptr, 64u << 20)) {
        std::vector<std::string_view> runs = runs_of(*old);
        std::uint64_t kept_bytes = 0;
        std::size_t first_kept = runs.size();
        while (first_kept > 0 && static_cast<int>(runs.size() - first_kept) < runs_kept - 1 &&
               kept_bytes + runs[first_kept - 1].size() <= cap - s.share) {
            kept_bytes += runs[first_kept - 1].size();
            --first_kept;
        }
        if (first_kept > 0) {
            std::string kept;
            for (std::size_t i = first_kept; i < runs.size(); ++i) kept += runs[i];
            if (!AtomicFile::write_atomic(file, kept)) return false;
        }
    }
    if (!AtomicFile::append(file, heading_line)) return false;
    s.file = file;
    s.written = heading_line.size();
    s.full = false;
    return true;
}

void RunLog::stop() { state() = LogState{}; }

const std::filesystem::path& RunLog::file() { return state().file; }

void RunLog::warn(const std::string& text) {
    std::fprintf(stderr, "quillmoor: %s\n", text.c_str());
    add(text);
}

}  // namespace qm
