/*
 * Fills one 1920 by 1080 screen with controls, draws it in memory, saves it as a picture, and then
 * probes a few pixels so that gross drawing failures are caught without anyone looking. The
 * fixture owns the canvas, the scene tree and the input router; the test builds the tree, lays it
 * out, sends a pointer event through the tree to reach the hover state, grabs focus, and draws
 * last. That order matters, because the containers decide where the buttons are, and both the
 * pointer event and the pixel checks read those positions.
 */
#include <gtest/gtest.h>

#include "SoftwareCanvas.h"
#include "platform/draw/AnimatedSprite.h"
#include "platform/controls/BoxContainer.h"
#include "platform/controls/Button.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ColorRect.h"
#include "platform/controls/GridContainer.h"
#include "platform/controls/Gui.h"
#include "platform/controls/HSlider.h"
#include "platform/controls/Label.h"
#include "platform/controls/RichTextLabel.h"
#include "platform/scene/SceneTree.h"
#include "platform/controls/ScrollContainer.h"
#include "platform/draw/Sprite.h"
#include "platform/controls/TextEdit.h"
#include "platform/controls/TextureButton.h"

namespace qm {
namespace {

// Hands the new node over to the parent and returns a plain pointer to it, which stays good as
// long as the parent keeps the child. The cast is needed because add_child returns the base type;
// it holds since the object was made as a T in the same expression.
template <class T, class... A>
T* add(Node* parent, A&&... args) {
    return static_cast<T*>(parent->add_child(std::make_unique<T>(std::forward<A>(args)...)));
}

// One screen with every control in its different states, drawn in memory and
// saved as screenshots/controls_demo.png in the build folder for a person to
// look at.
class ControlsDemo : public ::testing::Test {
protected:
    test::SoftwareCanvas canvas;
    SceneTree tree;
    // Declared after the tree it is built from. Members are destroyed in reverse order, so the
    // router goes before the tree.
    Gui gui{tree};

