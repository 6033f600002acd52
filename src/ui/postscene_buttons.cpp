/*
 * Builds a fixed-size picture button with a wrapped caption hung beneath it, and turns the base
 * button's press into button_clicked. The signal reads story_keys and week at the moment of the
 * press, so both may be set after construction. Drawing lets the base paint first and then lays
 * the ring over the result.
 */
#include "ui/postscene_buttons.h"

#include "platform/controls/Label.h"
#include "platform/draw/Theme.h"
#include "services/Sound.h"

namespace qm {

postscene_buttons::postscene_buttons(std::string name) : TextureButton(std::move(name)) {
    set_expand(true);
    set_custom_minimum_size(PICTURE_SIZE);
    set_size(PICTURE_SIZE);
    set_focus_mode(FocusMode::All);
    CAPTION = add<Label>("Caption");
    // Full names run wider than the picture; they wrap onto a second line
    // rather than into the caption of the next picture.
    CAPTION->set_rect(Rect2(0, PICTURE_SIZE.y + CAPTION_GAP, PICTURE_SIZE.x, CAPTION_HEIGHT));
    CAPTION->set_align(HAlign::Center);
    CAPTION->set_autowrap(true);
    CAPTION->set_font_size(24);
    CAPTION->set_font_color(Color(0.937, 0.902, 0.824));
    pressed.connect(this, [this] {
        // With no Sound service the click is skipped, but the signal below is still sent.
        if (Sound* sound = Sound::get()) sound->play_click();
        button_clicked.emit(story_keys, week);
    });
}

void postscene_buttons::set_caption(const std::string& text) { CAPTION->set_text(text); }

void postscene_buttons::_enter_tree() { add_to_group(GROUP); }

void postscene_buttons::_draw(Renderer& renderer) {
    TextureButton::_draw(renderer);
    Rect2 r = global_rect();
    // Keyboard focus brightens the ring as hovering does, but hovering alone thickens it from 2 to
    // 4.
    Color edge = is_hovered() || has_visible_focus() ? theme::accent_bright
                                                     : Color(theme::accent.r, theme::accent.g, theme::accent.b, 0.5);
    draw_ring(renderer, r, edge, is_hovered() ? 4 : 2, 10, 0);
}

}  // namespace qm
