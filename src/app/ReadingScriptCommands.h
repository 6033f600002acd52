#pragma once
// Script commands for the reader's conveniences and the game controller:
// `pad BUTTON` presses and releases a controller button ("a", "b", "x",
// "y", "start", "back", "lb", "rb", "up", "down", "left", "right"), and
// `forget-seen-lines` empties what this run remembers of the lines seen.
namespace qm {

void register_reading_script_commands();

}  // namespace qm
