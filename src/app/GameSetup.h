#pragma once
// Puts the game on a running App: registers every screen, creates the
// long-lived services beside the current screen, wires input actions that
// belong to the whole program (full screen), and opens the first screen.
#include <string>

namespace qm {

class App;

// Registers every screen and script command; before the App starts, since
// a script is checked against the commands when it loads.
void register_game();
// The story tables are checked before anything opens: a malformed file stops
// the start with its file, line and what to fix.
bool story_tables_ok(std::string* error);
bool start_game(App& app, const std::string& start_scene, std::string* error);
void stop_game(App& app);
// The screen the game opens with when no --scene is given.
const char* default_start_scene();

}  // namespace qm
