#pragma once
// The office on a fresh user folder with the game-wide services: a slot in
// use whose week goals are set up by the test, the office screen opened on
// it, and helpers to let game time pass.
#include <functional>

#include "app/OfficeScreens.h"
#include "game/Encounters.h"
#include "game/Game.h"
#include "globals/ServicesFixture.h"
#include "scripts/Goals.h"

namespace qm::testing {

class OfficeTest : public ServicesTest {
protected:
    static constexpr double FRAME = 1.0 / 60;

    void SetUp() override {
        ServicesTest::SetUp();
        register_office_screens();
        start();
        save().save_name = "save1";
        save().new_save("save1");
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

    // The office with a client at the desk, past the first stage's start.
    Game* office_with_first_client() {
        prepare_goals();
        Game* game = open_office();
        if (!game) return nullptr;
        run_until([game] { return game->current_character.is_string(); });
        return game;
    }
};

}  // namespace qm::testing
