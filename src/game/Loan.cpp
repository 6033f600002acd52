/*
 * Runs a numeric pad that collects an amount as a string of digits and emits it as a number on
 * confirmation. Mouse and keyboard meet in _on_key_pressed(), which edits active_string and then
 * calls update_keycode() to repair, show and speak it. show_loan() opens or closes the pad and
 * resets the amount, while confirming closes the pad before the amount goes out. A refusal takes
 * the title's place until its timer runs out or the pad closes.
 */
#include "game/Loan.h"

#include "game/Money.h"
#include "services/SelfVoicing.h"
#include "platform/controls/Button.h"
#include "platform/controls/ColorRect.h"
#include "platform/controls/GridContainer.h"
#include "platform/controls/Label.h"
#include "platform/input/InputEvent.h"
#include "platform/scene/AnimationPlayer.h"
#include "platform/scene/Timer.h"
#include "ui/OfficeLook.h"
#include "ui/PanelIntro.h"

namespace qm {

namespace {

constexpr Vec2 KEY_SIZE{128, 84};
// Confirm stands apart from the last row of keys, so it reads as the way on.
constexpr double CONFIRM_GAP = 30;
constexpr double CONFIRM_HEIGHT = 80;
constexpr double KEY_GAP = 16;
constexpr double NUMPAD_TOP = 220;
constexpr double MARGIN = 42;
constexpr int REFUSAL_SIZE = 25;
// What each key shows; the names are what the pad is wired by.
constexpr const char* KEY_TEXTS[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "C", "0", "\u232B"};

}  // namespace

Loan::Loan() : Control("Loan") {
    set_custom_minimum_size(SIZE);
    set_size(SIZE);
    set_mouse_filter(MouseFilter::Stop);

    office_look::add_backing(*this, SIZE, 10);

    auto* title = add<Label>("Title", "Loan amount");
    title->set_font(FontStyle::Bold);
    title->set_font_size(office_look::TITLE_SIZE);
    title->set_font_color(story_look::gold_bright);
    title->set_align(HAlign::Center);
    title->set_rect(Rect2(0, 30, SIZE.x, 40));

    auto* display = add<ColorRect>("Display");
    display->set_style(office_look::display());
    display->set_rect(Rect2(MARGIN, 90, SIZE.x - 2 * MARGIN, 100));
    display->set_mouse_filter(MouseFilter::Ignore);

    AMOUNT = add<Label>("Amount");
    AMOUNT->set_font(FontStyle::Bold);
    AMOUNT->set_font_size(office_look::AMOUNT_SIZE);
    AMOUNT->set_font_color(office_look::money);
    AMOUNT->set_align(HAlign::Right);
    AMOUNT->set_valign(VAlign::Center);
    // Covers the same band as the display behind it, inset by 20 on both sides, so the digits end
    // short of the frame.
    AMOUNT->set_rect(Rect2(MARGIN + 20, 90, SIZE.x - 2 * MARGIN - 40, 100));

    NUMPAD = add<GridContainer>("Numpad");
    NUMPAD->set_columns(3);
    NUMPAD->set_separation(KEY_GAP, KEY_GAP);
    NUMPAD->set_mouse_filter(MouseFilter::Ignore);
    // 3 * 128 + 2 * 16 = 416, which centred in 500 leaves 42 on both sides. That equals MARGIN, so
    // the keys line up with the display.
    const double pad_width = 3 * KEY_SIZE.x + 2 * KEY_GAP;
    NUMPAD->set_position({(SIZE.x - pad_width) / 2, NUMPAD_TOP});
    for (int i = 0; i < 12; ++i) {
        // The names run from Key1 to Key12, one above the index, and _on_key_pressed() reads the
        // number back out of them.
        auto* key = NUMPAD->add<Button>("Key" + std::to_string(i + 1), KEY_TEXTS[i]);
        key->set_look(office_look::key());
        key->set_custom_minimum_size(KEY_SIZE);
        key->set_focus_mode(FocusMode::All);
        // "C" and the erase sign say little when read aloud, so these two keys get words.
        if (i == 9 || i == 11) key->set_accessible_name(i == 9 ? "Clear" : "Erase");
    }

    CONFIRM = add<Button>("ConfirmLoan", "Confirm");
    CONFIRM->set_look(office_look::confirm());
    CONFIRM->set_focus_mode(FocusMode::All);
    // 220 + 4 * 84 + 3 * 16 = 604, so Confirm spans 634 to 714 and leaves 46 below it.
    const double keys_bottom = NUMPAD_TOP + 4 * KEY_SIZE.y + 3 * KEY_GAP;
    CONFIRM->set_rect(Rect2((SIZE.x - pad_width) / 2, keys_bottom + CONFIRM_GAP, pad_width, CONFIRM_HEIGHT));
    CONFIRM->pressed.connect(this, [this] { _on_ConfirmLoan_pressed(); });

    ANIM = add<AnimationPlayer>("Anim");
    add_panel_intro(*ANIM, *this, {}, {}, 0.35);
    build_refusal();
}

// Must run after the constructor has added Title, which is looked up by name here.
void Loan::build_refusal() {
    // A refusal stands where the title was, in two lines when it must.
    TITLE = get<Label>("Title");
    REFUSAL = add<Label>("Refusal");
    REFUSAL->set_font(FontStyle::Bold);
    REFUSAL->set_font_size(REFUSAL_SIZE);
    REFUSAL->set_font_color(office_look::money_out);
    REFUSAL->set_shadow_color(story_look::text_shadow);
    REFUSAL->set_align(HAlign::Center);
    REFUSAL->set_valign(VAlign::Center);
    REFUSAL->set_autowrap(true);
    REFUSAL->set_mouse_filter(MouseFilter::Ignore);
    REFUSAL->set_rect(Rect2(MARGIN / 2, 12, SIZE.x - MARGIN, 76));
    REFUSAL->hide();
    REFUSAL_TIMER = add<Timer>("RefusalTimer", REFUSAL_SECONDS, true);
    REFUSAL_TIMER->timeout.connect(this, [this] { end_refusal(); });
}

Loan::~Loan() = default;

void Loan::_enter_tree() {
    // Every child of the pad is wired by its name, so a key added to the pad
    // later finds its handler the same way.
    if (!connected_) {
        // The pad may enter the tree more than once, and wiring the keys again would make one
        // press type its digit twice.
        connected_ = true;
        for (const auto& child : NUMPAD->children()) {
            auto* key = dynamic_cast<BaseButton*>(child.get());
            if (!key) continue;
            std::string name = key->name();
            key->pressed.connect(this, [this, name] { _on_key_pressed(name); });
        }
    }
    show_loan(false);
    update_keycode();
}

// show_loan(true) leaves a refusal standing, so the pad can be reopened before or after this call.
// Closing the pad ends it.
void Loan::refuse(const std::string& why) {
    REFUSAL->set_text(why);
    REFUSAL->show();
    TITLE->hide();
    REFUSAL_TIMER->start(REFUSAL_SECONDS);
}

// Also called when no refusal is showing, where it changes nothing visible.
void Loan::end_refusal() {
    REFUSAL_TIMER->stop();
    REFUSAL->hide();
    TITLE->show();
}

void Loan::_unhandled_input(InputEvent& event) {
    if (!showing || !is_visible_in_tree() || !event.pressed || event.kind != InputEvent::Kind::Key) return;
    // Ctrl, Alt and the system key belong to shortcuts (Alt+Enter is full
    // screen), not to the amount.
    if (event.mods & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) return;
    SDL_Keycode k = event.key;
    std::string key;
    // Both digit runs are consecutive key codes, so the 7 key gives 7 - 1 + 1, "Key7". Zero is
    // handled apart because its key is Key11 on the pad. Held digits and Backspace repeat, as only
    // Enter looks at echo.
    if (k >= SDLK_1 && k <= SDLK_9) key = "Key" + std::to_string(k - SDLK_1 + 1);
    else if (k >= SDLK_KP_1 && k <= SDLK_KP_9) key = "Key" + std::to_string(k - SDLK_KP_1 + 1);
    else if (k == SDLK_0 || k == SDLK_KP_0) key = "Key11";
    else if (k == SDLK_BACKSPACE) key = "Key12";
    if (!key.empty()) {
        event.handled = true;
        _on_key_pressed(key);
    } else if ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && !event.echo) {
        // A held Enter confirms once, not the pad that reopens after a refusal.
        event.handled = true;
        _on_ConfirmLoan_pressed();
    }
}

