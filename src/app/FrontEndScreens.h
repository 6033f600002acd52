#pragma once
// Registers the front end: the boot screen, the disclaimer, the main menu
// and the slot entry scene, and the script command
//   expect-link URL    the last link handed to the browser was URL
namespace qm {

void register_front_end_screens();

}  // namespace qm
