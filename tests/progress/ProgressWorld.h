#pragma once
// A small world for the progress tests: a scene tree with the game's
// services (Save, Globals with its Notification and Achievements, Sound) and
// the developer overlay, living on a fresh user folder that is removed
// afterwards. Time moves only when a test steps it.
#include <stdlib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/ProgressScreens.h"
#include "app/Services.h"
#include "diagnostics/Debug.h"
#include "services/Achievements.h"
#include "services/Globals.h"
#include "services/Notification.h"
#include "platform/scene/SceneTree.h"
#include "platform/files/UserDir.h"
#include "support/TempDir.h"
#include "services/Save.h"

namespace qm::testing {

using TempUserDir = ScopedUserDir;

// One run of the game: services built on the given user folder.
class GameRun {
public:
    GameRun() {
        register_progress_screens();
        install_progress_children();
        tree = std::make_unique<SceneTree>();
        create_services(*tree);
        tree->root()->add_child(std::make_unique<Debug>());
        tree->step(0);
    }
    ~GameRun() { tree.reset(); }

    Globals& globals() const { return *Globals::get(); }
    Notification& popup() const { return *Globals::get()->NOTIFY; }
    Achievements& store() const { return *Globals::get()->ACHIEVEMENTS; }
    Debug& overlay() const { return *Debug::get(); }

    // Steps the tree in frames of 1/60 s.
    void run_for(double seconds) const {
        for (double t = 0; t < seconds; t += 1.0 / 60) tree->step(1.0 / 60);
    }

    std::unique_ptr<SceneTree> tree;
};

}  // namespace qm::testing
