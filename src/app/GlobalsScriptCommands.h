#pragma once
// Script commands that hand values over through Globals, as one screen hands
// them to the next, so a screen can be started in the state another would
// leave it in:
//   set-global NAME VALUE             a key, number, true/false or null
//   set-global NAME list ITEM...      an array of keys (none: an empty one)
//   set-global NAME dict KEY=VALUE... a dictionary ("index=2 max=8 need=2")
// NAME is one of temp_scene, temp_comp_index, temp_post_end_scenes,
// current_scene, gallery_mode, week, active_monster.
#include <string>
#include <vector>

#include "platform/files/Value.h"

namespace qm {

void register_globals_script_commands();

// The value of the arguments after NAME, or false with *error saying why.
bool parse_global_value(const std::vector<std::string>& args, Value* out, std::string* error);

}  // namespace qm
