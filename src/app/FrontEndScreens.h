#pragma once
// Registers the front end: the boot screen, the disclaimer, the main menu
// and the slot entry scene.
namespace qm {

void register_front_end_screens();

}  // namespace qm
