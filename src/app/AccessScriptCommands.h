#pragma once
// Script commands that play as a player who cannot see the screen: they
// press keys and listen to the recording voice (the backend headless runs
// speak through). `key KEY...` presses keys by name ("tab", "shift+tab",
// "return", "v", "1", "left"); `tab-to TEXT` presses Tab until the voice
// reads a control starting with TEXT; `expect-spoken TEXT` finds TEXT (with
// * for any run of characters) among what was said since the last
// expect-spoken; `advance-until-spoken TEXT [SECONDS]` presses next until it
// is said; `expect-silence` fails when anything was said since;
// `forget-spoken` drops what was said so far.
namespace qm {

void register_access_script_commands();

}  // namespace qm
