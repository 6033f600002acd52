#pragma once
// The look-up half of scene playback. Given an arc and a scene key it picks
// one of the scene's variants at random and keeps that entry as the current
// one; it then tells the story manager which lines to play, which choices to
// offer and which outcome to report. It reads the story table handed to it by
// the story player and never changes it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "story/StoryTable.h"
#include "platform/scene/Node.h"

namespace qm {

// One offered choice, as the story manager puts it on a choice button.
struct ChoiceDescription {
    std::string title;    // "choice1" … "choice5", also the button's name
    std::string text;     // the caption
    std::string resp;     // the response lines joined by "\n"; "" for none
    std::string outcome;
    bool operator==(const ChoiceDescription&) const = default;
};

class StoryReader : public Node {
public:
    // The one arc of every story table.
    static constexpr const char* ARC = "sofia";

    StoryReader();

    // The loaded table; null until the story player sets it.
    std::shared_ptr<const StoryTable> story;
    // How many choice slots ("choice1" upwards) are examined.
    int choices_size = 5;
    // Arc and entry key of the current entry.
    std::optional<std::string> init_class;
    std::optional<std::string> init_key;

    // Makes a randomly picked variant of the scene current. False when the
    // table holds no entry for the key (or no table is loaded); the current
    // entry key then names no entry.
    bool init_read(const std::string& arc, const std::string& scene_key);
    // The current entry's lines; empty when it names no entry.
    const std::vector<std::string>& get_story_content() const;
    std::vector<ChoiceDescription> get_choices() const;
    std::optional<std::string> get_outcome() const;
    // The description of slot n (1 upwards), or nothing when the slot is absent.
    std::optional<ChoiceDescription> get_choice_content(int n) const;

    // The current entry, or null.
    const StoryEntry* current_entry() const;
    // Whether the loaded table has an entry for the scene key under the arc.
    bool has_scene(const std::string& arc, const std::string& scene_key) const;

protected:
    void _enter_tree() override;
};

}  // namespace qm
