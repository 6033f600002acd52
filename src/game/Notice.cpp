/*
 * Shows a panel of text that holds the game still until the player confirms it. show_notice fills
 * in the placeholders, plays the panel in, pauses the tree and gives Confirm the focus.
 * _on_Confirm_pressed lifts the pause, sends the stored code out through confirmed and plays the
 * panel out. The showing flag ties the two together, so each notice is confirmed once.
 */
#include "game/Notice.h"

#include <algorithm>

#include "game/HUD.h"
#include "game/Money.h"
#include "services/SelfVoicing.h"
#include "platform/controls/Button.h"
#include "platform/controls/ColorRect.h"
#include "platform/controls/Label.h"
#include "platform/controls/RichTextLabel.h"
#include "platform/draw/Renderer.h"
#include "platform/scene/AnimationPlayer.h"
#include "platform/scene/SceneTree.h"
#include "ui/OfficeLook.h"
#include "ui/PanelIntro.h"

namespace qm {

namespace {

constexpr double W = Renderer::CANVAS_WIDTH;
constexpr double H = Renderer::CANVAS_HEIGHT;
constexpr double PAD = 56;
constexpr double PLATE_RISE = 28;  // how far the title plate stands above the panel
constexpr Color DIM{0.02, 0.03, 0.06, 0.6};

void replace_all(std::string& text, const std::string& from, const std::string& to) {
    // An empty search text is found at every position, so the loop below would never end.
    if (from.empty()) return;
    // The search goes on behind the inserted text, so a replacement that contains the placeholder
    // is not expanded again: "a" to "aa" turns "aba" into "aabaa" and stops.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

Notice::Notice() : Control("Notice") {
    // The one part of the office that runs while the game stands still.
    set_pause_mode(PauseMode::Process);
    set_rect(Rect2(0, 0, W, H));
    set_mouse_filter(MouseFilter::Ignore);
    hide();

    // show_notice takes the text itself and not this key, so the entry has to be looked up before
    // the call.
    notice_ref["game_intro1_end"] =
        "[center]This is your first night at the\n[color=#01d300]Orvane Lending Services Inc[/color].\n\n"
        "Your budget for tonight is %%BUDGET%%. Use your best judgement to select the best client to give loans "
        "and be wary of fraud.\n\nGoodluck!";

    BACKDROP = add<ColorRect>("Backdrop", DIM);
    BACKDROP->set_rect(Rect2(0, 0, W, H));

    // A little above the centre, but with the title plate clear of the
    // HUD's money totals, which are drawn in the same layer.
    const Vec2 at{(W - PANEL_SIZE.x) / 2, std::max((H - PANEL_SIZE.y) / 2 - 40, HUD::TOTALS_BOTTOM + PLATE_RISE + 8)};
    PANEL = add<Control>("Panel");
    PANEL->set_rect(Rect2(at, PANEL_SIZE));
    PANEL->set_mouse_filter(MouseFilter::Ignore);
    office_look::add_backing(*PANEL, PANEL_SIZE, 12, "Box", MouseFilter::Stop);

    NOTIFICATION = add<RichTextLabel>("NOTIFICATION");
    NOTIFICATION->set_font_size(31);
    NOTIFICATION->set_font_color(story_look::text);
    NOTIFICATION->set_shadow_color(story_look::text_shadow);
    NOTIFICATION->set_line_spacing(6);
    // The 130 kept free at the bottom holds the button's 76 and the 40 beneath it, which leaves 14
    // between text and button.
    NOTIFICATION->set_rect(Rect2(at + Vec2{PAD, 110}, {PANEL_SIZE.x - 2 * PAD, PANEL_SIZE.y - 110 - 130}));

    // The title sits in a gold plate over the panel's top edge.
    auto* plate = NOTIFICATION->add<ColorRect>("Plate");
    plate->set_style(story_look::name_plate());
    // The plate is a child of NOTIFICATION, so -PAD and -110 first lead back to the panel's
    // corner. NAME below repeats this rect and must change with it.
    plate->set_rect(Rect2(-PAD + (PANEL_SIZE.x - 420) / 2, -110 - PLATE_RISE, 420, 64));
    plate->set_mouse_filter(MouseFilter::Ignore);
    NAME = NOTIFICATION->add<Label>("NAME", "Notice");
    NAME->set_font(FontStyle::Bold);
    NAME->set_font_size(34);
    NAME->set_font_color(story_look::name_text);
    NAME->set_align(HAlign::Center);
    NAME->set_valign(VAlign::Center);
    NAME->set_rect(Rect2(-PAD + (PANEL_SIZE.x - 420) / 2, -110 - PLATE_RISE, 420, 64));

    CONFIRM = add<Button>("Confirm", "Confirm");
    CONFIRM->set_look(office_look::confirm());
    CONFIRM->set_focus_mode(FocusMode::All);
    CONFIRM->set_rect(Rect2(at + Vec2{(PANEL_SIZE.x - 300) / 2, PANEL_SIZE.y - 40 - 76}, {300, 76}));
    CONFIRM->pressed.connect(this, [this] { _on_Confirm_pressed(); });

    ANIM = add<AnimationPlayer>("Anim");
    add_panel_intro(*ANIM, *this, {}, {}, 0.4);
    hide_when_closed(*ANIM, *this);
}

Notice::~Notice() = default;

void Notice::show_notice(const std::string& content, const Value& code, const Value& title) {
    const Globals* globals = Globals::get();
    // Written anew on each call, so the text shows the budget of the moment, or 0 without Globals.
    filters["%%BUDGET%%"] = "[color=#01d300]" + money_text(globals ? globals->new_budget : 0) + "[/color]";
    std::string text = content;
    for (const auto& [placeholder, replacement] : filters) replace_all(text, placeholder, replacement);
    // A title that is not a string leaves the label's present text in place.
    if (title.is_string()) NAME->set_text(title.as_string());
    NOTIFICATION->set_text(text);
    play_panel_intro(*ANIM, *this, true);
    notice_code = code;
    showing = true;
    if (SceneTree* t = tree()) t->set_paused(true);
    CONFIRM->grab_focus();
    SelfVoicing::say_notice(NAME->text(), text + ". Enter to confirm.");
}

void Notice::_on_Confirm_pressed() {
    // Ignores further presses while the panel is still playing out, which would otherwise send
    // confirmed again.
    if (!showing) return;
    showing = false;
    // The pause is lifted before confirmed goes out, so listeners run with the tree already
    // unpaused.
    if (SceneTree* t = tree()) t->set_paused(false);
    // Sent as a copy, so a listener that changes notice_code does not alter the value being
    // delivered.
    Value code = notice_code;
    confirmed.emit(code);
    play_panel_intro(*ANIM, *this, false);
}

}  // namespace qm
