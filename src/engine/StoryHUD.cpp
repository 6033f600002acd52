/*
 * Builds the dialogue controls at fixed places on the canvas and keeps the choice column and the
 * reading markers arranged. The constructor makes all child controls once; later calls only fill,
 * show, hide or move them. Choices are matched to their buttons by node name, so the names given
 * in the constructor are part of the contract with whoever supplies the descriptions. Whatever
 * changes which choices show must end by centring the column again.
 */
#include "engine/StoryHUD.h"

#include <algorithm>

#include "engine/Choice.h"
#include "engine/DialogueBox.h"
#include "engine/HistoryPanel.h"
#include "engine/StoryLook.h"
#include "platform/controls/BoxContainer.h"
#include "platform/controls/Button.h"
#include "platform/controls/Label.h"
#include "platform/draw/Renderer.h"

namespace qm {

namespace {

using story_look::CLIENT_TEXT;
using story_look::MAIN_TEXT;
using story_look::PLAYER_TEXT;

constexpr Vec2 NAV_SIZE{170, 52};
constexpr Vec2 AID_SIZE{120, 52};
// The top edge shared by the navigation buttons, the reading aids and the markers, which together
// form one row.
constexpr double NAV_TOP = 1016;
constexpr double NAV_RIGHT = 1780;
constexpr double CHOICE_MIN_WIDTH = 620;
constexpr Vec2 CHOICES_CENTER{960, 560};
constexpr Vec2 MARKER_SIZE{210, 52};
constexpr double MARKER_GAP = 16;

}  // namespace

StoryHUD::StoryHUD() : Control("HUD") {
    set_rect({0, 0, Renderer::CANVAS_WIDTH, Renderer::CANVAS_HEIGHT});
    set_mouse_filter(MouseFilter::Ignore);

    DIALOGUE = add<DialogueBox>("DIALOGUE", CLIENT_TEXT, DialogueBox::Growth::Up);
    DIALOGUE2 = add<DialogueBox>("DIALOGUE2", PLAYER_TEXT, DialogueBox::Growth::Up);
    DIALOGUEMAIN = add<DialogueBox>("DIALOGUEMAIN", MAIN_TEXT, DialogueBox::Growth::Up);

    PREV = add<Button>("PREV", "\u25C0  BACK");
    NEXT = add<Button>("NEXT", "NEXT  \u25B6");
    for (Button* b : {PREV, NEXT}) {
        b->set_look(story_look::nav_button());
        b->set_size(NAV_SIZE);
        // Enter and Space belong to the "next" action, not to a focused button.
        b->set_focus_mode(FocusMode::None);
    }
    NEXT->set_position({NAV_RIGHT - NAV_SIZE.x, NAV_TOP});
    // The row is laid out from the right edge: NEXT starts at 1780 - 170 = 1610 and BACK at 1780 -
    // 340 - 14 = 1426.
    PREV->set_position({NAV_RIGHT - 2 * NAV_SIZE.x - 14, NAV_TOP});

    LOG = add<Button>("LOG", "LOG");
    AUTO = add<Button>("AUTO", "AUTO");
    // Not "SKIP": the story screens have a Skip of their own, which leaves
    // the whole sequence; this one only hurries through lines already read.
    SKIP = add<Button>("SKIP", FAST_TEXT);
    // Starts at the left edge of BACK, and each button then moves one width and a gap of 14
    // further left: LOG lands at 1292, AUTO at 1158 and SKIP at 1024.
    double left = NAV_RIGHT - 2 * NAV_SIZE.x - 14;
    for (Button* b : {LOG, AUTO, SKIP}) {
        b->set_look(story_look::nav_button());
        b->set_font_size(22);
        b->set_size(AID_SIZE);
        b->set_focus_mode(FocusMode::None);
        left -= AID_SIZE.x + 14;
        b->set_position({left, NAV_TOP});
        // The reading aids start hidden; nothing in this class shows them again, so the owner of
        // the HUD has to.
        b->hide();
    }
    AUTO->set_toggle_mode(true);
    SKIP->set_toggle_mode(true);

    AutoMarker = add<Label>("AutoMarker", "AUTO ▶");
    SkipMarker = add<Label>("SkipMarker", FAST_MARKER);
    for (Label* marker : {AutoMarker, SkipMarker}) {
        marker->set_font(FontStyle::Bold);
        marker->set_font_size(26);
        marker->set_font_color(story_look::gold_bright);
        marker->set_shadow_color(story_look::text_shadow);
        marker->set_align(HAlign::Right);
        marker->set_valign(VAlign::Center);
        marker->set_size(MARKER_SIZE);
        marker->set_mouse_filter(MouseFilter::Ignore);
        marker->hide();
    }
    show_markers(false, false);

    CHOICES = add<VBoxContainer>("Choices");
    CHOICES->set_separation(16);
    CHOICES->set_mouse_filter(MouseFilter::Ignore);
    for (int n = 1; n <= CHOICE_SLOTS; ++n) {
        // The names "choice1" to "choice5" are what render_choices() looks up by a description's
        // title.
        auto* choice = CHOICES->add<Choice>("choice" + std::to_string(n));
        choice->set_custom_minimum_size({CHOICE_MIN_WIDTH, 0});
    }

    // Added last so that the panel lies over the other controls.
    HISTORY = add<HistoryPanel>();
}

void StoryHUD::_ready() { toggle_choices(false); }

// Sets both markers from the flags given, so a caller passes the state of both even when just one
// has changed.
void StoryHUD::show_markers(bool auto_on, bool fast_on) {
    AutoMarker->set_visible(auto_on);
    SkipMarker->set_visible(fast_on);
    // In the button row, left of the reading aids' buttons: the top right
    // corner belongs to the screens' own Skip and the office's Menu. Only
    // the markers on show take a place, from the buttons leftwards.
    double right = LOG->position().x;
    // Takes the leftmost of the three buttons whatever their order, here SKIP at 1024, so the
    // first marker ends at 1024 - 16 = 1008 and starts at 798.
    for (Button* b : {AUTO, SKIP}) right = std::min(right, b->position().x);
    right -= MARKER_GAP;
    for (Label* marker : {AutoMarker, SkipMarker}) {
        // A hidden marker is passed over and uses no room. FAST alone stands at 798; with AUTO
        // also on it moves to 798 - 16 - 210 = 572.
        if (!marker->visible()) continue;
        marker->set_position({right - MARKER_SIZE.x, NAV_TOP});
        right -= MARKER_SIZE.x + MARKER_GAP;
    }
}

// Gathered afresh from the container at each call, in child order; children that are not choices
// are left out.
std::vector<Choice*> StoryHUD::choice_buttons() const {
    std::vector<Choice*> buttons;
    for (std::size_t i = 0; i < CHOICES->child_count(); ++i)
        if (auto* c = dynamic_cast<Choice*>(CHOICES->child(i))) buttons.push_back(c);
    return buttons;
}

bool StoryHUD::choices_visible() const {
    auto buttons = choice_buttons();
    return std::any_of(buttons.begin(), buttons.end(), [](Choice* c) { return c->visible(); });
}

void StoryHUD::toggle_choices(bool on) {
    for (Choice* c : choice_buttons()) c->set_visible(on);
    center_choices();
}

// Hiding every button first keeps choices of an earlier scene from staying on show when the new
// scene has fewer.
void StoryHUD::render_choices(const std::vector<ChoiceDescription>& choices) {
    toggle_choices(false);
    for (const ChoiceDescription& d : choices) {
        // The title must be the name of a button, such as "choice2". A description whose title
        // finds no choice button is skipped, and the others are still shown.
        auto* button = dynamic_cast<Choice*>(CHOICES->get_node(d.title));
        if (!button) continue;
        button->set_text(d.text);
        // The button carries its own response and outcome, so both can be read from it once it is
        // chosen.
        button->response = d.resp;
        button->outcome = d.outcome;
        button->show();
    }
    center_choices();
}

void StoryHUD::center_choices() {
    // The column is as wide as its widest caption and stays centred.
    CHOICES->set_size({0, 0});
    // Measured after the captions and the visibility are set. A column of 620 by 200, for example,
    // gets its corner at 960 - 310 = 650 and 560 - 100 = 460.
    Vec2 size = CHOICES->minimum_size();
    CHOICES->set_rect({CHOICES_CENTER - size / 2.0, size});
}

}  // namespace qm
