/*
 * Builds the panel on which the player picks an interest rate with a slider, reads it in large
 * figures and confirms it. No field but the slider keeps the rate: moving it rewrites the figures,
 * and confirming sends its current value out through the confirmed signal. Entering the tree hides
 * the panel and writes the figures; after that show_slider opens and closes it.
 */
#include "game/Interest.h"

#include <cmath>
#include <cstdio>

#include "services/SelfVoicing.h"
#include "platform/controls/Button.h"
#include "platform/controls/ColorRect.h"
#include "platform/controls/HSlider.h"
#include "platform/controls/Label.h"
#include "platform/scene/AnimationPlayer.h"
#include "ui/OfficeLook.h"
#include "ui/PanelIntro.h"

namespace qm {

namespace {
constexpr double MARGIN = 48;
}

Interest::Interest() : Control("Interest") {
    set_custom_minimum_size(SIZE);
    set_size(SIZE);

    office_look::add_backing(*this, SIZE, 10);

    auto* title = add<Label>("Title", "Interest rate");
    title->set_font(FontStyle::Bold);
    title->set_font_size(office_look::TITLE_SIZE);
    title->set_font_color(story_look::gold_bright);
    title->set_align(HAlign::Center);
    title->set_rect(Rect2(0, 30, SIZE.x, 40));

    AMOUNT = add<Label>("Amount");
    AMOUNT->set_font(FontStyle::Bold);
    AMOUNT->set_font_size(office_look::AMOUNT_SIZE);
    AMOUNT->set_font_color(office_look::amber_core);
    AMOUNT->set_align(HAlign::Center);
    AMOUNT->set_valign(VAlign::Center);
    AMOUNT->set_rect(Rect2(0, 84, SIZE.x, 80));

    SLIDER = add<HSlider>("HSlider");
    SLIDER->set_range(MIN_RATE, MAX_RATE, STEP);
    SLIDER->set_value_no_signal(START_RATE);
    SLIDER->set_focus_mode(FocusMode::All);
    SliderLook look = SLIDER->look();
    look.track_height = 12;
    look.grabber_size = 40;
    SLIDER->set_look(look);
    SLIDER->set_rect(Rect2(MARGIN, 186, SIZE.x - 2 * MARGIN, 48));
    SLIDER->value_changed.connect(this, [this](double v) { _on_HSlider_value_changed(v); });
    SLIDER->set_accessible_name("Interest rate");
    SLIDER->set_value_text(rate_text);

    // The ends of the scale, so the player knows how far the slider goes.
    for (auto [name, value, align] : {std::tuple{"Low", MIN_RATE, HAlign::Left}, {"High", MAX_RATE, HAlign::Right}}) {
        auto* end = add<Label>(name, rate_text(value));
        end->set_font_size(22);
        end->set_font_color(theme::text_dim);
        end->set_align(align);
        // The slider spans 48 to 512 of the 560 wide panel and these labels 40 to 520, so each end
        // figure reaches 8 past the slider's own rectangle.
        end->set_rect(Rect2(MARGIN - 8, 240, SIZE.x - 2 * MARGIN + 16, 30));
    }

    CONFIRM = add<Button>("ConfirmInterest", "Confirm");
    CONFIRM->set_look(office_look::confirm());
    CONFIRM->set_focus_mode(FocusMode::All);
    CONFIRM->set_rect(Rect2((SIZE.x - 300) / 2, SIZE.y - 36 - 76, 300, 76));
    CONFIRM->pressed.connect(this, [this] { _on_ConfirmInterest_pressed(); });

    ANIM = add<AnimationPlayer>("Anim");
    add_panel_intro(*ANIM, *this, {}, {}, 0.35);
}

Interest::~Interest() = default;

std::string Interest::rate_text(double value) {
    char buffer[32];
    // A whole rate such as 5 gives "5%"; for the rest %g drops trailing zeros, so 7.5 gives
    // "7.5%".
    if (value == std::floor(value))
        std::snprintf(buffer, sizeof buffer, "%.0f%%", value);
    else
        std::snprintf(buffer, sizeof buffer, "%g%%", value);
    return buffer;
}

void Interest::_enter_tree() {
    show_slider(false);
    // The start value was set without a signal, so the change handler has not written the figures
    // yet; they are filled in here.
    AMOUNT->set_text(rate_text(SLIDER->value()));
}

void Interest::show_slider(bool on) {
    // The old state is read before it is overwritten, so a repeated show_slider(true) neither
    // replays the intro nor takes the focus again.
    bool was = visible();
    set_visible(on);
    if (on && !was) play_panel_intro(*ANIM, *this, true);
    // Read aloud, the slider takes the keys at once: Left and Right set the rate.
    if (on && !was && SelfVoicing::on()) SLIDER->grab_focus();
}

void Interest::_on_HSlider_value_changed(double value) { AMOUNT->set_text(rate_text(value)); }

void Interest::_on_ConfirmInterest_pressed() { confirmed.emit(SLIDER->value()); }

}  // namespace qm