void Loan::show_loan(bool on) {
    if (on) {
        // The cast lets the pad open where that node is absent or of another type. Nothing in this
        // class hides the blocker again.
        if (auto* blocker = dynamic_cast<CanvasItem*>(get_node("../../blocker"))) blocker->show();
    }
    loan_mode = on;
    showing = on;
    set_visible(on);
    if (on) play_panel_intro(*ANIM, *this, true);
    else end_refusal();
    active_string = "0";
    update_keycode();
}

// Reads up to the first character that is not a digit: "250" goes 2, 25, 250, and an empty string
// gives 0. Seven typed digits reach at most 9,999,999, far inside the range of the type.
std::int64_t Loan::amount() const {
    std::int64_t n = 0;
    for (char c : active_string) {
        if (c < '0' || c > '9') break;
        n = n * 10 + (c - '0');
    }
    return n;
}

void Loan::update_keycode() {
    // Clear and erase can leave the string empty. It becomes "0" again here, which append_key()
    // needs to recognise an untouched amount.
    if (active_string.empty() || amount() < 0) active_string = "0";
    AMOUNT->set_text(money_text(amount()));
    if (is_visible_in_tree()) SelfVoicing::say_amount(AMOUNT->text());
}

// A lone "0" is replaced, so "0" then "5" gives "5" and more zeros stay "0". An eighth digit is
// dropped. The length is checked before appending, so digit should be a single character.
void Loan::append_key(const std::string& digit) {
    if (active_string == "0")
        active_string = digit;
    else if (active_string.size() < MAX_DIGITS)
        active_string += digit;
}

void Loan::erase_key() {
    if (!active_string.empty()) active_string.pop_back();
}

void Loan::_on_key_pressed(const std::string& key) {
    key_pressed.emit(key);
    // Drops the three letters of "Key": "Key11" gives 11, which types a 0. A longer name must go
    // on with a number, as std::stoi throws otherwise.
    int n = key.size() > 3 ? std::stoi(key.substr(3)) : 0;
    if (n >= 1 && n <= 9)
        append_key(std::to_string(n));
    else if (n == 10)
        active_string = "";
    else if (n == 11)
        append_key("0");
    else if (n == 12)
        erase_key();
    update_keycode();
}

// The pad is closed before the signal, so a listener that refuses the amount can reopen it inside
// the handler without that being undone here. Zero is passed on like any other amount.
void Loan::_on_ConfirmLoan_pressed() {
    std::int64_t value = amount();
    end_refusal();
    loan_mode = false;
    showing = false;
    set_visible(false);
    confirmed.emit(value);
}

}  // namespace qm
