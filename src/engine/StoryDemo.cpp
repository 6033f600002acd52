/*
 * Shows a small story on drawn backdrops and follows its outcomes from scene to scene. The
 * constructor builds both backdrops, the story player and a hidden end label; _ready() then loads
 * the table, picks the first scene and starts it. From there the player's story_done signal drives
 * the screen: an outcome starts another scene of the table, or its text appears in the label and
 * nothing more is started. The table is shared with the player, and table_ stays null when loading
 * failed, which is why the outcome handler tests it before each lookup.
 */
#include "engine/StoryDemo.h"

#include <cstdlib>
#include <iostream>

#include "engine/ContentParser.h"
#include "story/SceneKeys.h"
#include "story/StoryFileParser.h"
#include "engine/StoryManager.h"
#include "engine/StoryPlayer.h"
#include "story/StoryTable.h"
#include "platform/controls/ColorRect.h"
#include "platform/controls/Label.h"
#include "platform/draw/Renderer.h"
#include "platform/draw/Theme.h"
#include "platform/files/Portable.h"

namespace qm {

namespace {

// The variable's UTF-8 value; empty when unset.
std::string env(const char* name) { return get_env(name).value_or(""); }

// Adds one piece of a backdrop to `parent`, which holds it as its child. Pieces are painted in the
// order they are added, so callers go from back to front. The mouse is ignored so that scenery
// takes no clicks meant for the dialogue.
ColorRect* add_rect(Node* parent, const char* name, Rect2 r, Color c, double radius = 0) {
    auto* box = parent->add<ColorRect>(name, c);
    box->set_rect(r);
    box->set_corner_radius(radius);
    box->set_mouse_filter(Control::MouseFilter::Ignore);
    return box;
}

}  // namespace

// The two choices lead to different scenes, but both of these end with "%%_demo_full", which the
// outcome handler turns into the full-screen scene demo_full. That one ends with demo_full_end,
// which names no scene here, so the run closes with the end label. Renaming demo_office or
// demo_full also means changing the defaults in _ready().
const char* StoryDemo::builtin_story() {
    return R"(# The story of the dialogue demo screen.
@name CUSTOMER2 = Benedicto "Benjie" Lualhati

=== demo_office||
CUSTOMER2||Good evening. They told me this office stays open for people the banks turn away.
PLAYER||They told you right. Please, sit down. What brings you here tonight?
CUSTOMER2||I need %%LOAN_AMOUNT%% before the end of the month, or the restaurant closes.
CUSTOMER2||The roof leaks over table seven, the stove floods whenever the river rises, and the bank on Calle Real laughed at me before I had even finished saying the word restaurant.
GRANDMOTHER||Hear the whole story before you count the money, hija.
The rain drums on the window while he turns his hat in his hands.
PLAYER||Tell me about the restaurant first.
?1 Ask about the restaurant -> demo_office_restaurant
?2 Ask what the money is for -> demo_office_money

=== demo_office_restaurant||
CUSTOMER2||Twelve tables, one stove, and a roof that leaks over table seven.
-> %%_demo_full

=== demo_office_money||
CUSTOMER2||A new roof. The old one lets the sky in every time it rains.
-> %%_demo_full

=== demo_full||
Ciudad Ulan at midnight. The rain has not stopped for three days.
GRANDMOTHER||Close the door, hija. The street listens at this hour.
PLAYER||Lola, who was the man under the lamp post?
MONSTER1||Only a neighbour, iha. Only a very old neighbour.
PLAYER||(A neighbour with a great many knees.)
VOID||None
-> demo_full_end
)";
}

// Only the exact value "full" gives the full-screen layout; an unset variable or any other text
// gives the office.
StoryDemo::Layout StoryDemo::layout_from_environment() {
    return env("QM_STORY_DEMO_LAYOUT") == "full" ? Layout::FullScreen : Layout::Office;
}

