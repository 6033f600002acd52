#pragma once
// Script commands that look at the pictures on screen:
//   expect-drawn X Y W H     the canvas rectangle holds a drawing: several
//                            colours, and not the missing-picture checker
//   expect-pictures-drawn    no picture on the screen is a missing one
namespace qm {
void register_art_script_commands();
}
