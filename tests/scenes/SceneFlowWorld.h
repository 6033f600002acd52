#pragma once
// A small world for the scene-flow tests: the game's services on a fresh
// user folder, the scene screens and pictures registered, and stand-ins for
// the screens the scene manager leaves for (game/Game, ui/CompletionIndex,
// ui/gallery), so every change of screen is recorded. Time moves only when
// a test steps it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ProgressScreens.h"
#include "app/SceneScreens.h"
#include "app/Services.h"
#include "diagnostics/Debug.h"
#include "engine/StoryManager.h"
#include "engine/StoryPlayer.h"
#include "services/Globals.h"
#include "game/SceneManager.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/UserDir.h"
#include "platform/files/Value.h"
#include "platform/scene/SceneRegistry.h"
#include "platform/scene/SceneTree.h"
#include "services/Save.h"
#include "support/TempDir.h"

namespace qm {
inline void PrintTo(const Value& value, std::ostream* out) { *out << value.to_text(); }
}  // namespace qm

namespace qm::testing {

class SceneFlowTest : public ::testing::Test {
protected:
    static constexpr double FRAME = 1.0 / 60;

    void SetUp() override {
        user_dir_ = std::make_unique<ScopedUserDir>();
        ASSERT_TRUE(user_dir_->ok());
        register_progress_screens();
        install_progress_children();
        register_scene_screens();
        tree_ = std::make_unique<SceneTree>();
        tree_->set_scene_resolver([this](const std::string& id, std::string* error) -> std::unique_ptr<Node> {
            for (const char* stand_in : {"game/Game", "ui/CompletionIndex", "ui/gallery", "game/Menu"})
                if (id == stand_in) return std::make_unique<Node>(id.substr(id.find('/') + 1));
            return SceneRegistry::instance().instantiate(id, error);
        });
        tree_->scene_changed.connect([this](const std::string& id) { screens.push_back(id); });
        create_services(*tree_);
        tree_->root()->add_child(std::make_unique<Debug>());
        tree_->step(0);
    }
    void TearDown() override {
        tree_.reset();
        user_dir_.reset();
    }

    SceneTree& tree() { return *tree_; }
    Globals& globals() { return *Globals::get(); }
    Save& save() { return *Save::get(); }

    // A slot in use whose week 1 has the flags of a fresh week.
    void start_slot() {
        save().save_name = "save1";
        save().new_save("save1");
        Value week = Value::dict({{"intro", false}, {"intro2", false}, {"end", false}, {"budget", 50000},
                                  {"arrivals", Value::array()}, {"targets", Value::dict()}});
        save().data.get("progress").set("goals", Value::dict({{1, week}}));
    }
    Value week_flag(const char* flag) { return save().data.get("progress").get("goals").get(1).get(flag); }
    Value stored_week_flag(const char* flag) {
        Value slot = AtomicFile::load_value(UserDir::file("save1.dat"));
        return slot.get("progress").get("goals").get(1).get(flag);
    }

    // Opens the stand-alone screen as the office would, at once.
    SceneManager& open_scene_manager() {
        EXPECT_TRUE(tree().change_scene(SceneManager::SCENE_ID));
        tree().step(0);
        auto* sm = dynamic_cast<SceneManager*>(tree().current_scene());
        EXPECT_NE(sm, nullptr);
        screens.clear();
        return *sm;
    }

    void run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += FRAME) tree().step(FRAME);
    }
    // Long enough for any fade of the scene manager and the global fade.
    void settle() { run(1.5); }

    // The scene the story manager of a scene manager is playing.
    static std::string playing(SceneManager& sm) {
        StoryManager* manager = sm.STORYPLAYER->STORYMANAGER;
        return manager->scene_running() ? manager->curr_key : std::string();
    }
    // Ends the running scene with `outcome`, as its last line or choice would.
    static void finish_scene(SceneManager& sm, const std::string& outcome) { sm.STORYPLAYER->story_done.emit(outcome); }

    std::vector<std::string> screens;

private:
    std::unique_ptr<ScopedUserDir> user_dir_;
    std::unique_ptr<SceneTree> tree_;
};

}  // namespace qm::testing
