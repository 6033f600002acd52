/*
 * Keeps one shared list of read lines and choices, stored without markup. push and clear both
 * raise version_, which HistoryPanel compares to decide whether to rebuild its text.
 */
#include "engine/LineHistory.h"

#include "platform/base/TextEscape.h"

namespace qm {

LineHistory& LineHistory::instance() {
    static LineHistory history;
    return history;
}

void LineHistory::push(HistoryLine line) {
    lines_.push_back(std::move(line));
    while (lines_.size() > MAX_LINES) lines_.pop_front();
    ++version_;
}

void LineHistory::add_line(std::string speaker, std::string text) {
    std::string plain = plain_text(text);
    // A line of markup alone leaves no entry and no new version.
    if (plain.empty()) return;
    push({std::move(speaker), std::move(plain), false});
}

void LineHistory::add_choice(std::string text) { push({"", plain_text(text), true}); }

void LineHistory::clear() {
    lines_.clear();
    ++version_;
}

std::string LineHistory::plain_text(const std::string& marked_up) { return strip_markup(marked_up); }

}  // namespace qm
