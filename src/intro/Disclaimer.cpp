/*
 * Shows the notice, reveals its text over REVEAL_SECONDS and then lets the player go on. The
 * constructor builds the nodes and the "reveal" animation; _enter_tree hides the text and _ready
 * starts the animation. Whether that animation is playing is the state both input handlers ask:
 * "next" jumps to its end, and Continue leaves only when it has stopped. Its finishing also gives
 * the button its live look.
 */
#include "intro/Disclaimer.h"

#include <cmath>

#include "engine/StoryLook.h"
#include "services/Globals.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/controls/Button.h"
#include "platform/controls/ColorRect.h"
#include "platform/controls/Label.h"
#include "platform/controls/RichTextLabel.h"
#include "platform/draw/Renderer.h"
#include "platform/input/InputMap.h"
#include "platform/scene/AnimationPlayer.h"
#include "platform/scene/SceneTree.h"

namespace qm {

namespace {

constexpr double W = Renderer::CANVAS_WIDTH;
constexpr double H = Renderer::CANVAS_HEIGHT;
constexpr Vec2 PANEL_SIZE{1400, 900};

}  // namespace

const char* const Disclaimer::TEXT =
    "[center]This game is for adults only.[/center]\n\n"
    "It deals with debt, money trouble, temptation, violence and other grown-up themes, "
    "and some of its scenes are meant for mature players. If you are under eighteen, or under the "
    "age of majority where you live, please stop here.\n\n"
    "Everything in it is made up. The city, the office, its clients, human and otherwise, "
    "and every name in the story are fiction; any likeness to real people, places or businesses is chance. "
    "The lending office is not a real lender, and nothing in the game is financial advice.\n\n"
    "[center][color=#ffb347]Borrow carefully. Play kindly.[/color][/center]";

Disclaimer::Disclaimer() : Control("Disclaimer") {
    set_rect(Rect2(0, 0, W, H));
    set_mouse_filter(MouseFilter::Ignore);
    auto* background = add<ColorRect>("Background", Color(0.043, 0.063, 0.125));
    background->set_rect(Rect2(0, 0, W, H));
    background->set_mouse_filter(MouseFilter::Ignore);

    auto* panel = add<ColorRect>("Panel");
    panel->set_style(story_look::dialogue_panel());
    // Centred and rounded down to whole pixels: on a 1920 by 1080 canvas the corner is at 260, 90.
    panel->set_rect(Rect2(std::floor((W - PANEL_SIZE.x) / 2), std::floor((H - PANEL_SIZE.y) / 2), PANEL_SIZE.x,
                          PANEL_SIZE.y));
    panel->set_mouse_filter(MouseFilter::Ignore);

    // The text and the button lie over the panel as children of the screen
    // itself, where the game reaches them.
    const Vec2 at = panel->position();
    // Unlike the text and the button, the heading is a child of the panel, so its rectangle starts
    // from the panel's corner and does not add `at`.
    auto* heading = panel->add<Label>("Heading", "BEFORE YOU BEGIN");
    heading->set_font(FontStyle::Bold);
    heading->set_font_size(52);
    heading->set_font_color(theme::accent_bright);
    heading->set_align(HAlign::Center);
    heading->set_rect(Rect2(0, 50, PANEL_SIZE.x, 70));

    NOTIFICATION = add<RichTextLabel>("NOTIFICATION");
    NOTIFICATION->set_font_size(30);
    NOTIFICATION->set_font_color(story_look::text);
    NOTIFICATION->set_line_spacing(8);
    // Measured down the panel, the text has 150 to 740 and the button 770 to 842, so a change to
    // either height has to respect the 30 pixels between them.
    NOTIFICATION->set_rect(Rect2(at.x + 90, at.y + 150, PANEL_SIZE.x - 180, 590));
    NOTIFICATION->set_text(TEXT);

    CONTINUE = add<Button>("Continue", "Continue");
    CONTINUE->set_look(waiting_look());
    CONTINUE->set_font_size(30);
    CONTINUE->set_rect(Rect2(at.x + std::floor((PANEL_SIZE.x - 300) / 2), at.y + PANEL_SIZE.y - 130, 300, 72));
    CONTINUE->pressed.connect(this, [this] { _on_Continue_pressed(); });

    SFX = add<AudioPlayer>("Sfx");
    SFX->set_stream("assets/audio/click.wav");
    SFX->set_bus("effects");

    ANIM = add<AnimationPlayer>("AnimationPlayer");
    RichTextLabel* label = NOTIFICATION;
    // Counted once, after set_text; a text set later would still be revealed up to the old count.
    // The track rounds down, so a value of 12.9 shows 12 characters.
    const double total = label->get_total_character_count();
    ANIM->add_animation("reveal", REVEAL_SECONDS)
        .track([label](double n) { label->set_visible_characters(static_cast<int>(std::floor(n))); },
               {{0, 0}, {REVEAL_SECONDS, total}});
    // Continue looks live only once it goes on.
    ANIM->animation_finished.connect(this, [this](const std::string&) { CONTINUE->set_look(live_look()); });
}

ButtonLook Disclaimer::live_look() {
    ButtonLook b = story_look::nav_button();
    b.font_size = 30;
    return b;
}

// While the text is still being revealed a press only clicks, so the button
// wears its disabled look in every state (it still takes the press, which
// plays its sound).
ButtonLook Disclaimer::waiting_look() {
    // Starts from the live look, so that the later swap changes nothing but the state styles and
    // the text colours.
    ButtonLook b = live_look();
    b.normal = b.hover = b.pressed = b.disabled;
    b.font_color = b.font_color_hover = b.font_color_pressed = b.font_color_disabled;
    return b;
}

Disclaimer::~Disclaimer() = default;

// Hidden before _ready starts the reveal, so the whole notice does not flash up first.
void Disclaimer::_enter_tree() { NOTIFICATION->set_visible_characters(0); }

void Disclaimer::_ready() { ANIM->play("reveal"); }

// The action is marked handled even when the reveal is over, but then it does nothing more:
// leaving the screen takes the button.
void Disclaimer::_unhandled_input(InputEvent& event) {
    if (!InputMap::instance().is_action_pressed(event, "next")) return;
    event.handled = true;
    if (ANIM->is_playing()) ANIM->advance_to_end();
}

void Disclaimer::_on_Continue_pressed() {
    SFX->play();
    if (ANIM->is_playing()) return;
    next_scene();
}

void Disclaimer::next_scene() {
    // Without Globals the way on is the menu, as in a build that is not a prototype.
    Globals* g = Globals::get();
    const char* next = g && g->prototype ? "game/Game" : "game/Menu";
    Globals::leave_for(*this, next);
}

}  // namespace qm
