#pragma once
// The settings panel over the main menu: volume sliders for the buses
// "Master", "background" and "effects" (a linear factor from 0 to 1, heard
// at once), a text-speed slider of five notches from slow to fast, a
// full-screen check box, and Apply (store text speed and full screen, write
// the settings file), Default (the default settings on the panel, nothing
// written) and Close. The settings live in Globals; the panel edits them.
// Nodes: Shade, Panel (Title, Volumes with Master, BGM, SFX and TextSpeed,
// each holding a Slider; FullScreen; Buttons with Apply, Default, Close),
// Anim, Sfx, Sfx2.
#include <array>
#include <string>

#include "platform/controls/Control.h"

namespace qm {

class AnimationPlayer;
class AudioPlayer;
class Button;
class CheckBox;
class HSlider;

class Settings : public Control {
public:
    static constexpr double INTRO_SECONDS = 0.35;
    static constexpr double VOLUME_STEP = 0.05;

    Settings();
    ~Settings() override;

    bool showing = false;
    // The stored text speed (seconds per character) of each slider notch,
    // from slow to fast.
    static constexpr std::array<double, 5> text_speeds = {0.1, 0.08, 0.05, 0.03, 0.01};

    void show_settings(bool show);
    void update_UI();
    void _on_volume_changed(double value, const std::string& bus);

    void _on_Apply_pressed();
    void _on_Default_pressed();
    void _on_Close_pressed();

    HSlider* master_slider() const { return MASTER; }
    HSlider* bgm_slider() const { return BGM; }
    HSlider* sfx_slider() const { return SFX; }
    HSlider* text_speed_slider() const { return TEXT_SPEED; }
    CheckBox* full_screen_box() const { return FULL_SCREEN; }
    HSlider* text_size_slider() const { return TEXT_SIZE; }
    CheckBox* solid_boxes_box() const { return SOLID_BOXES; }
    AnimationPlayer* anim() const { return ANIM; }

protected:
    void _enter_tree() override;

private:
    HSlider* add_row(Control* volumes, const std::string& name, const std::string& label);
    void sounds_for(Control* control, bool press);

    HSlider* MASTER = nullptr;
    HSlider* BGM = nullptr;
    HSlider* SFX = nullptr;
    HSlider* TEXT_SPEED = nullptr;
    CheckBox* FULL_SCREEN = nullptr;
    HSlider* TEXT_SIZE = nullptr;
    CheckBox* SOLID_BOXES = nullptr;
    AnimationPlayer* ANIM = nullptr;
    AudioPlayer* SFX_PLAYER = nullptr;
    AudioPlayer* SFX2_PLAYER = nullptr;
    bool set_up_ = false;
};

}  // namespace qm
