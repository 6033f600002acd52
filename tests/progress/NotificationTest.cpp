/*
 * Checks the notification popup by calling show_notification or notify and reading its nodes as
 * frames pass. An idle popup shows a notification within the call itself; while one is on show,
 * later ones wait in the queue and start in order as the tree steps. The remaining cases cover the
 * fallbacks for a missing title, icon or animation, and where the panel rests on the canvas.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ProgressWorld.h"
#include "platform/scene/AnimationPlayer.h"
#include "platform/controls/Control.h"
#include "platform/controls/Label.h"
#include "platform/draw/Renderer.h"
#include "platform/draw/Sprite.h"
#include "services/NotifUI.h"

namespace qm {
namespace {

using testing::GameRun;
using testing::TempUserDir;

// Length of one complete showing. With nothing waiting, running for ROUND + 1 seconds leaves the
// popup idle, so the next call shows at once instead of queueing.
constexpr double ROUND = Notification::SLIDE_IN + Notification::HOLD + Notification::SLIDE_OUT;

Label* content_of(Notification& n) { return n.get<Label>("Control/Notif/NotifUI/VBox/Content"); }
Label* title_of(Notification& n) { return n.get<Label>("Control/Notif/NotifUI/VBox/Title"); }
Sprite* icon_of(Notification& n) { return n.get<Sprite>("Control/Notif/NotifUI/Icon"); }

TEST(Notification, NodesSitAtTheirPathsUnderGlobals) {
    TempUserDir dir;
    GameRun run;
    Node* popup = run.globals().get_node("CL/Notification");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup, run.globals().NOTIFY);
    EXPECT_EQ(run.globals().get_node("Achievements"), run.globals().ACHIEVEMENTS);
    // The other tests use what these helpers return without checking it, so a moved or renamed
    // node should be noticed here first.
    EXPECT_NE(content_of(run.popup()), nullptr);
    EXPECT_NE(title_of(run.popup()), nullptr);
    EXPECT_NE(icon_of(run.popup()), nullptr);
    auto* anim = run.popup().get<AnimationPlayer>("Control/Anim");
    ASSERT_NE(anim, nullptr);
    EXPECT_TRUE(anim->has_animation("top-right-slide"));
}

TEST(Notification, ThreeAtOnceFollowOneAnotherInOrder) {
    TempUserDir dir;
    GameRun run;
    Notification& popup = run.popup();
    popup.show_notification("first", Value("One"));
    popup.show_notification("second", Value("Two"));
    popup.show_notification("third", Value("Three"));
    EXPECT_EQ(content_of(popup)->text(), "first");
    // The one on show is not counted: three calls leave two waiting.
    EXPECT_EQ(popup.queue.size(), 2u);

    // Watch every frame: each new text must start only after the round of the
    // one before has finished.
    struct Start {
        std::string text;
        double at;
    };
    std::vector<Start> starts{{"first", 0}};
    bool idle_seen = false;
    double t = 0;
    // These 900 frames must cover three rounds and the two waits between them, so longer timings
    // in Notification need a higher bound here.
    for (int frame = 0; frame < 60 * 15; ++frame) {
        run.tree->step(1.0 / 60);
        t += 1.0 / 60;
        if (!popup.notifying) idle_seen = true;
        // A start is recognised by its changed text, so neighbouring notifications need different
        // texts. Two equal ones in a row would count as one.
        if (popup.notifying && content_of(popup)->text() != starts.back().text) {
            EXPECT_TRUE(idle_seen) << content_of(popup)->text() << " started while another was on show";
            starts.push_back({content_of(popup)->text(), t});
            idle_seen = false;
        }
    }
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_EQ(starts[1].text, "second");
    EXPECT_EQ(starts[2].text, "third");
    for (std::size_t i = 1; i < starts.size(); ++i) {
        double gap = starts[i].at - starts[i - 1].at;
        EXPECT_GE(gap, ROUND - 1e-6);
        // A waiting notification may start up to one QUEUE_PERIOD after the round before it ends.
        // The extra 0.05 s allows for three frames of 1/60 s.
        EXPECT_LE(gap, ROUND + Notification::QUEUE_PERIOD + 0.05);
    }
    EXPECT_TRUE(popup.queue.empty());
    EXPECT_FALSE(popup.notifying);
    EXPECT_EQ(title_of(popup)->text(), "Three");
}

TEST(Notification, TextOnlyHidesTheTitleAndUsesTheDefaults) {
    TempUserDir dir;
    GameRun run;
    Notification& popup = run.popup();
    run.globals().notify("Saved.");
    EXPECT_EQ(content_of(popup)->text(), "Saved.");
    EXPECT_FALSE(title_of(popup)->visible());
    EXPECT_TRUE(icon_of(popup)->visible());
    EXPECT_EQ(icon_of(popup)->picture(), "assets/sample_notify.png");
    EXPECT_EQ(popup.anim()->current_animation(), "top-right-slide");
    EXPECT_TRUE(popup.anim()->is_playing());

    // Without this wait the second call would only be queued, and the title would still be hidden
    // from the first.
    run.run_for(ROUND + 1);
    run.globals().notify("Again.", Value("With a title"));
    EXPECT_TRUE(title_of(popup)->visible());
    EXPECT_EQ(title_of(popup)->text(), "With a title");
}

TEST(Notification, IconThatCannotLoadLeavesTextAndTitle) {
    TempUserDir dir;
    GameRun run;
    Notification& popup = run.popup();
    popup.show_notification("No picture here", Value("Still titled"), Notification::DEFAULT_ANIM,
                            "assets/no_such_icon.png");
    EXPECT_FALSE(icon_of(popup)->visible());
    // The panel keeps its own answer about the icon, which has to agree with the hidden sprite.
    EXPECT_FALSE(popup.panel()->has_icon());
    EXPECT_EQ(content_of(popup)->text(), "No picture here");
    EXPECT_TRUE(title_of(popup)->visible());
    EXPECT_EQ(title_of(popup)->text(), "Still titled");
    // The next notification with a good icon shows it again.
    run.run_for(ROUND + 1);
    popup.show_notification("Back");
    EXPECT_TRUE(icon_of(popup)->visible());
}

TEST(Notification, UnknownAnimationPlaysTheDefaultSoTheQueueMovesOn) {
    TempUserDir dir;
    GameRun run;
    Notification& popup = run.popup();
    popup.show_notification("odd", Value(), "spiral-in");
    popup.show_notification("next");
    EXPECT_EQ(popup.anim()->current_animation(), "top-right-slide");
    // The spare second has to cover the wait for the queue as well, so that "next" is already on
    // show.
    run.run_for(ROUND + 1);
    EXPECT_EQ(content_of(popup)->text(), "next");
}

TEST(Notification, SlidesInAtTheTopRightAndLeavesTheCanvasAfterwards) {
    TempUserDir dir;
    GameRun run;
    Notification& popup = run.popup();
    auto* notif = popup.get<Control>("Control/Notif");
    ASSERT_NE(notif, nullptr);
    EXPECT_FALSE(notif->visible());

    popup.show_notification("hello", Value("Title"));
    run.run_for(Notification::SLIDE_IN + 0.5);
    EXPECT_TRUE(notif->is_visible_in_tree());
    Rect2 r = notif->global_rect();
    // The right edge is position plus width, so the check holds for a panel of any width.
    EXPECT_NEAR(r.position.x + r.size.x, Renderer::CANVAS_WIDTH - Notification::MARGIN, 1);
    EXPECT_NEAR(r.position.y, Notification::MARGIN, 1);
    EXPECT_NEAR(notif->modulate().a, 1, 1e-9);

    // SLIDE_IN + 0.5 s have already passed, so another full ROUND ends well after the slide out.
    run.run_for(ROUND);
    EXPECT_FALSE(popup.notifying);
    EXPECT_FALSE(notif->visible());
}

}  // namespace
}  // namespace qm
