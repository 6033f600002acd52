/*
 * Runs the base exit first, then stops the music if the sound service exists.
 */
#include "scenes/Scene5.h"

#include "services/Sound.h"

namespace qm {

void Scene5::_exit_tree() {
    scene_script::_exit_tree();
    if (Sound* sound = Sound::get()) sound->stop_bgm(1);
}

}  // namespace qm
