/*
 * Holds the ids in a set that is read through Save on the first question or mark and written back
 * whole by flush().
 */
#include "engine/SeenLines.h"

#include <cstdio>

#include "platform/files/Value.h"
#include "services/Save.h"

namespace qm {

SeenLines& SeenLines::instance() {
    static SeenLines lines;
    return lines;
}

std::string SeenLines::line_id(const std::string& entry_key, const std::string& place, const std::string& text) {
    // FNV-1a: small, stable across builds and platforms.
    std::uint32_t hash = 2166136261u;
    // Unsigned bytes give the same hash whether or not plain char is signed.
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 16777619u;
    }
    // Eight hex digits and the closing zero.
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", hash);
    return entry_key + "#" + place + "#" + hex;
}

void SeenLines::load() {
    if (loaded_) return;
    // Set before the read, so a failed one is not repeated until reset().
    loaded_ = true;
    Save* save = Save::get();
    if (!save) return;
    Value stored = save->__load_database(FILE_NAME);
    if (!stored.is_array()) return;
    for (std::size_t i = 0; i < stored.size(); ++i)
        if (const Value& id = stored.at(i); id.is_string()) ids_.insert(id.as_string());
}

bool SeenLines::seen(const std::string& id) {
    load();
    return ids_.count(id) != 0;
}

void SeenLines::mark(const std::string& id) {
    load();
    // Marking a known id leaves the set clean and causes no write.
    if (ids_.insert(id).second) dirty_ = true;
}

void SeenLines::flush() {
    if (!dirty_) return;
    Save* save = Save::get();
    if (!save) return;
    Value all = Value::array();
    for (const std::string& id : ids_) all.push_back(id);
    // A failed write stays dirty, so the next flush() tries again.
    if (save->__save_database(FILE_NAME, all)) dirty_ = false;
}

void SeenLines::reset() {
    ids_.clear();
    loaded_ = false;
    dirty_ = false;
}

}  // namespace qm
