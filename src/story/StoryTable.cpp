/*
 * Keeps a week's entries in one vector and answers lookups through two indexes that hold positions
 * in it. The constructor fills both indexes and nothing here changes them later, so a pointer
 * returned by a lookup stays good as long as its table does. load_week puts a cache shared by the
 * whole process in front of the parser, keyed by folder and week.
 */
#include "story/StoryTable.h"

#include <map>
#include <mutex>
#include <system_error>

#include "story/StoryFileParser.h"

namespace qm {

namespace {

constexpr std::string_view SEPARATOR = "||";

}  // namespace

StoryTable::StoryTable(std::string file_name, int week, std::vector<StoryEntry> entries, FullNames full_names)
    : file_name_(std::move(file_name)),
      week_(week),
      entries_(std::move(entries)),
      full_names_(std::move(full_names)) {
    by_key_.reserve(entries_.size());
    // emplace leaves an existing key alone, so the first of two equal keys wins in by_key_, while
    // by_scene_ records both. Walking upwards keeps the positions of each scene in table order.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        by_key_.emplace(entries_[i].key, i);
        by_scene_[scene_key_of(entries_[i].key)].push_back(i);
    }
}

const StoryEntry* StoryTable::find(std::string_view entry_key) const {
    auto it = by_key_.find(entry_key);
    return it == by_key_.end() ? nullptr : &entries_[it->second];
}

std::vector<const StoryEntry*> StoryTable::variants_of(std::string_view scene_key) const {
    std::vector<const StoryEntry*> result;
    auto it = by_scene_.find(scene_key);
    if (it != by_scene_.end()) {
        for (std::size_t i : it->second) {
            result.push_back(&entries_[i]);
        }
    }
    return result;
}

bool StoryTable::has_scene(std::string_view scene_key) const {
    return by_scene_.find(scene_key) != by_scene_.end();
}

const std::string* StoryTable::full_name_of(std::string_view tag) const {
    for (const auto& [name_tag, full_name] : full_names_) {
        if (name_tag == tag) {
            return &full_name;
        }
    }
    return nullptr;
}

std::size_t StoryTable::line_count() const {
    std::size_t lines = 0;
    for (const StoryEntry& entry : entries_) {
        lines += entry.content.size();
    }
    return lines;
}

// With no separator, find gives npos and substr takes the whole key. The key "a||b||c" gives "a"
// here and "b||c" in variant_of, as both split at the first separator.
std::string StoryTable::scene_key_of(std::string_view entry_key) {
    return std::string(entry_key.substr(0, entry_key.find(SEPARATOR)));
}

std::string StoryTable::variant_of(std::string_view entry_key) {
    std::size_t at = entry_key.find(SEPARATOR);
    return at == std::string_view::npos ? std::string() : std::string(entry_key.substr(at + SEPARATOR.size()));
}

std::shared_ptr<const StoryTable> StoryTable::load_week(const std::filesystem::path& story_dir, int week,
                                                        std::string* error) {
    static std::mutex mutex;
    static std::map<std::pair<std::string, int>, std::shared_ptr<const StoryTable>> loaded;

    // Held during the parse too, so threads asking for the same week at once cannot both parse it
    // and end up with different tables.
    std::lock_guard lock(mutex);
    // "data/story", "./data/story/" and an absolute path to it are one folder.
    std::error_code ignored;
    std::filesystem::path folder = std::filesystem::weakly_canonical(story_dir, ignored);
    // weakly_canonical returns an empty path on error; the cleaned-up spelling of story_dir then
    // serves as the key.
    std::string folder_name = (folder.empty() ? story_dir.lexically_normal() : folder).generic_string();
    while (folder_name.size() > 1 && folder_name.ends_with('/')) {
        folder_name.pop_back();
    }
    auto cache_key = std::make_pair(std::move(folder_name), week);
    if (auto it = loaded.find(cache_key); it != loaded.end()) {
        return it->second;
    }
    StoryFileParser::ParseResult result =
        StoryFileParser::load_file(story_dir / ("Story" + std::to_string(week) + ".txt"), week);
    if (!result.ok()) {
        // A failed load is not remembered: the writer fixes the file and the
        // next load reads it again.
        if (error != nullptr) {
            *error = result.error.to_string();
        }
        return nullptr;
    }
    auto table = std::make_shared<const StoryTable>(std::move(*result.table));
    // The cache holds its own reference, so a loaded table outlives its callers, and later edits
    // to its file go unseen until the program restarts.
    loaded.emplace(std::move(cache_key), table);
    return table;
}

}  // namespace qm
