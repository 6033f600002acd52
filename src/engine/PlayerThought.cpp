/*
 * Both functions scan once from left to right: inner_text needs only a depth, while unbalanced_at
 * stacks offsets because it must report a position.
 */
#include "engine/PlayerThought.h"

#include <vector>

namespace qm::player_thought {

std::optional<std::string> inner_text(std::string_view text) {
    if (text.size() < 2 || text.front() != '(' || text.back() != ')') return std::nullopt;
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '(') {
            ++depth;
        } else if (text[i] == ')') {
            // "(a)(b)" is back at depth 0 at index 2 of 6 and is refused; "(a(b))" gets there only
            // at its last index.
            --depth;
            // The opening parenthesis closes before the end: two asides, or
            // an aside followed by speech.
            if (depth == 0 && i + 1 != text.size()) return std::nullopt;
            if (depth < 0) return std::nullopt;
        }
    }
    if (depth != 0) return std::nullopt;
    // "()" gives an empty string, which still counts as a thought.
    return std::string(text.substr(1, text.size() - 2));
}

std::optional<std::size_t> unbalanced_at(std::string_view text) {
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '(') {
            open.push_back(i);
        } else if (text[i] == ')') {
            if (open.empty()) return i;
            open.pop_back();
        }
    }
    // The bottom of the stack is the earliest one: "((a)" gives 0.
    if (!open.empty()) return open.front();
    return std::nullopt;
}

}  // namespace qm::player_thought
