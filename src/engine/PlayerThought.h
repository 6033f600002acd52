#pragma once
// Sofia's unspoken thoughts. In the story files a line of hers (tag PLAYER)
// that stands wholly in one pair of parentheses is a thought, not speech:
// the dialogue box shows it in the oblique face, without the parentheses,
// under her name plate, while the stored line keeps them. The typewriter and
// the story lint both ask this header, so the two always agree on what
// counts as a thought.
#include <optional>
#include <string>
#include <string_view>

namespace qm::player_thought {

// The speaker tag whose parenthesised lines are thoughts.
inline constexpr std::string_view SPEAKER = "PLAYER";

// The text inside the parentheses when `text` stands wholly in one pair of
// them ("(Rain again.)" gives "Rain again."), or nothing: "(Rain.) Hello."
// and "(Rain.) (Again.)" are not one thought, and neither is unbalanced text.
std::optional<std::string> inner_text(std::string_view text);

// Where the parentheses of `text` first stop balancing: the offset of a ")"
// that closes nothing, or of the first "(" left open at the end; nothing when
// every pair closes.
std::optional<std::size_t> unbalanced_at(std::string_view text);

}  // namespace qm::player_thought
