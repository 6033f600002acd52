/*
 * Checks the arithmetic of box, grid and scroll containers, the line and scroll counts of a text
 * box, and the frame timing of animated sprites. The container tests give children minimum sizes,
 * run update_layout by hand and compare exact rectangles, so no canvas is needed. The animation
 * tests move time on with tree.step, which keeps them independent of the real clock.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/draw/AnimatedSprite.h"
#include "platform/controls/BoxContainer.h"
#include "platform/controls/GridContainer.h"
#include "platform/scene/SceneTree.h"
#include "platform/controls/ScrollContainer.h"
#include "platform/controls/TextEdit.h"

namespace qm {
namespace {

// Sets just a minimum size; where the child goes and how large it becomes is left to the container
// under test. The parent owns the control, so the returned pointer lasts as long as the parent
// does.
Control* sized(Node* parent, const std::string& name, Vec2 min) {
    auto* c = static_cast<Control*>(parent->add_child(std::make_unique<Control>(name)));
    c->set_custom_minimum_size(min);
    return c;
}

TEST(Containers, AColumnStacksChildrenAtTheirMinimumHeights) {
    VBoxContainer box;
    box.set_separation(10);
    auto* a = sized(&box, "A", {50, 20});
    auto* b = sized(&box, "B", {80, 30});
    auto* hidden = sized(&box, "Hidden", {10, 500});
    hidden->hide();
    auto* c = sized(&box, "C", {40, 10});
    // Heights 20, 30 and 10 plus two gaps of 10 make 80, and the widest shown child is 80 too. The
    // hidden child adds neither its 500 nor a gap.
    EXPECT_EQ(box.minimum_size(), Vec2(80, 80));
    box.set_size({200, 300});
    box.update_layout();
    EXPECT_EQ(a->rect(), Rect2(0, 0, 200, 20));
    // B starts below A's 20 and one gap, at 30; C follows at 30 + 30 + 10 = 70. By default the
    // children fill the column's full width.
    EXPECT_EQ(b->rect(), Rect2(0, 30, 200, 30));
    EXPECT_EQ(c->rect(), Rect2(0, 70, 200, 10));

    box.set_alignment(BoxContainer::Alignment::End);
    c->set_size_flags_horizontal(Control::SIZE_SHRINK_CENTER);
    box.update_layout();
    // The content needs 80 of 300, so aligning to the end pushes it down by 220 and C lands at 220
    // + 70 = 290. Shrunk to its own width of 40, C is centred at (200 - 40) / 2 = 80.
    EXPECT_EQ(a->position().y, 220);
    EXPECT_EQ(c->rect(), Rect2(80, 290, 40, 10));
}

TEST(Containers, ARowSharesLeftoverRoomAmongChildrenThatExpand) {
    HBoxContainer row;
    row.set_separation(0);
    auto* fixed = sized(&row, "Fixed", {100, 10});
    auto* wide = sized(&row, "Wide", {0, 10});
    auto* wider = sized(&row, "Wider", {0, 10});
    wide->set_size_flags_horizontal(Control::SIZE_FILL | Control::SIZE_EXPAND);
    wider->set_size_flags_horizontal(Control::SIZE_FILL | Control::SIZE_EXPAND);
    // The fixed child leaves 300 of 400, which is shared 1 to 2: 100 for one and 200 for the
    // other.
    wider->set_stretch_ratio(2);
    row.set_size({400, 40});
    row.update_layout();
    EXPECT_EQ(fixed->rect(), Rect2(0, 0, 100, 40));
    EXPECT_EQ(wide->rect(), Rect2(100, 0, 100, 40));
    EXPECT_EQ(wider->rect(), Rect2(200, 0, 200, 40));
}

TEST(Containers, AGridFillsRowByRowWithColumnsAsWideAsTheirWidestCell) {
    GridContainer grid;
    grid.set_columns(3);
    grid.set_separation(2, 4);
    std::vector<Control*> cells;
    // Cell 4 sits in the second row, second column. Its width of 60 widens that whole column, so
    // cell 1 above it grows from 40 to 60.
    for (int i = 0; i < 7; ++i) cells.push_back(sized(&grid, "C" + std::to_string(i), {i == 4 ? 60.0 : 40.0, 30}));
    EXPECT_EQ(grid.minimum_size(), Vec2(40 + 60 + 40 + 2 * 2, 3 * 30 + 2 * 4));
    grid.update_layout();
    EXPECT_EQ(cells[1]->rect(), Rect2(42, 0, 60, 30));
    // One column of 40 and a gap of 2 give x 42; one row of 30 and a gap of 4 give y 34. Cell 6
    // opens the third row at 2 * 34 = 68.
    EXPECT_EQ(cells[4]->position(), Vec2(42, 34));
    EXPECT_EQ(cells[6]->position(), Vec2(0, 68));
}

TEST(Containers, AScrollAreaClampsItsOffsetAndMovesItsContent) {
    SceneTree tree;
    auto* scroll = static_cast<ScrollContainer*>(tree.root()->add_child(std::make_unique<ScrollContainer>()));
    scroll->set_size({200, 100});
    auto* content = sized(scroll, "Content", {0, 450});
    scroll->update_layout();
    // The content's 450 less the visible 100. Offsets beyond either end are pulled back to 350 or
    // 0.
    EXPECT_EQ(scroll->max_scroll(), 350);
    scroll->scroll_to(1000);
    EXPECT_EQ(scroll->scroll_vertical(), 350);
    scroll->scroll_to(-5);
    EXPECT_EQ(scroll->scroll_vertical(), 0);
    scroll->scroll_to_bottom();
    scroll->update_layout();
    EXPECT_EQ(content->position().y, -350);
    EXPECT_LT(content->size().x, 200);  // room left for the scrollbar

    // Content that grows after scroll_to_bottom is still followed to its end.
    scroll->scroll_to_bottom();
    // The content grows between the request and the layout, so the request has to be remembered
    // and worked out again: 600 - 100 = 500.
    content->set_custom_minimum_size({0, 600});
    scroll->update_layout();
    EXPECT_EQ(scroll->scroll_vertical(), 500);

    auto* row = sized(content, "Row", {10, 10});
    row->set_position({0, 20});
    // The row lies above the visible part, so the area scrolls back just far enough to bring the
    // row's top, at 20, to the upper edge.
    scroll->ensure_control_visible(row);
    EXPECT_EQ(scroll->scroll_vertical(), 20);
}

TEST(TextBox, KeepsItsTextAndFollowsTheLastLine) {
    TextEdit box;
    box.set_size({400, 120});
    box.set_text("first");
    for (int i = 0; i < 30; ++i) box.append_text("\nline " + std::to_string(i));
    // One first line and thirty added ones, each opened by its own line break.
    EXPECT_EQ(box.get_line_count(), 31);
    EXPECT_EQ(box.text().substr(0, 11), "first\nline ");
    box.scroll_to_last_line();
    EXPECT_GT(box.max_scroll(), 0);
    EXPECT_EQ(box.scroll(), box.max_scroll());
    box.clear();
    EXPECT_EQ(box.get_text(), "");
    // Empty text still counts as one line.
    EXPECT_EQ(box.get_line_count(), 1);
}

// --- animated pictures ---

class Animation : public ::testing::Test {
protected:
    SceneTree tree;
    // Owned by the tree; this is just a shortcut to it.
    AnimatedSprite* face = nullptr;
    int finished = 0;

    void SetUp() override {
        face = static_cast<AnimatedSprite*>(tree.root()->add_child(std::make_unique<AnimatedSprite>("Face")));
        // At 10 frames a second a frame of "talk" lasts 0.1 s, and it loops. At 4 a second a frame
        // of "nod" lasts 0.25 s, and it plays once.
        face->add_animation("talk", {"f/0", "f/1", "f/2"}, 10, true);
        face->add_animation("nod", {"n/0", "n/1"}, 4, false);
        face->animation_finished.connect([this] { ++finished; });
    }
};

TEST_F(Animation, FramesAdvanceAtTheirRateCarryingLeftoverTime) {
    face->play("talk");
    EXPECT_EQ(face->picture(), "f/0");
    for (int i = 0; i < 3; ++i) tree.step(0.04);  // 0.12 s: one frame, 0.02 s carried
    EXPECT_EQ(face->frame(), 1);
    tree.step(0.09);  // 0.11 s in hand: one more frame
    EXPECT_EQ(face->frame(), 2);
    EXPECT_EQ(face->picture(), "f/2");
    tree.step(0.1);  // wraps round
    EXPECT_EQ(face->frame(), 0);
    // Wrapping round also sends the finished signal, although the loop plays on.
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(face->is_playing());
}

TEST_F(Animation, AOneShotAnimationStopsOnItsLastFrameAndFinishesOnce) {
    face->play("nod");
    tree.step(0.25);
    EXPECT_EQ(face->frame(), 1);
    EXPECT_EQ(finished, 0);
    tree.step(0.25);
    // The last frame has had its 0.25 s by now. This extra second shows that the stopped animation
    // neither moves on nor signals again.
    tree.step(1.0);
    EXPECT_FALSE(face->is_playing());
    EXPECT_EQ(face->frame(), 1);
    EXPECT_EQ(face->picture(), "n/1");
    EXPECT_EQ(finished, 1);
}

TEST_F(Animation, StoppedOrPausedItHoldsItsFrame) {
    face->play("talk");
    face->stop();
    tree.step(1.0);
    EXPECT_EQ(face->frame(), 0);
    // Without a name, play takes up the current animation again.
    face->play();
    tree.set_paused(true);
    tree.step(1.0);
    EXPECT_EQ(face->frame(), 0);
    tree.set_paused(false);
    // The second spent in pause is not made up for: 0.1 s moves the face on by exactly one frame.
    tree.step(0.1);
    EXPECT_EQ(face->frame(), 1);
}

}  // namespace
}  // namespace qm
