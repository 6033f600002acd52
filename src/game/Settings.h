#pragma once
// The settings panel over the main menu (and the pause menu), in two pages.
// General: volume sliders for the buses "Master", "background" and
// "effects" (a linear factor from 0 to 1, heard at once), a text-speed
// slider of five notches from slow to fast, the text size, full screen and
// solid boxes. Access: self-voicing, the reading font and its line spacing,
// reduced motion, sound captions, the auto-advance wait and the dialogue
// boxes' opacity. Apply stores everything and writes the settings file,
// Default puts the defaults on the panel (nothing written), Close hides it.
// Every slider shows its value beside it; the panel takes the player's text
// size and grows to fit what it holds. The settings live in Globals; the
// panel edits them.
// Nodes: Shade, Panel (Title; Tabs with General and Access; Volumes with
// Master, BGM, SFX, TextSpeed and TextSize, each holding Label, Slow,
// Slider, Fast and Value; FullScreen; SolidBoxes; Access with AutoWait,
// BoxOpacity and LineSpacing rows and the check boxes SelfVoicing,
// ReadingFont, ReduceMotion and Captions; Buttons with Apply, Default,
// Close), Anim, Sfx, Sfx2.
#include <array>
#include <string>
#include <vector>

#include "platform/controls/Control.h"
#include "platform/controls/HSlider.h"

namespace qm {

class AnimationPlayer;
class AudioPlayer;
class Button;
class CheckBox;
class ColorRect;
class HSlider;
class Label;
class VBoxContainer;

class Settings : public Control {
public:
    static constexpr double INTRO_SECONDS = 0.35;
    static constexpr double VOLUME_STEP = 0.05;
    static constexpr double AUTO_WAIT_STEP = 0.25;
    static constexpr double BOX_OPACITY_STEP = 5;
    // The panel's type at 100 % text size; the player's text size scales it.
    static constexpr int FONT_SIZE = 28;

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

    // The page on show: "General" or "Access".
    void show_page(const std::string& page);
    const std::string& page() const { return page_; }

    HSlider* master_slider() const { return MASTER; }
    HSlider* bgm_slider() const { return BGM; }
    HSlider* sfx_slider() const { return SFX; }
    HSlider* text_speed_slider() const { return TEXT_SPEED; }
    CheckBox* full_screen_box() const { return FULL_SCREEN; }
    HSlider* text_size_slider() const { return TEXT_SIZE; }
    CheckBox* solid_boxes_box() const { return SOLID_BOXES; }
    CheckBox* self_voicing_box() const { return SELF_VOICING; }
    CheckBox* reading_font_box() const { return READING_FONT; }
    CheckBox* reduce_motion_box() const { return REDUCE_MOTION; }
    CheckBox* captions_box() const { return CAPTIONS; }
    HSlider* auto_wait_slider() const { return AUTO_WAIT; }
    HSlider* box_opacity_slider() const { return BOX_OPACITY; }
    HSlider* line_spacing_slider() const { return LINE_SPACING; }
    ColorRect* panel() const { return PANEL; }
    AnimationPlayer* anim() const { return ANIM; }

protected:
    void _enter_tree() override;

private:
    struct Row {
        Control* row;
        Label* label;
        Label* slow;
        HSlider* slider;
        Label* fast;
        Label* value;
    };
    HSlider* add_row(Control* parent, const std::string& name, const std::string& label, const std::string& slow,
                     const std::string& fast, HSlider::ValueText value_text);
    CheckBox* add_check(Control* parent, const std::string& name, const std::string& text);
    void sounds_for(Control* control, bool press);
    // Sizes every text, row and the panel itself for the player's text size.
    void lay_out();
    void show_value(const Row& row);

    ColorRect* PANEL = nullptr;
    Label* TITLE = nullptr;
    Control* TABS = nullptr;
    Button* GENERAL_TAB = nullptr;
    Button* ACCESS_TAB = nullptr;
    VBoxContainer* VOLUMES = nullptr;
    Control* ACCESS = nullptr;
    Control* BUTTONS = nullptr;
    HSlider* MASTER = nullptr;
    HSlider* BGM = nullptr;
    HSlider* SFX = nullptr;
    HSlider* TEXT_SPEED = nullptr;
    CheckBox* FULL_SCREEN = nullptr;
    HSlider* TEXT_SIZE = nullptr;
    CheckBox* SOLID_BOXES = nullptr;
    CheckBox* SELF_VOICING = nullptr;
    CheckBox* READING_FONT = nullptr;
    CheckBox* REDUCE_MOTION = nullptr;
    CheckBox* CAPTIONS = nullptr;
    HSlider* AUTO_WAIT = nullptr;
    HSlider* BOX_OPACITY = nullptr;
    HSlider* LINE_SPACING = nullptr;
    AnimationPlayer* ANIM = nullptr;
    AudioPlayer* SFX_PLAYER = nullptr;
    AudioPlayer* SFX2_PLAYER = nullptr;
    std::vector<Row> rows_;
    std::vector<CheckBox*> general_checks_, access_checks_;
    std::vector<Button*> buttons_;
    std::string page_ = "General";
    double rest_y_ = 0;
    int laid_out_size_ = 0;
    bool laid_out_face_ = false;
    bool set_up_ = false;
};

}  // namespace qm
