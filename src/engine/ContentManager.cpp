#include "engine/ContentManager.h"

#include <algorithm>

#include "engine/ContentParser.h"

namespace qm {

ContentManager::ContentManager() : Node("ContentManager") { PARSER = add<ContentParser>(); }

void ContentManager::init_content(std::vector<std::string> lines) {
    act_content_arr = std::move(lines);
    clear();
    play_content();
}

void ContentManager::clear() {
    shown_a_line = false;
    d_content_arr.clear();
    idx = 0;
    active = true;
    emit_done = false;
}

std::string ContentManager::play_content() {
    // Cue lines are announced and passed over here, in a loop: a run of them
    // must never nest a call per line.
    auto alive = lifetime_token();
    while (idx >= 0 && idx <= last_index()) {
        // Copied, because a listener of the cue may replace act_content_arr while the line is
        // still in use.
        std::string line = act_content_arr[static_cast<std::size_t>(idx)];
        if (!ContentParser::is_cue(line)) {
            shown_a_line = true;
            PARSER->play_content(line);
            return line;
        }
        PARSER->announce_cue(line);
        if (alive.expired()) return {};
        if (idx >= last_index()) {
            // A cue as the last line ends the lines, as a press there would.
            if (active && is_content_done()) {
                // Cleared before the report, so that a listener that starts a new scene from
                // content_done keeps its active flag.
                active = false;
                report_content_done();
            }
            return line;
        }
        ++idx;
        const std::string& next = act_content_arr[static_cast<std::size_t>(idx)];
        if (std::find(d_content_arr.begin(), d_content_arr.end(), next) == d_content_arr.end())
            d_content_arr.push_back(next);
    }
    return {};
}

void ContentManager::next_dialogue() {
    if (!active) return;
    // While a line types, NEXT only completes it; idx moves on the following press.
    if (PARSER->playing) {
        PARSER->force_content();
        return;
    }
    if (idx < last_index()) {
        ++idx;
        std::string line = play_content();
        if (std::find(d_content_arr.begin(), d_content_arr.end(), line) == d_content_arr.end())
            d_content_arr.push_back(line);
        return;
    }
    if (is_content_done()) {
        active = false;
        report_content_done();
    }
}

void ContentManager::prev_dialogue() {
    if (!active || idx == 0) return;
    if (PARSER->playing) {
        PARSER->force_content();
        return;
    }
    --idx;
    play_content();
}

void ContentManager::report_content_done() {
    if (emit_done || PARSER->single) return;
    emit_done = true;
    content_done.emit();
}

// The opening line is not recorded in d_content_arr, so three lines need two entries. With no
// lines, needed is -1 and the scene counts as done.
bool ContentManager::is_content_done() const {
    int needed = last_index();
    return static_cast<int>(d_content_arr.size()) >= needed || idx >= needed;
}

}  // namespace qm
