/*
 * Checks the achievements screen by opening it in a game run and reading back what it shows.
 * entries_of does the shared work: it hands the screen to the tree, lets the change take effect
 * and copies texts, tint and icon of the entries into Shown values. These are compared with the
 * achievements table, with and without recorded progress. Further tests cover the menu button and
 * the scene the entries are built from.
 */
#include <gtest/gtest.h>

#include "ProgressWorld.h"
#include "game/AchievementsGallery.h"
#include "platform/scene/AnimationPlayer.h"
#include "platform/controls/Button.h"
#include "platform/controls/GridContainer.h"
#include "platform/controls/Label.h"
#include "platform/draw/Sprite.h"
#include "platform/files/Resources.h"
#include "platform/scene/SceneRegistry.h"
#include "services/NotifUI.h"

namespace qm {
namespace {

using testing::GameRun;
using testing::TempUserDir;

struct Shown {
    std::string title, content;
    Color tint;
    std::string icon;
};

std::vector<Shown> entries_of(GameRun& run) {
    auto screen = std::make_unique<AchievementsGallery>();
    // Ownership moves to the tree with the next call. The plain pointer stays usable as long as
    // the tree keeps this screen.
    AchievementsGallery* raw = screen.get();
    run.tree->change_scene_to(std::move(screen), AchievementsGallery::SCENE_ID);
    // A screen change applies at the end of a frame, so a step of zero seconds brings the screen
    // in without advancing game time.
    run.tree->step(0);
    std::vector<Shown> out;
    for (const auto& child : raw->container()->children()) {
        auto* entry = dynamic_cast<NotifUI*>(child.get());
        // Children of other kinds are passed over, so the result holds just the entries, in the
        // container's order.
        if (!entry) continue;
        out.push_back({entry->get<Label>("VBox/Title")->text(), entry->get<Label>("VBox/Content")->text(),
                       entry->modulate(), entry->icon()->picture()});
    }
    return out;
}

const Color UNTINTED = Color::white();

TEST(AchievementsScreen, FirstRunListsTheFourInTableOrderAllTintedAndLocked) {
    TempUserDir dir;
    GameRun run;
    std::vector<Shown> shown = entries_of(run);
    ASSERT_EQ(shown.size(), 4u);
    const auto& table = Achievements::achievements_static();
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].title, table[i].title);
        // Nothing claims an ending that was not reached.
        EXPECT_EQ(shown[i].content, "Locked");
        EXPECT_EQ(shown[i].icon, AchievementsGallery::LOCK_ICON);
        EXPECT_EQ(shown[i].tint, AchievementsGallery::LOCKED_TINT);
    }
    // Pins the tint to a fixed colour; the loop above would agree with whatever the constant held.
    EXPECT_EQ(AchievementsGallery::LOCKED_TINT, Color(1, 0.1, 0.1));
}

TEST(AchievementsScreen, ReachedAchievementsAreUntintedWhateverTheirCount) {
    TempUserDir dir;
    GameRun run;
    run.globals().update_progress("youwin");
    run.globals().update_progress("neutral2");
    // The second call takes the count to 2, above the 1 in the table, and the entry must still
    // show as reached. The key after it is not in the table and must not add a fifth entry.
    run.globals().update_progress("neutral2");
    run.globals().update_progress("not_in_the_table");
    std::vector<Shown> shown = entries_of(run);
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].tint, UNTINTED);
    EXPECT_EQ(shown[1].tint, AchievementsGallery::LOCKED_TINT);
    EXPECT_EQ(shown[2].tint, AchievementsGallery::LOCKED_TINT);
    EXPECT_EQ(shown[3].tint, UNTINTED);
    EXPECT_EQ(shown[0].content, "You unlocked the good ending!");
    EXPECT_EQ(shown[3].content, "You unlocked the idiot ending!");
    EXPECT_NE(shown[0].icon, AchievementsGallery::LOCK_ICON);
    EXPECT_EQ(shown[1].content, "Locked");
}

TEST(AchievementsScreen, MenuGoesBackThroughTheFade) {
    TempUserDir dir;
    GameRun run;
    auto screen = std::make_unique<AchievementsGallery>();
    AchievementsGallery* raw = screen.get();
    run.tree->change_scene_to(std::move(screen), AchievementsGallery::SCENE_ID);
    run.tree->step(0);
    auto* menu = raw->get<Button>("Menu");
    ASSERT_NE(menu, nullptr);
    menu->pressed.emit();
    // No frame runs between the press and these checks, so the handler itself has to store the
    // target and start the outro.
    EXPECT_EQ(run.globals().next_scene, Value("game/Menu"));
    EXPECT_TRUE(run.globals().ANIM->is_playing());
    EXPECT_EQ(run.globals().ANIM->current_animation(), "outro");
}

TEST(AchievementsScreen, EntriesAreBuiltFromTheRegisteredEntryScene) {
    register_progress_screens();
    std::string error;
    std::unique_ptr<Node> entry = SceneRegistry::instance().instantiate(AchievementsGallery::notif, &error);
    // A failed build returns null, which the cast passes on, so the test stops here with the
    // reason instead of looking up children on a null entry.
    ASSERT_NE(dynamic_cast<NotifUI*>(entry.get()), nullptr) << error;
    EXPECT_NE(entry->get_node("VBox/Title"), nullptr);
    EXPECT_NE(entry->get_node("VBox/Content"), nullptr);
    EXPECT_NE(entry->get_node("Icon"), nullptr);
    EXPECT_TRUE(SceneRegistry::instance().has_screen(AchievementsGallery::SCENE_ID));
}

}  // namespace
}  // namespace qm
