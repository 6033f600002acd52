#pragma once
namespace qm {

// Adds the script command `type NODEPATH TEXT`: clicks the text field at
// NODEPATH as a player would and types TEXT into it.
void register_widget_script_commands();

}  // namespace qm