// The backdrops are added before the player and the label, so that both of these lie in front of
// them.
StoryDemo::StoryDemo(Layout layout) : Control("StoryDemo"), layout_(layout) {
    set_rect({0, 0, Renderer::CANVAS_WIDTH, Renderer::CANVAS_HEIGHT});
    set_mouse_filter(MouseFilter::Ignore);
    OFFICE = build_office_backdrop();
    STREET = build_street_backdrop();

    STORY = add<StoryPlayer>();
    STORY->story_done.connect(this, [this](const std::string& o) { _on_StoryPlayer_story_done(o); });

    ENDED = add<Label>("Ended");
    ENDED->set_font_size(30);
    ENDED->set_font_color(theme::text_dim);
    ENDED->set_position({80, 60});
    ENDED->hide();

    // The office fills its placeholders with coloured values; the demo too.
    STORY->STORYMANAGER->PARSER->filters.set("%%LOAN_AMOUNT%%", "[color=#00d502]\u20b118,500[/color]");
    // Comes last because set_layout() uses both backdrops and the story player, which must exist
    // by then.
    set_layout(layout_);
}

// Keeps the visible backdrop and the manager's story mode in step, so change the layout through
// here rather than through layout_ alone. It also hides the dialogue boxes, so that none of the
// former layout stays on show; a scene therefore has to be started after this call, not before it.
void StoryDemo::set_layout(Layout layout) {
    layout_ = layout;
    OFFICE->set_visible(layout == Layout::Office);
    STREET->set_visible(layout == Layout::FullScreen);
    STORY->STORYMANAGER->story_mode = layout == Layout::FullScreen;
    STORY->STORYMANAGER->hide_dialogues();
}

Control* StoryDemo::build_office_backdrop() {
    // A stand-in for the office: wall, rainy window, shelf, a client's
    // figure across the desk, and the desk itself.
    auto* office = add<Control>("Office");
    office->set_mouse_filter(MouseFilter::Ignore);
    Node* at = office;
    add_rect(at, "Wall", {0, 0, 1920, 1080}, {0.12, 0.10, 0.11});
    add_rect(at, "WallShade", {0, 0, 1920, 140}, {0.08, 0.07, 0.08});
    add_rect(at, "Window", {150, 150, 520, 420}, {0.10, 0.16, 0.24}, 6);
    add_rect(at, "WindowGlow", {170, 170, 480, 380}, {0.16, 0.24, 0.34}, 4);
    add_rect(at, "WindowBar", {405, 150, 10, 420}, {0.07, 0.06, 0.06});
    add_rect(at, "WindowSill", {130, 570, 560, 22}, {0.20, 0.15, 0.12}, 4);
    add_rect(at, "Shelf", {1380, 560, 420, 20}, {0.24, 0.17, 0.12}, 3);
    // The ledgers stand on the shelf: their lower edge is 470 + 90 = 560, the shelf's top. The
    // last one begins at 1400 + 5 * 62 = 1710 and ends at 1758, short of the shelf's end at 1800.
    for (int i = 0; i < 6; ++i)
        add_rect(at, "Ledger", {1400.0 + i * 62, 470, 48, 90}, {0.30 + 0.04 * (i % 3), 0.14, 0.12 + 0.03 * (i % 2)}, 3);
    add_rect(at, "ClientBody", {780, 420, 360, 460}, {0.05, 0.05, 0.07}, 120);
    add_rect(at, "ClientHead", {870, 250, 180, 200}, {0.06, 0.06, 0.08}, 90);
    add_rect(at, "Desk", {0, 760, 1920, 320}, {0.23, 0.15, 0.10});
    add_rect(at, "DeskEdge", {0, 750, 1920, 22}, {0.33, 0.22, 0.14});
    add_rect(at, "Lamp", {1540, 640, 140, 110}, {0.85, 0.66, 0.30, 0.9}, 60);
    return office;
}

