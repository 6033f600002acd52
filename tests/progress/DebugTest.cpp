/*
 * Checks the developer overlay by reading its labels, visibility and colour after printing to it,
 * toggling it or stepping the tree. Most cases build a user folder and then a GameRun, in that
 * order, so that the folder outlives the services living on it. dprint adds to the message box,
 * dprint2 replaces a single free line, and the performance label is filled during a step while the
 * overlay is shown. The final case has no GameRun and needs the overlays of earlier cases to be
 * gone.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include "ProgressWorld.h"
#include "platform/controls/ColorRect.h"
#include "platform/controls/HSlider.h"
#include "platform/input/InputMap.h"
#include "platform/controls/Label.h"
#include "platform/controls/TextEdit.h"
#include "platform/files/Portable.h"

namespace qm {
namespace {

using testing::GameRun;
using testing::TempUserDir;

// The assertion leaves only this helper, so after a lost key binding the calling test still goes
// on to its own checks. The release is sent as well, so that a second call counts as a fresh press
// and not as a key held down.
void press_debug2(SceneTree& tree) {
    InputEvent down = InputEvent::key_event(SDLK_F3, true);
    ASSERT_TRUE(InputMap::instance().is_action_pressed(down, "debug2"));
    tree.dispatch_input(down);
    InputEvent up = InputEvent::key_event(SDLK_F3, false);
    tree.dispatch_input(up);
}

TEST(DebugOverlay, StartsHiddenWithAnEmptyBoxAndTheSlidersOpacity) {
    TempUserDir dir;
    GameRun run;
    Debug& overlay = run.overlay();
    ASSERT_NE(overlay.get_node("Labels/Debug"), nullptr);
    ASSERT_NE(overlay.get_node("Labels/Debug2"), nullptr);
    ASSERT_NE(overlay.get_node("Labels/Performance"), nullptr);
    EXPECT_FALSE(overlay.is_shown());
    EXPECT_EQ(overlay.message_box()->text(), "");
    EXPECT_DOUBLE_EQ(overlay.background()->color().a, overlay.opacity_slider()->value());

    overlay.opacity_slider()->set_value(0.3);
    EXPECT_DOUBLE_EQ(overlay.background()->color().a, 0.3);
}

TEST(DebugOverlay, OutsideDeveloperModeOnlyTheFreeLineAndTheToggleWork) {
    TempUserDir dir;
    GameRun run;
    Debug& overlay = run.overlay();
    // The flag is looked at on each print, not once at start, which is why setting it back further
    // down takes effect at once.
    run.globals().developer_version = false;

    dprint("dropped");
    overlay.dprint("dropped too", true);
    EXPECT_EQ(overlay.message_box()->text(), "");

    dprint2(Value("state"));
    EXPECT_EQ(overlay.free_line()->text(), "state");

    // Developer mode guards the key, not toggle_visibility itself, so the direct calls below still
    // work.
    press_debug2(*run.tree);
    EXPECT_FALSE(overlay.is_shown());
    overlay.toggle_visibility();
    EXPECT_TRUE(overlay.is_shown());
    overlay.toggle_visibility();
    EXPECT_FALSE(overlay.is_shown());

    // Dropped messages are not kept for later.
    run.globals().developer_version = true;
    dprint("kept");
    EXPECT_EQ(overlay.message_box()->text(), "kept");
}

TEST(DebugOverlay, InDeveloperModeDebug2ShowsAndHides) {
    TempUserDir dir;
    GameRun run;
    run.globals().developer_version = true;
    press_debug2(*run.tree);
    EXPECT_TRUE(run.overlay().is_shown());
    press_debug2(*run.tree);
    EXPECT_FALSE(run.overlay().is_shown());
}

TEST(DebugOverlay, MessagesGoAtTheEndOrAtTheTop) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, bool>> prints;  // text, reversed
        std::string box;
    };
    // A reversed print puts its text and a break in front of whatever the box holds, even nothing:
    // "" becomes "top\n". A plain print adds a break first whenever the box is not empty, so "end"
    // then gives "top\n\nend".
    const Case cases[] = {
        {"first line has no leading break", {{"one", false}}, "one"},
        {"later lines follow a break", {{"one", false}, {"two", false}, {"three", false}}, "one\ntwo\nthree"},
        {"reversed goes on top", {{"one", false}, {"two", true}}, "two\none"},
        {"reversed into an empty box leaves a break", {{"top", true}}, "top\n"},
        {"after a reversed first line", {{"top", true}, {"end", false}}, "top\n\nend"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempUserDir dir;
        GameRun run;
        run.globals().developer_version = true;
        for (const auto& [text, reversed] : c.prints) dprint(text, reversed);
        EXPECT_EQ(run.overlay().message_box()->text(), c.box);
    }
}

TEST(DebugOverlay, FreeLineShowsAnyValueAsText) {
    TempUserDir dir;
    GameRun run;
    dprint2(Value(42));
    EXPECT_EQ(run.overlay().free_line()->text(), "42");
    // Only the nested key is looked for, which leaves the exact layout of a printed dictionary
    // free to change.
    dprint2(Value::dict({{1, Value::dict({{"budget", 18000}})}}));
    EXPECT_NE(run.overlay().free_line()->text().find("budget"), std::string::npos);
    dprint2(Value("plain"));
    EXPECT_EQ(run.overlay().free_line()->text(), "plain");
}

TEST(DebugOverlay, MemoryFiguresInMillionsOfBytes) {
    struct Case {
        std::uint64_t bytes;
        const char* shown;
    };
    // The divisor is 1,000,000 despite the MiB suffix, with two decimals and trailing zeros
    // dropped: 1048576 gives 1.048576 and so "1.05MiB". Half a hundredth rounds up, so 5000 shows
    // 0.01 while 4999 shows 0.
    const Case cases[] = {
        {12345678, "12.35MiB"}, {0, "0MiB"},         {1000000, "1MiB"},      {1300000, "1.3MiB"},
        {1050000, "1.05MiB"},   {4999, "0MiB"},      {5000, "0.01MiB"},      {999995000, "1000MiB"},
        {1048576, "1.05MiB"},   {123456789012ULL, "123456.79MiB"},
    };
    for (const Case& c : cases) EXPECT_EQ(Debug::mib_form(c.bytes), c.shown) << c.bytes << " bytes";
}

TEST(DebugOverlay, PerformanceLinesFollowTheTableWhileShown) {
    TempUserDir dir;
    GameRun run;
    Debug& overlay = run.overlay();
    run.tree->step(1.0 / 60);
    EXPECT_EQ(overlay.performance_label()->text(), "") << "nothing is gathered while hidden";

    overlay.toggle_visibility();
    run.tree->step(1.0 / 60);
    const std::string shown = overlay.performance_label()->text();
    // Every line the platform can supply here, in the table's order.
    const char* order[] = {"objects : ", "nodes : ", "orphaned nodes : ", "static mem : ", "static mem max : "};
    std::size_t at = 0;
    // Each search starts where the previous label was found. "nodes : " also matches inside
    // "orphaned nodes : ", but if the plain line were missing, the search would stop inside the
    // longer label and the next one would then fail.
    for (const char* label : order) {
        std::size_t found = shown.find(label, at);
        ASSERT_NE(found, std::string::npos) << label << " missing or out of order in:\n" << shown;
        at = found;
    }
    EXPECT_EQ(shown.back(), '\n');
    EXPECT_NE(shown.find("MiB\n"), std::string::npos);

    std::vector<Debug::PerformanceLine> lines{{"fps", "60"}, {"nodes", "12"}};
    EXPECT_EQ(Debug::format_performance(lines, true), "fps : 60\nnodes : 12\n");
    EXPECT_EQ(Debug::format_performance(lines, false), "60 fps\n12 nodes\n");
}

TEST(DebugOverlay, ShorthandsWithoutAnOverlayDropOrGoToStandardError) {
    ASSERT_EQ(Debug::get(), nullptr);
    // Cleared first because the shell that runs the tests may have it set, which would make the
    // quiet half print.
    unset_env("QM_DPRINT");
    ::testing::internal::CaptureStderr();
    dprint("quiet");
    dprint2(Value("quiet"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

    // The variable is read again on each print, so setting it after a quiet call is enough.
    set_env("QM_DPRINT", "1");
    ::testing::internal::CaptureStderr();
    dprint("loud");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "loud\n");
    unset_env("QM_DPRINT");
}

}  // namespace
}  // namespace qm
