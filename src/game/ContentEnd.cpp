/*
 * Plays the closing screen in two animations, one after the other. The constructor stacks the
 * pictures, the words and the button, and sets up both players; _ready() starts the first. When
 * that reports its end, the handler starts the second, which fades in the words. The button stands
 * outside both animations, and pressing it leaves for the menu scene.
 */
#include "game/ContentEnd.h"

#include "engine/StoryLook.h"
#include "services/Globals.h"
#include "platform/controls/Button.h"
#include "platform/controls/ColorRect.h"
#include "platform/controls/Label.h"
#include "platform/draw/Renderer.h"
#include "platform/draw/Sprite.h"
#include "platform/draw/Theme.h"
#include "platform/scene/AnimationPlayer.h"
#include "platform/scene/SceneTree.h"
#include "services/Sound.h"
#include "ui/WayBack.h"

namespace qm {

namespace {
constexpr double W = Renderer::CANVAS_WIDTH;
constexpr double H = Renderer::CANVAS_HEIGHT;
constexpr const char* DAWN = "ui/content_end_dawn.svg";
constexpr const char* LAMPS = "ui/content_end_lamps.svg";
constexpr Vec2 ENDSCENE_SIZE{360, 72};
}  // namespace

ContentEnd::ContentEnd() : Control("ContentEnd") {
    set_rect(Rect2(0, 0, W, H));
    set_mouse_filter(MouseFilter::Ignore);
    add<ColorRect>("Background", Color(0.043, 0.063, 0.125))->set_rect(Rect2(0, 0, W, H));

    // Dawn over the street, and the office's lamps that go out as it comes.
    auto* dawn = add<Sprite>("Dawn", DAWN);
    // Uncentred and given the canvas size, each picture covers the screen from its top left
    // corner.
    dawn->set_centered(false);
    dawn->set_picture_size({W, H});
    auto* lamps = add<Sprite>("Lamps", LAMPS);
    lamps->set_centered(false);
    lamps->set_picture_size({W, H});

    MAINANIM = add<AnimationPlayer>("MainAnim");
    // Out of 2.4 s, the dawn reaches full strength at 1.68 s. The lamps hold until 1.2 s and then
    // dim to 0.15 at the end, so the two changes overlap and the lamps are never quite out.
    MAINANIM->add_animation("intro", MAIN_SECONDS)
        .track([dawn](double a) { dawn->set_modulate(Color(1, 1, 1, a)); }, {{0, 0}, {MAIN_SECONDS * 0.7, 1}})
        .track([lamps](double a) { lamps->set_modulate(Color(1, 1, 1, a)); },
               {{0, 1}, {MAIN_SECONDS * 0.5, 1}, {MAIN_SECONDS, 0.15}});

    // The three labels share this parent so that a single modulate fades them together.
    auto* end1 = add<Control>("End1");
    end1->set_rect(Rect2(0, 0, W, H));
    end1->set_mouse_filter(MouseFilter::Ignore);
    auto* title = end1->add<Label>("Title", "Umaga na.");
    title->set_font(FontStyle::Bold);
    title->set_font_size(84);
    title->set_font_color(theme::accent_bright);
    title->set_shadow_color({0, 0, 0, 0.7});
    title->set_align(HAlign::Center);
    title->set_rect(Rect2(0, 100, W, 110));
    auto* words = end1->add<Label>("Words", "The first night at Lola's office is over.\n"
                                             "The rain will be back tonight, and so will the clients.");
    words->set_font_size(38);
    words->set_font_color(Color(0.937, 0.902, 0.824));
    words->set_shadow_color({0, 0, 0, 0.7});
    words->set_align(HAlign::Center);
    words->set_rect(Rect2(0, 226, W, 120));
    auto* more = end1->add<Label>("More", "Salamat for working the night shift.");
    more->set_font_size(30);
    more->set_font_color(Color(1.0, 0.851, 0.541));
    more->set_shadow_color({0, 0, 0, 0.7});
    more->set_align(HAlign::Center);
    more->set_rect(Rect2(0, 366, W, 50));
    // The words must start out transparent: their animation begins only after the first has
    // finished, and until then they would lie over the dawn.
    end1->set_modulate(Color(1, 1, 1, 0));

    END1ANIM = end1->add<AnimationPlayer>("Anim");
    // The fade and the title's rise both end at 1.08 s, 60 percent of 1.8 s. The title's last key
    // has to match the position in its rect above, (0, 100), or it would come to rest somewhere
    // else.
    END1ANIM->add_animation("intro", END1_SECONDS)
        .track([end1](double a) { end1->set_modulate(Color(1, 1, 1, a)); }, {{0, 0}, {END1_SECONDS * 0.6, 1}})
        .track_vec2([title](Vec2 p) { title->set_position(p); }, {{0, Vec2(0, 140)}, {END1_SECONDS * 0.6, Vec2(0, 100)}});

    // The button is a child of the screen and not of End1, so the fade does not touch it and the
    // player can leave before the words appear.
    ENDSCENE = add<Button>("EndScene", "Main menu");
    ENDSCENE->set_look(story_look::nav_button());
    ENDSCENE->set_font_size(32);
    ENDSCENE->set_rect(Rect2((W - ENDSCENE_SIZE.x) / 2, 900, ENDSCENE_SIZE.x, ENDSCENE_SIZE.y));
    ENDSCENE->pressed.connect(this, [this] { _on_EndScene_pressed(); });

    // Connected here in the constructor, ahead of the play() in _ready(), so the end of the first
    // animation cannot be missed.
    MAINANIM->animation_finished.connect(this, [this](const std::string& n) { _on_MainAnim_animation_finished(n); });
}

void ContentEnd::_ready() { MAINANIM->play("intro"); }

void ContentEnd::_on_MainAnim_animation_finished(const std::string& name) {
    // The name test keeps any other animation added to MainAnim from starting the words.
    if (name == "intro") END1ANIM->play("intro");
}

void ContentEnd::_unhandled_input(InputEvent& event) { press_way_back(event, ENDSCENE); }

void ContentEnd::_on_EndScene_pressed() {
    // The click sound is optional; leaving the screen does not depend on it.
    if (Sound* sound = Sound::get()) sound->play_click();
    Globals::leave_for(*this, "game/Menu");
}

}  // namespace qm
