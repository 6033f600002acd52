#pragma once
// The office on a fresh user folder with the game-wide services: a slot in
// use whose week goals are set up by the test, the office screen opened on
// it, and helpers to let game time pass.
#include <functional>

#include "app/OfficeScreens.h"
#include "app/WidgetScreens.h"
#include "characters/CharacterScenes.h"
#include "game/Encounters.h"
#include "game/Game.h"
#include "globals/ServicesFixture.h"
#include "platform/controls/Control.h"
#include "platform/scene/SceneRegistry.h"
#include "scripts/Goals.h"

namespace qm::testing {

class OfficeTest : public ServicesTest {
protected:
    static constexpr double FRAME = 1.0 / 60;

    void SetUp() override {
        ServicesTest::SetUp();
        register_office_screens();
        register_widget_screens();
        register_character_scenes();
        // The screens the office hands over to are plain stand-ins here; a
        // test only looks at which one was asked for.
        SceneRegistry& registry = SceneRegistry::instance();
        for (const char* id : {"game/SceneManager", "game/ContentEnd", "game/Menu"})
            if (!registry.has_screen(id)) registry.add(id, [id] { return std::make_unique<Control>(id); });
        start_run();
        save().save_name = "save1";
        save().new_save("save1");
    }

    // A run of the game: the services and screens resolved by scene id.
    void start_run() {
        start();
        tree().set_scene_resolver(
            [](const std::string& id, std::string* error) { return SceneRegistry::instance().instantiate(id, error); });
    }
    // The next start of the game on the same user folder.
    void restart_run() {
        tree_.reset();
        start_run();
    }

    // The goals of the slot in use; the office shares this very table.
    Value goals() { return save().data.get("progress").get("goals"); }

    // A slot past the week intro and the welcome, or as given.
    void prepare_goals(bool intro = true, bool intro2 = true) {
        Value table = Goals::values();
        table.get(1).set("intro", intro);
        table.get(1).set("intro2", intro2);
        save().data.get("progress").set("goals", table);
    }

    Game* open_office() {
        EXPECT_TRUE(tree().change_scene(Game::SCENE_ID));
        tree().flush();
        return dynamic_cast<Game*>(tree().current_scene());
    }

    void run(double seconds) {
        for (double t = 0; t < seconds; t += FRAME) tree().step(FRAME);
    }

    // Steps frames until the condition holds; false after `limit` seconds.
    bool run_until(const std::function<bool()>& condition, double limit = 30) {
        for (double t = 0; t < limit; t += FRAME) {
            if (condition()) return true;
            tree().step(FRAME);
        }
        return condition();
    }

    // The office with `client` at the desk, the clients before it in the
    // default order already served, its intro scene playing.
    Game* office_with_client(const std::string& client = "customer1") {
        prepare_goals();
        Value week = goals().get(1);
        Value arrivals = week.get("arrivals");
        while (!arrivals.empty() && arrivals.at(0) != Value(client)) {
            week.get("targets").get(arrivals.at(0)).set("received", 1000);
            arrivals.erase_at(0);
        }
        Game* game = open_office();
        if (!game) return nullptr;
        run_until([game] { return game->current_character.is_string(); });
        return game;
    }

    // The end of the scene now playing, as the story player reports it.
    static void route(Game* game, const std::string& outcome) { game->_on_StoryPlayer_story_done(outcome); }
};

}  // namespace qm::testing
