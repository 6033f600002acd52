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
    d_content_arr.clear();
    idx = 0;
    active = true;
    emit_done = false;
}

std::string ContentManager::play_content() {
    if (idx < 0 || idx > last_index()) return {};
    std::string line = act_content_arr[static_cast<std::size_t>(idx)];
    PARSER->play_content(line);
    return line;
}

void ContentManager::next_dialogue() {
    if (!active) return;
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

bool ContentManager::is_content_done() const {
    int needed = last_index();
    return static_cast<int>(d_content_arr.size()) >= needed || idx >= needed;
}

}  // namespace qm
