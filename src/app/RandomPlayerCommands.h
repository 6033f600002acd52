#pragma once
// The seeded random player, as two script commands:
//   random-play SEED [SECONDS]   plays on from the current screen, one random
//                                visible action every few frames (a click on
//                                any visible, enabled button of the screen —
//                                questions, numpad keys, confirms, story
//                                choices, Skip, objects, the calendar — a
//                                slider moved to a random value, or a press
//                                of next), until the content-end screen is
//                                reached; after every action it checks the
//                                week's rules. Fails as "stalled" when the
//                                screen is not reached in SECONDS of game
//                                time (default 560).
//   expect-random-play           fails when a rule was broken on the way,
//                                saying which and when.
// The rules: the week's budget never goes below 0; each client's `received`
// is set at most once; the slot, saved as the game saves it, reloads equal
// to the save data in memory. tools/randomplay runs many seeds and counts
// the runs that finished, crashed or stalled.
namespace qm {

void register_random_player_commands();

}  // namespace qm
