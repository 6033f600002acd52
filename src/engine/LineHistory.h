#pragma once
// What the player has read in this run: the lines the dialogue boxes showed
// (speaker as the name plate showed it, text without markup) and the choices
// taken, oldest first, at most MAX_LINES. Every story player of every screen
// adds to the one history, so the panel shows the run, not the screen.
#include <cstdint>
#include <deque>
#include <string>

namespace qm {

struct HistoryLine {
    std::string speaker;  // empty for narration
    std::string text;
    bool choice = false;  // a choice the player took
};

class LineHistory {
public:
    static constexpr std::size_t MAX_LINES = 200;

    static LineHistory& instance();

    void add_line(std::string speaker, std::string text);
    void add_choice(std::string text);
    void clear();
    const std::deque<HistoryLine>& lines() const { return lines_; }
    // Changes whenever a line is added, so a panel can tell it is stale.
    std::uint64_t version() const { return version_; }

    // A line as the player read it: markup tags such as [center] and
    // [color=#00d502] removed, the text itself kept.
    static std::string plain_text(const std::string& marked_up);

private:
    void push(HistoryLine line);

    std::deque<HistoryLine> lines_;
    std::uint64_t version_ = 0;
};

}  // namespace qm
