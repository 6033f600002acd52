#pragma once
// The story lint: what a writer cannot see by eye in a story file but a
// machine can. quillmoor --check-story runs it on every table that parses,
// after the outcome references, and reports each finding at the file line
// of the story line it concerns, like the parser does:
//   - a line that takes more than three lines of its dialogue box at the
//     default text size (measured with the box's real font and width: the
//     client's box across the desk, Sofia's at the bottom, the wide box of
//     the full-screen scenes; a thought in the oblique face);
//   - a line of Sofia's that mixes a thought in parentheses with speech;
//   - a parenthesis that opens or closes nothing;
//   - a placeholder where the office does not fill it in: outside a client's
//     office scenes, %%DEBT_AMOUNT%% before the amount is lent and
//     %%GIVEN_INTEREST%% before the rate is set.
// The findings are problems of the table: the shipped story has none.
#include <string>
#include <vector>

#include "story/NamePlates.h"
#include "story/StoryError.h"
#include "story/StoryTable.h"

namespace qm {

class StoryLint {
public:
    // Lines of a dialogue box a story line may take at the default size.
    static constexpr int MAX_BOX_LINES = 3;

    // Every finding of the table, in table order.
    static std::vector<StoryError> check(const StoryTable& table);

    // A speaker tag that would show on its plate as written: neither one of
    // the game's own names (PLAYER, GRANDMOTHER), a client's tag (CLIENT or
    // the client's full name), VOID, nor a tag with a plate in `plates`.
    // Reported once per tag, at its first line.
    static std::vector<StoryError> check_speaker_names(const StoryTable& table, const NamePlates& plates);

    // A thought of Sofia's told as narration: a line without a speaker that
    // stands wholly in parentheses. It would show upright and unnamed; her
    // thoughts carry her tag.
    static std::vector<StoryError> check_untagged_thoughts(const StoryTable& table);

    // The lines `text` takes in a dialogue box `width` pixels wide at the
    // default text size, in the oblique face when it is a thought. 0 when the
    // dialogue font cannot be opened.
    static int lines_in_box(const std::string& text, double width, bool thought);
};

}  // namespace qm
