#pragma once
// The street shadows' walker and the capture backdrop as scenes (a screen
// builds its spawner with Shadows::make).
namespace qm {
void register_ambience_scenes();
}
