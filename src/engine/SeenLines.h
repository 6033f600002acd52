#pragma once
// The lines this machine has shown in full at least once, kept in the value
// file seen_lines.dat of the user folder so that skipping works across runs.
// A line is known by its entry key, its place in the entry and a short hash
// of its text: a line a writer edits counts as unseen again.
#include <cstdint>
#include <set>
#include <string>

namespace qm {

class SeenLines {
public:
    static constexpr const char* FILE_NAME = "seen_lines";

    static SeenLines& instance();

    static std::string line_id(const std::string& entry_key, const std::string& place, const std::string& text);

    bool seen(const std::string& id);
    void mark(const std::string& id);
    // Writes the file when something was marked since the last write; the
    // story player calls it at the end of every scene.
    void flush();
    // Forgets what is in memory, so the next question reads the file again
    // (tests, and a new user folder).
    void reset();
    std::size_t size() const { return ids_.size(); }

private:
    void load();

    std::set<std::string> ids_;
    bool loaded_ = false;
    bool dirty_ = false;
};

}  // namespace qm
