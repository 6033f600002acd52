/*
 * Puts a story player into its own scene tree and turns the signals it sends into plain vectors
 * that a test can compare. A table comes from the shared fixture file or from inline text and is
 * handed to the player; a scene starts when the test calls new_scene. From there the test
 * alternates time, through type_out, with presses, through next and prev, and reads the outcome
 * from the recorders or from the boxes themselves.
 */
#pragma once
// Helpers for the dialogue engine's tests: the fixture story table, a scene
// tree holding one story player with recorders on its signals, and a user
// folder for the runs that need the game-wide services.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Services.h"
#include "engine/Choice.h"
#include "engine/ContentManager.h"
#include "engine/ContentParser.h"
#include "engine/DialogueBox.h"
#include "engine/NAME_changer.h"
#include "story/StoryFileParser.h"
#include "engine/StoryHUD.h"
#include "engine/StoryManager.h"
#include "engine/StoryPlayer.h"
#include "engine/StoryReader.h"
#include "story/StoryTable.h"
#include "platform/controls/BoxContainer.h"
#include "platform/scene/SceneTree.h"
#include "platform/files/UserDir.h"
#include "support/TempDir.h"

namespace qm::testing {

inline std::filesystem::path fixture_dir() { return std::filesystem::path(QM_SOURCE_DIR) / "tests/engine/fixtures"; }

// Parses the fixture on the first call and hands the same read-only table to later callers. A
// failed parse is kept too: the first caller's test reports it, and later callers just get null.
inline std::shared_ptr<const StoryTable> fixture_table() {
    static std::shared_ptr<const StoryTable> table = [] {
        auto parsed = StoryFileParser::load_file(fixture_dir() / "Story1.txt", 1);
        EXPECT_TRUE(parsed.ok()) << parsed.error.to_string();
        return parsed.ok() ? std::make_shared<const StoryTable>(std::move(*parsed.table)) : nullptr;
    }();
    return table;
}

// Parses afresh on each call. Bad text fails the running test but does not stop it, since
// EXPECT_TRUE goes on to the null return.
inline std::shared_ptr<const StoryTable> table_from(const std::string& text) {
    auto parsed = StoryFileParser::parse(text, "inline.txt", 1);
    EXPECT_TRUE(parsed.ok()) << parsed.error.to_string();
    return parsed.ok() ? std::make_shared<const StoryTable>(std::move(*parsed.table)) : nullptr;
}


// One story player in a scene tree, with everything it reports written down.
struct SceneEnd {
    std::string outcome;
    std::optional<std::string> prev_key;
    std::string source;
    bool operator==(const SceneEnd&) const = default;
};

class PlayerWorld {
public:
    // The player connects to its manager before these recorders do, so story_done lands in events
    // ahead of the scene_ended that caused it. The lambdas hold this, so a world must stay at the
    // address where it was built.
    explicit PlayerWorld(bool story_mode = false, std::shared_ptr<const StoryTable> table = fixture_table()) {
        player = tree.root()->add<StoryPlayer>();
        manager = player->STORYMANAGER;
        manager->story_mode = story_mode;
        content = manager->CONTENT;
        parser = manager->PARSER;
        hud = manager->HUD;
        player->use_story(std::move(table));
        player->story_start.connect([this](const std::string& k) { events.push_back("story_start " + k); });
        player->story_done.connect([this](const std::string& o) {
            done.push_back(o);
            events.push_back("story_done " + o);
        });
        manager->scene_ended.connect(
            [this](const std::string& o, const std::optional<std::string>& prev, const std::string& source) {
                ended.push_back({o, prev, source});
                events.push_back("scene_ended " + o);
            });
        manager->choices_shown.connect([this] { events.push_back("choices_shown"); });
        manager->choice_clicked.connect([this](Choice* c) { events.push_back("choice_clicked " + c->name()); });
        content->content_done.connect([this] { ++content_done_count; });
    }

    // Lets the typewriter finish the line it types.
    void type_out() { tree.step(60.0); }
    // Calls the handler directly, so a hidden or disabled button does not stop the press.
    void next() { manager->_on_NEXT_pressed(); }
    void prev() { manager->_on_PREV_pressed(); }
    // Plays every line to its end with NEXT, as a patient player would.
    void play_through(int max_presses = 50) {
        // Ends are counted from here, not from zero, so a second scene in the same world can be
        // played too.
        std::size_t ends = ended.size();
        for (int i = 0; i < max_presses && ended.size() == ends && !hud->choices_visible(); ++i) {
            type_out();
            next();
        }
    }
    std::string shown() const { return parser->cnode() ? parser->cnode()->text() : std::string("<no label>"); }
    // Buttons are numbered from 1. The cast gives null when the node is not a Choice.
    Choice* choice(int n) const { return dynamic_cast<Choice*>(hud->CHOICES->get_node("choice" + std::to_string(n))); }

    SceneTree tree;
    StoryPlayer* player = nullptr;
    StoryManager* manager = nullptr;
    ContentManager* content = nullptr;
    ContentParser* parser = nullptr;
    StoryHUD* hud = nullptr;

    std::vector<std::string> events;
    std::vector<std::string> done;
    std::vector<SceneEnd> ended;
    int content_done_count = 0;
};

}  // namespace qm::testing
