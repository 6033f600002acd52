#pragma once
// Creates the game-wide services that live beside the current screen for the
// whole run: Save, then Globals (which reads its settings through Save), then
// Sound, then Links (the outbound links, built once), each a child of the
// tree's root named after itself. Call it once,
// before the first screen, with the user folder already chosen.
namespace qm {

class SceneTree;

void create_services(SceneTree& tree);

}  // namespace qm
