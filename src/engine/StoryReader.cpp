#include "engine/StoryReader.h"

#include "platform/files/OS.h"

namespace qm {

StoryReader::StoryReader() : Node("StoryReader") {}

void StoryReader::_enter_tree() {
    // Touching the game's generator seeds it from the clock on first use;
    // tests that seed it beforehand keep their seed.
    OS::rng();
}

bool StoryReader::has_scene(const std::string& arc, const std::string& scene_key) const {
    return story && arc == ARC && story->has_scene(scene_key);
}

bool StoryReader::init_read(const std::string& arc, const std::string& scene_key) {
    std::string variant = "v1";
    std::vector<const StoryEntry*> candidates;
    if (story && arc == ARC) candidates = story->variants_of(scene_key);
    if (!candidates.empty()) {
        std::uint64_t r = OS::rng()();
        variant = StoryTable::variant_of(candidates[r % candidates.size()]->key);
    }
    init_class = arc;
    init_key = scene_key + "||" + variant;
    return !candidates.empty();
}

const StoryEntry* StoryReader::current_entry() const {
    if (!story || !init_key || init_class != ARC) return nullptr;
    return story->find(*init_key);
}

const std::vector<std::string>& StoryReader::get_story_content() const {
    static const std::vector<std::string> none;
    const StoryEntry* entry = current_entry();
    return entry ? entry->content : none;
}

std::optional<ChoiceDescription> StoryReader::get_choice_content(int n) const {
    const StoryEntry* entry = current_entry();
    if (!entry || n < 1 || static_cast<std::size_t>(n) > entry->choices.size()) return std::nullopt;
    const ChoiceRecord& record = entry->choices[static_cast<std::size_t>(n - 1)];
    ChoiceDescription d;
    d.title = "choice" + std::to_string(n);
    d.text = record.choice;
    // Story lines never hold a line break, so joining keeps every response
    // line apart; the story manager types them one after another.
    for (std::size_t i = 0; i < record.response.size(); ++i) {
        if (i > 0) d.resp += '\n';
        d.resp += record.response[i];
    }
    d.outcome = record.outcome;
    return d;
}

std::vector<ChoiceDescription> StoryReader::get_choices() const {
    std::vector<ChoiceDescription> offered;
    for (int n = 1; n <= choices_size; ++n) {
        auto d = get_choice_content(n);
        if (d && !d->text.empty()) offered.push_back(std::move(*d));
    }
    return offered;
}

std::optional<std::string> StoryReader::get_outcome() const {
    const StoryEntry* entry = current_entry();
    if (!entry) return std::nullopt;
    // A choice with a caption wins over the outcome.
    if (!get_choices().empty()) return std::nullopt;
    return entry->outcome;
}

}  // namespace qm
