#pragma once
// The street shadows, their walker and the capture backdrop as scenes.
namespace qm {
void register_ambience_scenes();
}
