/*
 * Puts a question over the screen and reports the answer through one of two signals. ask opens the
 * panel; a click on a button or a key caught in _input ends in answer, which closes the panel and
 * then raises leave or stay. The showing flag ties these steps together: it is true from ask until
 * close, and while it is false input passes through and answers are dropped.
 */
#include "game/LeaveConfirm.h"

#include <SDL.h>

#include "platform/controls/Button.h"
#include "platform/controls/ColorRect.h"
#include "platform/controls/Label.h"
#include "platform/draw/Renderer.h"
#include "platform/input/InputMap.h"
#include "platform/scene/AnimationPlayer.h"
#include "ui/OfficeLook.h"
#include "ui/PanelIntro.h"

namespace qm {

namespace {

constexpr double W = Renderer::CANVAS_WIDTH;
constexpr double H = Renderer::CANVAS_HEIGHT;
constexpr Vec2 BUTTON_SIZE{260, 76};
constexpr double BUTTON_GAP = 40;
constexpr double PAD = 48;
constexpr Color DIM{0.02, 0.03, 0.06, 0.6};

bool is_key(const InputEvent& e, SDL_Keycode key) { return e.kind == InputEvent::Kind::Key && e.key == key; }
bool is_pad(const InputEvent& e, int button) { return e.kind == InputEvent::Kind::PadButton && e.button == button; }

}  // namespace

LeaveConfirm::LeaveConfirm() : Control("LeaveConfirm") {
    // It answers while the screen behind it stands still.
    set_pause_mode(PauseMode::Process);
    set_rect(Rect2(0, 0, W, H));
    set_mouse_filter(MouseFilter::Ignore);
    hide();

    auto* backdrop = add<ColorRect>("Backdrop", DIM);
    backdrop->set_rect(Rect2(0, 0, W, H));
    backdrop->set_mouse_filter(MouseFilter::Stop);

    const Vec2 at{(W - PANEL_SIZE.x) / 2, (H - PANEL_SIZE.y) / 2};
    auto* panel = add<Control>("Panel");
    panel->set_rect(Rect2(at, PANEL_SIZE));
    panel->set_mouse_filter(MouseFilter::Ignore);
    office_look::add_backing(*panel, PANEL_SIZE, 12, "Box", MouseFilter::Stop);

    QUESTION = add<Label>("Question");
    QUESTION->set_font(FontStyle::Bold);
    QUESTION->set_font_size(34);
    QUESTION->set_font_color(story_look::text);
    QUESTION->set_shadow_color(story_look::text_shadow);
    QUESTION->set_align(HAlign::Center);
    QUESTION->set_valign(VAlign::Center);
    QUESTION->set_autowrap(true);
    QUESTION->set_mouse_filter(MouseFilter::Ignore);
    // The text box is 884 wide and 120 high: 300 less 34 above and 146 for the buttons and the
    // space around them. A longer question wraps within that width.
    QUESTION->set_rect(Rect2(at + Vec2{PAD, 34}, {PANEL_SIZE.x - 2 * PAD, PANEL_SIZE.y - 34 - BUTTON_SIZE.y - 70}));

    // Leave on the left, Stay on the right, as the question reads.
    const double row = 2 * BUTTON_SIZE.x + BUTTON_GAP;
    // The buttons and their gap take 2 * 260 + 40 = 560, which leaves (980 - 560) / 2 = 210 on
    // either side; Leave starts 210 into the panel and Stay 510.
    const double top = at.y + PANEL_SIZE.y - BUTTON_SIZE.y - 40;
    LEAVE = add<Button>("Leave", "Leave");
    LEAVE->set_look(story_look::nav_button());
    LEAVE->set_font_size(30);
    LEAVE->set_rect(Rect2(at.x + (PANEL_SIZE.x - row) / 2, top, BUTTON_SIZE.x, BUTTON_SIZE.y));
    STAY = add<Button>("Stay", "Stay");
    STAY->set_look(office_look::confirm());
    STAY->set_rect(Rect2(at.x + (PANEL_SIZE.x - row) / 2 + BUTTON_SIZE.x + BUTTON_GAP, top, BUTTON_SIZE.x,
                         BUTTON_SIZE.y));
    for (Button* b : {LEAVE, STAY}) b->set_focus_mode(FocusMode::All);
    LEAVE->pressed.connect(this, [this] { answer(true); });
    STAY->pressed.connect(this, [this] { answer(false); });

    ANIM = add<AnimationPlayer>("Anim");
    add_panel_intro(*ANIM, *this, {}, {}, 0.25);
    hide_when_closed(*ANIM, *this);
}

LeaveConfirm::~LeaveConfirm() = default;

void LeaveConfirm::ask(const std::string& text) {
    QUESTION->set_text(text);
    showing = true;
    play_panel_intro(*ANIM, *this, true);
    STAY->grab_focus();
}

void LeaveConfirm::close() {
    if (!showing) return;
    showing = false;
    play_panel_intro(*ANIM, *this, false);
}

void LeaveConfirm::answer(bool leaving) {
    // A second press while the panel fades away answers nothing.
    if (!showing) return;
    // The panel closes before the signal goes out, so a handler finds showing false and may call
    // ask again at once without its new question being closed.
    close();
    if (leaving) leave.emit();
    else stay.emit();
}

void LeaveConfirm::_input(InputEvent& event) {
    // Only presses are held back; releases go on to the other nodes.
    if (!showing || !event.pressed) return;
    const InputMap& map = InputMap::instance();
    // The window's own keys (full screen, screenshot) still work.
    if (map.is_action(event, "fullscreen") || map.is_action(event, "screenshot")) return;
    if (event.kind != InputEvent::Kind::Key && event.kind != InputEvent::Kind::PadButton) return;
    // The question holds the keyboard: nothing behind it hears a key.
    event.handled = true;
    if (map.is_action(event, "cancel")) {
        answer(false);
        return;
    }
    // With two buttons each of these keys means the same, the other button, so they share one
    // toggle. When Leave does not have the focus, Leave takes it.
    bool across = is_key(event, SDLK_TAB) || is_key(event, SDLK_LEFT) || is_key(event, SDLK_RIGHT) ||
                  is_pad(event, SDL_CONTROLLER_BUTTON_DPAD_LEFT) || is_pad(event, SDL_CONTROLLER_BUTTON_DPAD_RIGHT) ||
                  is_pad(event, SDL_CONTROLLER_BUTTON_DPAD_UP) || is_pad(event, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    if (across) {
        (LEAVE->has_focus() ? STAY : LEAVE)->grab_focus();
        return;
    }
    bool press = is_key(event, SDLK_RETURN) || is_key(event, SDLK_KP_ENTER) || is_key(event, SDLK_SPACE) ||
                 is_pad(event, SDL_CONTROLLER_BUTTON_A);
    // Echoes, the repeats of a key held down, do not answer, so a key still held from the screen
    // behind cannot settle the question. Unless Leave has the focus, the answer is Stay.
    if (press && !event.echo) answer(LEAVE->has_focus());
}

}  // namespace qm
