#pragma once
// The office as the benchmarks open it: the services of a run on a fresh
// slot (save1) whose night has had its intro and welcome, so the office
// starts straight into the shift.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/GameSetup.h"
#include "app/Services.h"
#include "game/Game.h"
#include "platform/files/OS.h"
#include "platform/files/UserDir.h"
#include "platform/scene/SceneRegistry.h"
#include "platform/scene/SceneTree.h"
#include "scripts/Goals.h"
#include "services/Save.h"

namespace qm::bench {

// A benchmark's run of the game: a user folder of its own in the temporary
// folder (`name` and the process id), the one generator seeded and the
// screens registered; `headless` tells the system calls no window is coming.
// Returns the folder, which the benchmark removes when it is done.
inline std::filesystem::path prepare_run(const std::string& name, bool headless) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / (name + "_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    UserDir::set_override(dir);
    if (headless) OS::set_headless(true);
    OS::fix_seed(7);
    register_game();
    return dir;
}

// The office screen, or null when it did not open.
inline Game* open_office(SceneTree& tree) {
    tree.set_scene_resolver([](const std::string& id, std::string* e) { return SceneRegistry::instance().instantiate(id, e); });
    create_services(tree);
    Save* save = Save::get();
    save->start_slot("save1");
    Value goals = Goals::values();
    goals.get(1).set("intro", true);
    goals.get(1).set("intro2", true);
    save->data.get("progress").set("goals", goals);
    tree.change_scene(Game::SCENE_ID);
    tree.flush();
    return dynamic_cast<Game*>(tree.current_scene());
}

}  // namespace qm::bench