Control* StoryDemo::build_street_backdrop() {
    // A stand-in for a scene picture: a street at night under a lamp.
    auto* street = add<Control>("Street");
    street->set_mouse_filter(MouseFilter::Ignore);
    Node* at = street;
    add_rect(at, "Sky", {0, 0, 1920, 1080}, {0.04, 0.06, 0.10});
    add_rect(at, "FarHouses", {0, 380, 1920, 420}, {0.07, 0.09, 0.13});
    for (int i = 0; i < 7; ++i)
        add_rect(at, "House", {60.0 + i * 270, 300.0 + (i % 3) * 40, 220, 520}, {0.09, 0.10, 0.14}, 4);
    // Uses the same step and the same stagger as the houses, so each light sits 70 to the right of
    // and 120 below its house's corner. Change both loops together.
    for (int i = 0; i < 7; ++i)
        add_rect(at, "Light", {130.0 + i * 270, 420.0 + (i % 3) * 40, 60, 80}, {0.80, 0.62, 0.32, 0.55}, 4);
    add_rect(at, "Street", {0, 800, 1920, 280}, {0.05, 0.06, 0.08});
    add_rect(at, "LampPost", {1300, 220, 16, 600}, {0.03, 0.03, 0.04});
    // The glow, the bulb and the post share the centre line x = 1308: 1228 + 80, 1283 + 25 and
    // 1300 + 8.
    add_rect(at, "LampGlow", {1228, 160, 160, 160}, {0.95, 0.78, 0.42, 0.35}, 80);
    add_rect(at, "LampBulb", {1283, 205, 50, 50}, {1.0, 0.88, 0.55}, 25);
    return street;
}

void StoryDemo::_ready() {
    std::string file = env("QM_STORY_DEMO_TABLE");
    StoryFileParser::ParseResult parsed = !file.empty() ? StoryFileParser::load_file(path_from_utf8(file), 1)
                                                        : StoryFileParser::parse(builtin_story(), "StoryDemo.txt", 1);
    // A table that fails to load leaves table_ null and starts no scene. The error goes to the
    // label and to the error stream, so it can be read with or without the window.
    if (!parsed.ok()) {
        std::string message = parsed.error.to_string();
        ENDED->set_text(message);
        ENDED->show();
        std::cerr << message << '\n';
        return;
    }
    table_ = std::make_shared<const StoryTable>(std::move(*parsed.table));
    STORY->use_story(table_);
    // The scene named in the environment wins, then the scene of the first entry of a given file,
    // then the built-in scene that suits the layout.
    if (std::string scene = env("QM_STORY_DEMO_SCENE"); !scene.empty()) first_scene_ = scene;
    else if (!file.empty() && !table_->entries().empty()) first_scene_ = StoryTable::scene_key_of(table_->entries().front().key);
    else first_scene_ = layout_ == Layout::Office ? "demo_office" : "demo_full";
    restart();
}

void StoryDemo::restart() {
    ENDED->hide();
    STORY->new_scene(first_scene_);
}

void StoryDemo::_on_StoryPlayer_story_done(const std::string& outcome) {
    // The prefixed form is tried first because it also changes the layout. For "%%_demo_full" the
    // table is asked for "demo_full"; if that scene is missing, the outcome falls through to the
    // tests below with its prefix still on.
    if (scene_keys::is_cutscene(outcome) && table_ && table_->has_scene(scene_keys::without_cutscene(outcome))) {
        // The layout changes before the scene starts, since set_layout() hides the dialogue boxes
        // and would otherwise hide the new scene's first line.
        set_layout(Layout::FullScreen);
        STORY->new_scene(scene_keys::without_cutscene(outcome));
        return;
    }
    if (table_ && table_->has_scene(outcome)) {
        STORY->new_scene(outcome);
        return;
    }
    ENDED->set_text("Scene ended with: " + outcome);
    ENDED->show();
}

}  // namespace qm
