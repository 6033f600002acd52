#include "engine/LineHistory.h"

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
    if (plain.empty()) return;
    push({std::move(speaker), std::move(plain), false});
}

void LineHistory::add_choice(std::string text) { push({"", plain_text(text), true}); }

void LineHistory::clear() {
    lines_.clear();
    ++version_;
}

std::string LineHistory::plain_text(const std::string& marked_up) {
    // Tags are a word in brackets, optionally with "=value" ([color=#fff]) or
    // a leading slash; a bracket that starts anything else is text.
    std::string out;
    out.reserve(marked_up.size());
    for (std::size_t i = 0; i < marked_up.size(); ++i) {
        char c = marked_up[i];
        if (c == '[') {
            std::size_t close = marked_up.find(']', i);
            if (close != std::string::npos) {
                std::size_t start = i + 1;
                if (start < close && marked_up[start] == '/') ++start;
                bool tag = start < close;
                for (std::size_t k = start; k < close && tag; ++k) {
                    char t = marked_up[k];
                    if (t == '=') break;
                    tag = (t >= 'a' && t <= 'z') || (t >= 'A' && t <= 'Z') || t == '_';
                }
                if (tag) {
                    i = close;
                    continue;
                }
            }
        }
        out += c == '\n' ? ' ' : c;
    }
    std::size_t first = out.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

}  // namespace qm
