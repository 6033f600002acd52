#include "game/Settings.h"

#include <cmath>

#include "engine/StoryLook.h"
#include "game/Globals.h"
#include "platform/audio/AudioBus.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/audio/AudioServer.h"
#include "platform/controls/BoxContainer.h"
#include "platform/controls/Button.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ColorRect.h"
#include "platform/controls/HSlider.h"
#include "platform/controls/Label.h"
#include "platform/draw/Renderer.h"
#include "platform/scene/AnimationPlayer.h"
#include "sound/Sound.h"

namespace qm {

namespace {

constexpr double W = Renderer::CANVAS_WIDTH;
constexpr double H = Renderer::CANVAS_HEIGHT;
constexpr Vec2 PANEL_SIZE{1000, 800};
constexpr double LABEL_WIDTH = 260;
constexpr double END_WIDTH = 84;
constexpr double SLIDER_WIDTH = 480;
constexpr const char* PRESS_SOUND = "assets/audio/click.wav";
constexpr const char* HOVER_SOUND = "assets/audio/hover.wav";

Label* row_label(Node* parent, const std::string& name, const std::string& text, double width, HAlign align) {
    auto* l = parent->add<Label>(name, text);
    l->set_font_size(28);
    l->set_font_color(story_look::text);
    l->set_align(align);
    l->set_valign(VAlign::Center);
    l->set_custom_minimum_size({width, 52});
    return l;
}

}  // namespace

Settings::Settings() : Control("Settings") {
    set_rect(Rect2(0, 0, W, H));
    set_mouse_filter(MouseFilter::Ignore);

    auto* shade = add<ColorRect>("Shade", Color(0.02, 0.03, 0.06, 0.6));
    shade->set_rect(Rect2(0, 0, W, H));

    auto* panel = add<ColorRect>("Panel");
    panel->set_style(story_look::menu_panel());
    const double rest_y = std::floor((H - PANEL_SIZE.y) / 2);
    panel->set_rect(Rect2(std::floor((W - PANEL_SIZE.x) / 2), rest_y, PANEL_SIZE.x, PANEL_SIZE.y));

    auto* title = panel->add<Label>("Title", "SETTINGS");
    title->set_font(FontStyle::Bold);
    title->set_font_size(48);
    title->set_font_color(theme::accent_bright);
    title->set_shadow_color({0, 0, 0, 0.6});
    title->set_align(HAlign::Center);
    title->set_rect(Rect2(0, 34, PANEL_SIZE.x, 64));

    auto* volumes = panel->add<VBoxContainer>("Volumes");
    volumes->set_separation(18);
    volumes->set_mouse_filter(MouseFilter::Ignore);
    volumes->set_position({70, 132});
    MASTER = add_row(volumes, "Master", "Master volume");
    BGM = add_row(volumes, "BGM", "Music");
    SFX = add_row(volumes, "SFX", "Effects");
    for (HSlider* s : {MASTER, BGM, SFX}) {
        s->set_range(0, 1, VOLUME_STEP);
        // Each bus starts at its own full level.
        s->set_value_no_signal(1.0);
    }
    MASTER->value_changed.connect(this, [this](double v) { _on_volume_changed(v, "Master"); });
    BGM->value_changed.connect(this, [this](double v) { _on_volume_changed(v, "background"); });
    SFX->value_changed.connect(this, [this](double v) { _on_volume_changed(v, "effects"); });
    TEXT_SPEED = add_row(volumes, "TextSpeed", "Text speed");
    TEXT_SPEED->set_range(1, static_cast<double>(text_speeds.size()), 1);
    TEXT_SPEED->set_value_no_signal(3);
    // Reading settings beyond the basic ones: the size of the dialogue text
    // and opaque, high-contrast boxes.
    TEXT_SIZE = add_row(volumes, "TextSize", "Text size");
    TEXT_SIZE->set_range(1, static_cast<double>(std::size(Globals::TEXT_SIZES)), 1);
    TEXT_SIZE->set_value_no_signal(1);

    FULL_SCREEN = panel->add<CheckBox>("FullScreen", "Full screen");
    FULL_SCREEN->set_font_size(28);
    FULL_SCREEN->set_position({70 + LABEL_WIDTH + END_WIDTH + 12, 540});
    FULL_SCREEN->set_size(FULL_SCREEN->minimum_size());
    SOLID_BOXES = panel->add<CheckBox>("SolidBoxes", "Solid boxes");
    SOLID_BOXES->set_font_size(28);
    SOLID_BOXES->set_position({70 + LABEL_WIDTH + END_WIDTH + 12 + 280, 540});
    SOLID_BOXES->set_size(SOLID_BOXES->minimum_size());

    auto* buttons = panel->add<HBoxContainer>("Buttons");
    buttons->set_separation(30);
    buttons->set_mouse_filter(MouseFilter::Ignore);
    buttons->set_alignment(BoxContainer::Alignment::Center);
    buttons->set_rect(Rect2(0, PANEL_SIZE.y - 130, PANEL_SIZE.x, 72));
    auto make_button = [&](const std::string& name) {
        auto* b = buttons->add<Button>(name, name);
        b->set_look(story_look::nav_button());
        b->set_custom_minimum_size({230, 68});
        return b;
    };
    Button* apply = make_button("Apply");
    Button* defaults = make_button("Default");
    Button* close = make_button("Close");
    apply->pressed.connect(this, [this] { _on_Apply_pressed(); });
    defaults->pressed.connect(this, [this] { _on_Default_pressed(); });
    close->pressed.connect(this, [this] { _on_Close_pressed(); });

    SFX_PLAYER = add<AudioPlayer>("Sfx");
    SFX_PLAYER->set_stream(PRESS_SOUND);
    SFX_PLAYER->set_bus("effects");
    SFX2_PLAYER = add<AudioPlayer>("Sfx2");
    SFX2_PLAYER->set_stream(HOVER_SOUND);
    SFX2_PLAYER->set_bus("effects");
    for (Control* c : {static_cast<Control*>(apply), static_cast<Control*>(defaults), static_cast<Control*>(close),
                       static_cast<Control*>(FULL_SCREEN), static_cast<Control*>(SOLID_BOXES)})
        sounds_for(c, true);
    for (HSlider* s : {MASTER, BGM, SFX, TEXT_SPEED, TEXT_SIZE}) sounds_for(s, false);

    ANIM = add<AnimationPlayer>("Anim");
    ANIM->add_animation("intro", INTRO_SECONDS)
        .track_step([this](double v) { set_visible(v > 0.5); }, {{0, 0}, {0.001, 1}})
        .track([this](double a) { set_modulate({1, 1, 1, a}); }, {{0, 0}, {INTRO_SECONDS, 1}})
        .track([panel](double y) { panel->set_position({panel->position().x, y}); },
               {{0, rest_y - 120}, {INTRO_SECONDS, rest_y}});
    hide();
}

Settings::~Settings() = default;

HSlider* Settings::add_row(Control* volumes, const std::string& name, const std::string& label) {
    auto* row = volumes->add<HBoxContainer>(name);
    row->set_separation(12);
    row->set_mouse_filter(MouseFilter::Ignore);
    row_label(row, "Label", label, LABEL_WIDTH, HAlign::Left);
    bool speed = name == "TextSpeed";
    bool size = name == "TextSize";
    row_label(row, "Slow", speed ? "Slow" : size ? "100%" : "", END_WIDTH, HAlign::Right);
    auto* slider = row->add<HSlider>("Slider");
    slider->set_custom_minimum_size({SLIDER_WIDTH, 52});
    slider->set_size_flags_vertical(SIZE_SHRINK_CENTER);
    row_label(row, "Fast", speed ? "Fast" : size ? "150%" : "", END_WIDTH, HAlign::Left);
    return slider;
}

void Settings::sounds_for(Control* control, bool press) {
    control->mouse_entered.connect(this, [this] { SFX2_PLAYER->play(); });
    if (auto* b = dynamic_cast<BaseButton*>(control); b && press)
        b->pressed.connect(this, [this] { SFX_PLAYER->play(); });
    if (!press)
        control->gui_input.connect(this, [this](InputEvent& e) {
            if (e.is_left_click() && e.pressed) SFX_PLAYER->play();
        });
}

void Settings::_enter_tree() {
    // Once: the menu screen builds a new panel on every visit.
    if (set_up_) return;
    set_up_ = true;
    if (Globals* g = Globals::get()) FULL_SCREEN->set_pressed_no_signal(g->full_screen);
    update_UI();
}

// --- showing ---

void Settings::show_settings(bool show) {
    if (show)
        ANIM->play("intro");
    else
        ANIM->play_backwards("intro");
    showing = show;
}

// --- the controls from the settings ---

void Settings::update_UI() {
    Globals* g = Globals::get();
    if (!g) return;
    const std::pair<HSlider*, const char*> buses[] = {{MASTER, "Master"}, {BGM, "background"}, {SFX, "effects"}};
    for (const auto& [slider, bus] : buses) {
        const Value* v = g->audio_data.find(bus);
        // Setting the slider runs the volume change, so the bus follows.
        if (v && v->is_number()) slider->set_value(v->as_real());
    }
    int position = 1;
    for (double speed : text_speeds) {
        if (speed == g->text_speed) break;
        ++position;
    }
    TEXT_SPEED->set_value(position);
    int size_position = 1;
    for (std::int64_t size : Globals::TEXT_SIZES) {
        if (size == g->text_size) break;
        ++size_position;
    }
    TEXT_SIZE->set_value(std::min<int>(size_position, static_cast<int>(std::size(Globals::TEXT_SIZES))));
    SOLID_BOXES->set_pressed_no_signal(g->solid_boxes);
}

void Settings::_on_volume_changed(double value, const std::string& bus) {
    if (AudioServer* audio = AudioServer::current()) audio->set_bus_volume_db(bus, AudioBus::linear_to_db(value));
    if (Globals* g = Globals::get()) g->audio_data.set(bus, value);
}

// --- buttons ---

void Settings::_on_Apply_pressed() {
    Globals* g = Globals::get();
    auto position = static_cast<std::size_t>(std::lround(TEXT_SPEED->value()));
    position = std::clamp<std::size_t>(position, 1, text_speeds.size());
    if (g) g->text_speed = text_speeds[position - 1];
    show_settings(false);
    if (!g) return;
    g->full_screen = FULL_SCREEN->is_pressed();
    auto size_position = static_cast<std::size_t>(std::lround(TEXT_SIZE->value()));
    size_position = std::clamp<std::size_t>(size_position, 1, std::size(Globals::TEXT_SIZES));
    g->text_size = Globals::TEXT_SIZES[size_position - 1];
    g->solid_boxes = SOLID_BOXES->is_pressed();
    g->update_settings();
}

void Settings::_on_Default_pressed() {
    if (Globals* g = Globals::get()) g->default_settings();
    update_UI();
}

void Settings::_on_Close_pressed() { show_settings(false); }

}  // namespace qm
