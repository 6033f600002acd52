#pragma once
// One week's story table: every scene the game can play that week, in the
// order the writer put them in the story file. The order matters (it is the
// order of the office's question buttons and of the story runner's queue), so
// entries live in a vector; a hash index finds an entry by its key and the
// variants of a scene by the scene key. A table is built once, by the story
// file parser, and only read afterwards; load_week() hands out one shared
// table per week.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace qm {

// One button offered after a scene's last line.
struct ChoiceRecord {
    std::string choice;                 // the caption; an empty one is never offered
    std::vector<std::string> response;  // typed after the click; usually empty
    std::string outcome;
};

// One scene (or one variant of a scene): its lines and how it ends.
struct StoryEntry {
    std::string key;                   // scene key, "||", variant
    std::vector<std::string> content;  // at least one line
    std::optional<std::string> outcome;
    std::vector<ChoiceRecord> choices;  // choices[0] is "choice1"
    int source_line = 0;               // the line of its "===" in the story file
    // The file line of each content line, when the entry was read from a
    // story file (empty otherwise), so checks can point at the very line.
    std::vector<int> content_lines;
};

class StoryTable {
public:
    using FullNames = std::vector<std::pair<std::string, std::string>>;

    // Entry keys must be unique (the parser guarantees it); for a repeated
    // key find() returns the first entry.
    StoryTable(std::string file_name, int week, std::vector<StoryEntry> entries, FullNames full_names);

    // --- looking things up ---
    const StoryEntry* find(std::string_view entry_key) const;
    // The entries whose scene key is exactly `scene_key`, in table order.
    std::vector<const StoryEntry*> variants_of(std::string_view scene_key) const;
    bool has_scene(std::string_view scene_key) const;
    const std::vector<StoryEntry>& entries() const { return entries_; }
    // The "@name" lines in file order: tag -> full name.
    const FullNames& full_names() const { return full_names_; }
    // The full name given to `tag`, or nullptr.
    const std::string* full_name_of(std::string_view tag) const;

    // --- where the table came from ---
    int week() const { return week_; }
    const std::string& file_name() const { return file_name_; }
    // The number of scene lines over all entries (responses not counted).
    std::size_t line_count() const;

    // --- entry keys ---
    // The part before the first "||" (the whole key if it has none).
    static std::string scene_key_of(std::string_view entry_key);
    // The part after the first "||" ("" if it has none).
    static std::string variant_of(std::string_view entry_key);

    // The table of `week`, read from story_dir/Story<week>.txt on first use
    // and shared afterwards: the same directory and week give the same table.
    // On failure returns nullptr and, if `error` is given, sets it to the
    // parser's "file:line: message".
    static std::shared_ptr<const StoryTable> load_week(const std::filesystem::path& story_dir, int week,
                                                       std::string* error);

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using Index = std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>>;
    using SceneIndex = std::unordered_map<std::string, std::vector<std::size_t>, KeyHash, std::equal_to<>>;

    std::string file_name_;
    int week_ = 0;
    std::vector<StoryEntry> entries_;
    FullNames full_names_;
    Index by_key_;
    SceneIndex by_scene_;
};

}  // namespace qm