    void SetUp() override {
        ASSERT_TRUE(canvas.ok()) << SDL_GetError();
        // One font stands for the whole set. A machine without fonts skips the test instead of
        // failing it, and after a skip or a failed assertion here the test body does not run.
        if (!FontCache::font(24, FontStyle::Regular)) GTEST_SKIP() << "fonts missing in " << test::build_data_dir();
    }
};

TEST_F(ControlsDemo, DrawsEveryControlReadably) {
    Node* root = tree.root();
    // Added first, so the siblings that follow are drawn over it.
    auto* backdrop = add<ColorRect>(root, "Backdrop", Color{0.05, 0.06, 0.09});
    backdrop->set_rect({0, 0, 1920, 1080});

    auto* panel = add<ColorRect>(root, "Panel", theme::panel);
    panel->set_border(theme::panel_border, 2);
    panel->set_corner_radius(14);
    panel->set_rect({60, 60, 820, 960});

    auto* column = add<VBoxContainer>(panel, "Column");
    column->set_separation(18);
    column->set_rect({40, 36, 740, 880});

    auto* title = add<Label>(column, "Title", "Controls of the lending office");
    title->set_font_size(40);
    title->set_font(FontStyle::Serif);
    title->set_font_color(theme::accent_bright);

    auto* dialogue = add<RichTextLabel>(column, "Dialogue");
    dialogue->set_fit_content_height(true);
    dialogue->set_text(
        "[center]This is your first night at the\n[color=#01d300]Orvane Lending Services Inc[/color].[/center]\n"
        "Your budget for tonight is [color=#fff125]\u20b150,000[/color]. Use your [b]best judgement[/b] to select "
        "the best client and be wary of fraud. [wave]Unknown tags[/wave] show as written.\n[right]\u2014 Lola[/right]");
    auto* typing = add<RichTextLabel>(column, "Typing");
    typing->set_fit_content_height(true);
    typing->set_text("The typewriter shows [color=#00d502]only the first[/color] characters of a line...");
    // The plain text is longer than 34 characters, so the picture shows a line caught halfway
    // through its typing.
    typing->set_visible_characters(34);

    auto* buttons = add<HBoxContainer>(column, "Buttons");
    buttons->set_separation(16);
    auto* normal = add<Button>(buttons, "Normal", "Lend");
    auto* hovered = add<Button>(buttons, "Hovered", "Hovered");
    auto* held = add<Button>(buttons, "Held", "Pressed");
    // A toggle button keeps its pressed state without a pointer holding it down, so it is still
    // pressed when the screen is drawn.
    held->set_toggle_mode(true);
    held->set_pressed(true);
    auto* off = add<Button>(buttons, "Off", "Disabled");
    off->set_disabled(true);
    auto* focused = add<Button>(buttons, "Focused", "Focus ring");
    (void)normal;

    auto* checks = add<HBoxContainer>(column, "Checks");
    checks->set_separation(40);
    auto* full = add<CheckBox>(checks, "Full", "Full screen");
    full->set_pressed(true);
    add<CheckBox>(checks, "Sfw", "Safe for work");
    auto* locked = add<CheckBox>(checks, "Locked", "Disabled");
    locked->set_disabled(true);

    auto* rate_row = add<HBoxContainer>(column, "Rate");
    auto* rate_label = add<Label>(rate_row, "Label", "Interest 12%");
    rate_label->set_custom_minimum_size({200, 0});
    rate_label->set_valign(VAlign::Center);
    auto* rate = add<HSlider>(rate_row, "Slider");
    rate->set_range(0, 30, 1);
    rate->set_value(12);
    // The label beside it asks for at least 200 units; the slider expands into whatever width the
    // row has left.
    rate->set_size_flags_horizontal(Control::SIZE_FILL | Control::SIZE_EXPAND);

    auto* wrap = add<Label>(column, "Wrapped",
                            "A plain label wraps its text at its width and can be centred, like this one does, "
                            "across several lines.");
    wrap->set_autowrap(true);
    wrap->set_align(HAlign::Center);
    wrap->set_font_color(theme::text_dim);

    auto* grid = add<GridContainer>(column, "Days");
    grid->set_columns(7);
    grid->set_separation(4, 4);
    // Fourteen days in seven columns give two full rows. Seven cells of 80 and six gaps of 4 need
    // 584 units, which fits in the column's 740. Days 13 and 14 show the disabled look.
    for (int d = 1; d <= 14; ++d) {
        auto* day = add<Button>(grid, "Day" + std::to_string(d), std::to_string(d));
        day->set_custom_minimum_size({80, 52});
        if (d > 12) day->set_disabled(true);
    }

    // Right side: a scrolling list, a log, pictures.
    auto* scroll = add<ScrollContainer>(root, "Scroll");
    scroll->set_rect({940, 60, 420, 420});
    auto* list = add<VBoxContainer>(scroll, "List");
    for (int i = 1; i <= 9; ++i) add<Button>(list, "Entry" + std::to_string(i), "Save slot " + std::to_string(i));
    scroll->scroll_to(70);

    auto* log = add<TextEdit>(root, "Log");
    log->set_rect({940, 520, 420, 240});
    for (int i = 1; i <= 14; ++i)
        log->append_text((i > 1 ? "\n" : "") + std::string("message ") + std::to_string(i) +
                         (i % 4 == 0 ? ": a longer developer message that has to wrap inside the box" : ""));
    log->scroll_to_last_line();

    auto* missing = add<Sprite>(root, "Missing", "scenes/does_not_exist");
    missing->set_picture_size({240, 160});
    // A sprite is placed by its centre, so at 240 by 160 this one covers x 1440 to 1680 and y 80
    // to 240.
    missing->set_position({1560, 160});
    missing->set_highlight(true);
    auto* face = add<AnimatedSprite>(root, "Face");
    face->add_animation("talk", {"characters/none_a", "characters/none_b"}, 8);
    face->set_picture_size({120, 120});
    face->set_position({1560, 400});

    auto* picture_button = add<TextureButton>(root, "PictureButton");
    picture_button->set_normal_picture("ui/gallery_buttons/none");
    picture_button->set_expand(true);
    picture_button->set_rect({1460, 520, 200, 120});

    auto* tint = add<ColorRect>(root, "Tinted", Color{0.9, 0.3, 0.3});
    tint->set_corner_radius(10);
    tint->set_rect({1700, 520, 160, 120});
    tint->set_modulate({1, 1, 1, 0.5});

    // The pointer and the keyboard put the buttons in their states, as a player would.
    Gui::control_at(tree, {0, 0});  // first layout
    InputEvent to_hover = InputEvent::mouse_motion(Gui::center_of(hovered));
    tree.dispatch_input(to_hover);
    // Looked up just for the failure message, which then names the control that lay over the
    // button.
    Control* top = Gui::control_at(tree, Gui::center_of(hovered));
    ASSERT_TRUE(hovered->is_hovered()) << (top ? top->get_path() : "nothing") << " at " << Gui::center_of(hovered).x
                                       << "," << Gui::center_of(hovered).y;
    // Grabbing focus does not move the pointer, so one button stays hovered while another holds
    // the focus.
    focused->grab_focus();
    canvas.renderer().draw_tree(tree, Color::black());
    // A screen that has settled asks for no further frames.
    tree.take_redraw();
    // The take above throws away the request left over from building and first drawing the screen.
    // Nothing changes between the two draws, so a request now would mean that drawing itself asks
    // for the next frame, and an idle screen would be redrawn without end.
    canvas.renderer().draw_tree(tree, Color::black());
    EXPECT_FALSE(tree.take_redraw());

    // Saved ahead of the pixel checks, so the picture is there to look at when one of them fails.
    EXPECT_TRUE(canvas.save_png(std::filesystem::current_path() / "screenshots" / "controls_demo.png"));

    // The hovered button wears the gold border.
    Rect2 hr = hovered->global_rect();
    // One pixel below the top edge, halfway along, hits the border and stays clear of the corners.
    // Control positions are used directly as pixel positions, so this needs a canvas with one
    // pixel to a unit.
    SDL_Color edge = canvas.pixel(static_cast<int>(hr.center().x), static_cast<int>(hr.position.y) + 1);
    EXPECT_GT(edge.r, 180);
    EXPECT_GT(edge.g, 130);
    EXPECT_LT(edge.b, 140);
    // The missing picture is the magenta placeholder, not a hole.
    Rect2 mr = missing->global_rect();
    bool magenta = false;
    // Walks along one row, 12 pixels below the picture's top, in steps of 3 and stops at the first
    // hit. One match is enough, so the placeholder need not be magenta all along the row.
    for (int x = static_cast<int>(mr.position.x); x < static_cast<int>(mr.end().x) && !magenta; x += 3) {
        SDL_Color c = canvas.pixel(x, static_cast<int>(mr.position.y) + 12);
        magenta = c.r > 200 && c.g < 60 && c.b > 200;
    }
    EXPECT_TRUE(magenta);
    // Text was drawn: the title area holds light pixels.
    Rect2 tr = title->global_rect();
    int bright = 0;
    for (int x = static_cast<int>(tr.position.x); x < static_cast<int>(tr.end().x); ++x) {
        SDL_Color c = canvas.pixel(x, static_cast<int>(tr.center().y));
        // Adds 1 for a pixel with strong red and 0 otherwise, along the one row through the middle
        // of the title. More than 20 such pixels are asked for, so a few stray ones do not pass as
        // text.
        bright += c.r > 180;
    }
    EXPECT_GT(bright, 20);
}

}  // namespace
}  // namespace qm
