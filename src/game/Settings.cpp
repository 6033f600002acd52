/*
 * Builds and runs the settings panel: two tabbed pages of sliders and check boxes over a shade,
 * with buttons to apply, reset and close. The constructor makes the controls, update_UI fills them
 * from Globals, and lay_out measures and places everything at the current text size. The volume
 * sliders act on the audio buses and on Globals as they move, while the other controls are only
 * read when Apply is pressed. One animation serves both ways, forward to show the panel and
 * backwards to hide it. The lists of rows, buttons and check boxes filled during construction
 * drive the layout and the sounds, so a new control has to be in its list.
 */
#include "game/Settings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/StoryLook.h"
#include "services/Globals.h"
#include "services/SelfVoicing.h"
#include "platform/audio/AudioBus.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/audio/AudioServer.h"
#include "platform/controls/BoxContainer.h"
#include "platform/controls/Button.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ColorRect.h"
#include "platform/controls/HSlider.h"
#include "platform/controls/Label.h"
#include "platform/draw/FontCache.h"
#include "platform/draw/Renderer.h"
#include "platform/scene/AnimationPlayer.h"
#include "services/Sound.h"

namespace qm {

namespace {

constexpr double W = Renderer::CANVAS_WIDTH;
constexpr double H = Renderer::CANVAS_HEIGHT;
// The sizes from here to TITLE_SIZE are for 100% text. lay_out multiplies the heights, the title
// size and the button width by the text scale, but leaves MARGIN, GAP and SLIDER_WIDTH as they
// are.
constexpr double MARGIN = 64;
constexpr double GAP = 12;
constexpr double ROW_GAP = 16;
constexpr double ROW_HEIGHT = 52;
constexpr double SLIDER_WIDTH = 420;
constexpr double BUTTON_WIDTH = 230;
constexpr double BUTTON_HEIGHT = 68;
constexpr double TAB_HEIGHT = 56;
constexpr double TITLE_HEIGHT = 64;
constexpr double TITLE_SIZE = 48;
// How far the panel slides down as it appears (none with reduced motion).
constexpr double SLIDE = 120;
constexpr const char* PRESS_SOUND = "assets/audio/click.wav";
constexpr const char* HOVER_SOUND = "assets/audio/hover.wav";
// Indexed by the slider's notch less one, so notch 3 reads "Normal".
constexpr const char* SPEED_NAMES[] = {"Slowest", "Slow", "Normal", "Fast", "Fastest"};

// Rounds instead of cutting off, because a volume times 100 can land just under a whole number:
// 0.29 * 100 gives 28.999..., which must read "29%".
std::string percent_text(double percent) { return std::to_string(std::lround(percent)) + "%"; }

// %g drops trailing zeros, so 1.0 reads "1×" and 1.5 reads "1.5×". snprintf keeps the text within
// the buffer.
std::string times_text(double factor) {
    char text[16];
    std::snprintf(text, sizeof text, "%g\u00D7", factor);
    return text;
}

Label* row_label(Node* parent, const std::string& name, const std::string& text, HAlign align) {
    auto* l = parent->add<Label>(name, text);
    l->set_font_color(story_look::text);
    l->set_align(align);
    l->set_valign(VAlign::Center);
    return l;
}

// Text scale as a factor, 1.0 for size 100 and 1.5 for size 150. Without Globals it counts as 100,
// so the panel can still be laid out.
double scale_now() {
    const Globals* g = Globals::get();
    return static_cast<double>(Globals::valid_text_size(g ? g->text_size : 100)) / 100.0;
}

// Gives the notch, counted from 1, of a stored value in a list. With no match the count runs one
// past the end and is brought back to the last notch: for three values it reaches 4 and returns 3.
template <class T>
std::size_t position_of(const T& values, double value) {
    std::size_t position = 1;
    for (auto v : values) {
        if (static_cast<double>(v) == value) break;
        ++position;
    }
    return std::min(position, std::size(values));
}

}  // namespace

Settings::Settings() : Control("Settings") {
    set_rect(Rect2(0, 0, W, H));
    set_mouse_filter(MouseFilter::Ignore);

    auto* shade = add<ColorRect>("Shade", Color(0.02, 0.03, 0.06, 0.6));
    shade->set_rect(Rect2(0, 0, W, H));

    PANEL = add<ColorRect>("Panel");
    PANEL->set_style(story_look::menu_panel());

    TITLE = PANEL->add<Label>("Title", "SETTINGS");
    TITLE->set_font(FontStyle::Bold);
    TITLE->set_font_color(theme::accent_bright);
    TITLE->set_shadow_color({0, 0, 0, 0.6});
    TITLE->set_align(HAlign::Center);

    auto* tabs = PANEL->add<HBoxContainer>("Tabs");
    tabs->set_separation(GAP);
    tabs->set_mouse_filter(MouseFilter::Ignore);
    tabs->set_alignment(BoxContainer::Alignment::Center);
    TABS = tabs;
    // The name serves as node name and as caption. Each button also goes into buttons_, which is
    // how lay_out finds it to scale its look and how it gets its sounds.
    auto make_button = [this](Control* parent, const std::string& name) {
        auto* b = parent->add<Button>(name, name);
        b->set_look(story_look::nav_button());
        buttons_.push_back(b);
        return b;
    };
    GENERAL_TAB = make_button(tabs, "General");
    ACCESS_TAB = make_button(tabs, "Access");
    // The tab of the page on show stays down.
    GENERAL_TAB->set_toggle_mode(true);
    ACCESS_TAB->set_toggle_mode(true);
    GENERAL_TAB->pressed.connect(this, [this] { show_page("General"); });
    ACCESS_TAB->pressed.connect(this, [this] { show_page("Access"); });

    // --- General ---
    VOLUMES = PANEL->add<VBoxContainer>("Volumes");
    VOLUMES->set_separation(ROW_GAP);
    VOLUMES->set_mouse_filter(MouseFilter::Ignore);
    auto volume_text = [](double v) { return percent_text(v * 100); };
    MASTER = add_row(VOLUMES, "Master", "Master volume", "", "", volume_text);
    BGM = add_row(VOLUMES, "BGM", "Music", "", "", volume_text);
    SFX = add_row(VOLUMES, "SFX", "Effects", "", "", volume_text);
    // The range and starting value are set before the volume handlers are connected below, so
    // building the panel writes nothing to the buses or to the stored volumes.
    for (HSlider* s : {MASTER, BGM, SFX}) {
        s->set_range(0, 1, VOLUME_STEP);
        // Each bus starts at its own full level.
        s->set_value_no_signal(1.0);
    }
    MASTER->value_changed.connect(this, [this](double v) { _on_volume_changed(v, "Master"); });
    BGM->value_changed.connect(this, [this](double v) { _on_volume_changed(v, "background"); });
    SFX->value_changed.connect(this, [this](double v) { _on_volume_changed(v, "effects"); });
    // The slider holds a notch from 1 up, not the speed itself. _on_Apply_pressed and update_UI
    // translate between the notch and the entry in text_speeds.
    TEXT_SPEED = add_row(VOLUMES, "TextSpeed", "Text speed", "Slow", "Fast", [](double v) {
        auto i = static_cast<std::size_t>(std::clamp<long>(std::lround(v), 1, std::size(SPEED_NAMES)));
        return std::string(SPEED_NAMES[i - 1]);
    });
    TEXT_SPEED->set_range(1, static_cast<double>(text_speeds.size()), 1);
    TEXT_SPEED->set_value_no_signal(3);
    // Reading settings beyond the basic ones: the size of the dialogue text
    // and opaque, high-contrast boxes.
    TEXT_SIZE = add_row(VOLUMES, "TextSize", "Text size", "100%", "150%", [](double v) {
        auto i = static_cast<std::size_t>(std::clamp<long>(std::lround(v), 1, std::size(Globals::TEXT_SIZES)));
        return percent_text(static_cast<double>(Globals::TEXT_SIZES[i - 1]));
    });
    TEXT_SIZE->set_range(1, static_cast<double>(std::size(Globals::TEXT_SIZES)), 1);
    TEXT_SIZE->set_value_no_signal(1);
    FULL_SCREEN = add_check(PANEL, "FullScreen", "Full screen");
    SOLID_BOXES = add_check(PANEL, "SolidBoxes", "Solid boxes");
    // The order here is the order on screen, filled left to right and then down, two a line.
    general_checks_ = {FULL_SCREEN, SOLID_BOXES};

    // --- Access ---
    ACCESS = PANEL->add<Control>("Access");
    ACCESS->set_mouse_filter(MouseFilter::Ignore);
    AUTO_WAIT = add_row(ACCESS, "AutoWait", "Auto-advance wait", "Short", "Long", times_text);
    AUTO_WAIT->set_range(Globals::AUTO_WAIT_MIN, Globals::AUTO_WAIT_MAX, AUTO_WAIT_STEP);
    AUTO_WAIT->set_value_no_signal(1.0);
    // The end captions are fixed texts, separate from the range set on the next line, so a change
    // to BOX_OPACITY_MIN needs a change here too.
    BOX_OPACITY = add_row(ACCESS, "BoxOpacity", "Box opacity", "30%", "100%", percent_text);
    BOX_OPACITY->set_range(static_cast<double>(Globals::BOX_OPACITY_MIN), 100, BOX_OPACITY_STEP);
    BOX_OPACITY->set_value_no_signal(100);
    LINE_SPACING = add_row(ACCESS, "LineSpacing", "Line spacing", "100%", "150%", percent_text);
    // Three notches: 100, 125 and 150.
    LINE_SPACING->set_range(100, 150, 25);
    LINE_SPACING->set_value_no_signal(100);
    SELF_VOICING = add_check(ACCESS, "SelfVoicing", "Self-voicing (V)");
    // The caption carries the key hint "(V)"; the accessible name leaves it out.
    SELF_VOICING->set_accessible_name("Self-voicing");
    READING_FONT = add_check(ACCESS, "ReadingFont", "Reading font (OpenDyslexic)");
    REDUCE_MOTION = add_check(ACCESS, "ReduceMotion", "Reduce motion");
    CAPTIONS = add_check(ACCESS, "Captions", "Sound captions");
    access_checks_ = {SELF_VOICING, READING_FONT, REDUCE_MOTION, CAPTIONS};

    auto* buttons = PANEL->add<HBoxContainer>("Buttons");
    buttons->set_separation(30);
    buttons->set_mouse_filter(MouseFilter::Ignore);
    buttons->set_alignment(BoxContainer::Alignment::Center);
    BUTTONS = buttons;
    Button* apply = make_button(buttons, "Apply");
    Button* defaults = make_button(buttons, "Default");
    Button* close = make_button(buttons, "Close");
    apply->pressed.connect(this, [this] { _on_Apply_pressed(); });
    defaults->pressed.connect(this, [this] { _on_Default_pressed(); });
    close->pressed.connect(this, [this] { _on_Close_pressed(); });

    SFX_PLAYER = add<AudioPlayer>("Sfx");
    SFX_PLAYER->set_stream(PRESS_SOUND);
    SFX_PLAYER->set_bus("effects");
    SFX2_PLAYER = add<AudioPlayer>("Sfx2");
    SFX2_PLAYER->set_stream(HOVER_SOUND);
    SFX2_PLAYER->set_bus("effects");
    // Runs after all the controls exist, because it walks the finished lists. A control added to a
    // list after this point would stay silent.
    for (Button* b : buttons_) sounds_for(b, true);
    for (CheckBox* c : general_checks_) sounds_for(c, true);
    for (CheckBox* c : access_checks_) sounds_for(c, true);
    for (const Row& r : rows_) sounds_for(r.slider, false);

    ANIM = add<AnimationPlayer>("Anim");
    // Visibility switches on just after time 0, so playing forward shows the panel at once and
    // playing backwards hides it only at the very end, when the fade is done.
    ANIM->add_animation("intro", INTRO_SECONDS)
        .track_step([this](double v) { set_visible(v > 0.5); }, {{0, 0}, {0.001, 1}})
        .track([this](double a) { set_modulate({1, 1, 1, a}); }, {{0, 0}, {INTRO_SECONDS, 1}})
        .track(
            [this](double lift) {
                // Reduced motion is looked up on every step and removes only the slide; the fade
                // stays. The lift is taken off rest_y_, so the panel starts 120 above its place
                // and comes down to it.
                const Globals* g = Globals::get();
                bool still = g && g->access.reduce_motion;
                PANEL->set_position({PANEL->position().x, rest_y_ - (still ? 0 : lift)});
            },
            {{0, SLIDE}, {INTRO_SECONDS, 0}});
    show_page("General");
    lay_out();
    hide();
}

Settings::~Settings() = default;

// Builds one line of label, low-end caption, slider, high-end caption and value, and records it in
// rows_. lay_out gives the parts the same widths in every row, which is what lines the columns up.
// The caller sets the range and starting value afterwards.
HSlider* Settings::add_row(Control* parent, const std::string& name, const std::string& label,
                           const std::string& slow, const std::string& fast, HSlider::ValueText value_text) {
    auto* row = parent->add<HBoxContainer>(name);
    row->set_separation(GAP);
    row->set_mouse_filter(MouseFilter::Ignore);
    Row r{row, nullptr, nullptr, nullptr, nullptr, nullptr};
    r.label = row_label(row, "Label", label, HAlign::Left);
    r.slow = row_label(row, "Slow", slow, HAlign::Right);
    r.slider = row->add<HSlider>("Slider");
    r.slider->set_size_flags_vertical(SIZE_SHRINK_CENTER);
    r.slider->set_accessible_name(label);
    r.slider->set_value_text(std::move(value_text));
    r.fast = row_label(row, "Fast", fast, HAlign::Left);
    r.value = row_label(row, "Value", "", HAlign::Right);
    r.value->set_font_color(story_look::gold);
    rows_.push_back(r);
    HSlider* slider = r.slider;
    // The handler keeps the row's index and looks the row up when it runs. Later calls still push
    // rows, which may move the earlier ones, so a reference taken here could go stale.
    std::size_t index = rows_.size() - 1;
    slider->value_changed.connect(this, [this, index](double) { show_value(rows_[index]); });
    show_value(r);
    return slider;
}

CheckBox* Settings::add_check(Control* parent, const std::string& name, const std::string& text) {
    auto* box = parent->add<CheckBox>(name, text);
    box->set_size_flags_horizontal(0);
    return box;
}

void Settings::show_value(const Row& row) { row.value->set_text(row.slider->value_text()); }

// Hovering sounds on any control. The click sound comes from the pressed signal for buttons and
// check boxes; sliders pass press as false and sound when the left button goes down on them
// instead.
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
    // The check box is set without a signal, so showing the stored state does not count as a
    // click.
    if (Globals* g = Globals::get()) {
        FULL_SCREEN->set_pressed_no_signal(g->full_screen);
        // V switches self-voicing anywhere; the box follows it.
        g->settings_applied.connect(this, [this, g] { SELF_VOICING->set_pressed_no_signal(g->access.self_voicing); });
    }
    // Values first, then layout: this is the first point where the controls carry the player's
    // settings.
    update_UI();
    lay_out();
}

// --- layout: everything measured at the player's text size ---

void Settings::lay_out() {
    const double s = scale_now();
    const int font = static_cast<int>(std::lround(FONT_SIZE * s));
    // Remembered so that show_settings can tell whether the font size or face has changed and only
    // then lays out again.
    laid_out_size_ = font;
    laid_out_face_ = FontCache::reading_face();
    // The scaled height is a minimum: a font whose line plus 8 is taller than 52 * s makes the
    // rows grow instead of cutting the text.
    const double row_h = std::max(std::round(ROW_HEIGHT * s), FontCache::line_height(font, FontStyle::Regular) + 8);

    double label_w = 0, end_w = 0, value_w = 0;
    for (const Row& r : rows_) {
        for (Label* l : {r.label, r.slow, r.fast, r.value}) l->set_font_size(font);
        label_w = std::max(label_w, FontCache::text_width(r.label->text(), font, FontStyle::Regular));
        end_w = std::max({end_w, FontCache::text_width(r.slow->text(), font, FontStyle::Regular),
                          FontCache::text_width(r.fast->text(), font, FontStyle::Regular)});
        // The widest value the slider can show, so the row never shifts.
        HSlider* sl = r.slider;
        // A slider without a step is sampled in twentieths of its range, which also keeps the loop
        // below from standing still.
        double step = sl->step() > 0 ? sl->step() : (sl->max_value() - sl->min_value()) / 20;
        // The value text can only be read off the slider's current value, so the sweep moves the
        // slider itself and puts it back afterwards. It must stay without signals, or measuring a
        // volume slider would run its bus through every level.
        const double saved = sl->value();
        // Half a step of slack keeps the last notch in despite rounding in the sum. Line spacing
        // runs 100, 125, 150 and stops, since 175 is over the limit of 162.5.
        for (double v = sl->min_value(); v <= sl->max_value() + step / 2; v += step) {
            sl->set_value_no_signal(v);
            value_w = std::max(value_w, FontCache::text_width(sl->value_text(), font, FontStyle::Regular));
        }
        sl->set_value_no_signal(saved);
    }
    label_w = std::ceil(label_w + 24);
    end_w = std::ceil(end_w + 4);
    value_w = std::ceil(value_w + 8);
    for (const Row& r : rows_) {
        r.label->set_custom_minimum_size({label_w, row_h});
        r.slow->set_custom_minimum_size({end_w, row_h});
        r.slider->set_custom_minimum_size({SLIDER_WIDTH, row_h});
        r.fast->set_custom_minimum_size({end_w, row_h});
        r.value->set_custom_minimum_size({value_w, row_h});
    }
    // Five columns with four gaps between them; the end captions share one width, hence end_w
    // twice.
    const double row_w = label_w + end_w * 2 + SLIDER_WIDTH + value_w + GAP * 4;
    const double check_x = label_w + GAP;  // the check boxes line up with the sliders' start
    // The gap stops growing at a scale of 1.25: it is 16 at 100% and 20 from 125% on, so 150% text
    // does not give 24.
    const double row_gap = std::round(ROW_GAP * std::min(s, 1.25));

    for (CheckBox* c : general_checks_) c->set_font_size(font);
    for (CheckBox* c : access_checks_) c->set_font_size(font);
    const double check_h = std::max(row_h, FULL_SCREEN->minimum_size().y);

    // Two check boxes a line, under the sliders of their page.
    auto place_checks = [&](const std::vector<CheckBox*>& checks, double x0, double y0) {
        // Both columns take the width of the widest box plus three gaps, so the second column
        // starts at the same place on each line.
        double column = 0;
        for (CheckBox* c : checks) column = std::max(column, c->minimum_size().x);
        column += GAP * 3;
        for (std::size_t i = 0; i < checks.size(); ++i) {
            CheckBox* c = checks[i];
            // i % 2 picks the column and i / 2 the line: box 0 is top left, 1 top right, 2 second
            // line left, 3 second line right.
            c->set_position({x0 + static_cast<double>(i % 2) * column, y0 + static_cast<double>(i / 2) * (check_h + row_gap)});
            c->set_size({c->minimum_size().x, check_h});
        }
        // Rounds up, so a single box still takes a line: 2 boxes make 1 line, 3 or 4 make 2. The
        // size returned leaves out the gap after the last column and the last line.
        std::size_t lines = (checks.size() + 1) / 2;
        return std::pair{column * 2 - GAP * 3, static_cast<double>(lines) * (check_h + row_gap) - row_gap};
    };

    const double title_h = std::round(TITLE_HEIGHT * s);
    TITLE->set_font_size(static_cast<int>(std::lround(TITLE_SIZE * s)));
    const double tab_h = std::round(TAB_HEIGHT * s);
    for (Button* b : buttons_) {
        // Starts from a fresh look each time. Scaling the button's present look would multiply the
        // scale again at every new layout.
        ButtonLook look = story_look::nav_button();
        look.font_size = static_cast<int>(std::lround(look.font_size * s));
        b->set_look(look);
    }
    for (Button* b : {GENERAL_TAB, ACCESS_TAB})
        b->set_custom_minimum_size({std::max(std::round(200 * s), b->minimum_size().x), tab_h});

    // Pages: the sliders, then their check boxes.
    VOLUMES->set_separation(row_gap);
    // Stacks the space above the title, the title, the tabs and the gaps: 30 + 64 + 16 + 56 + 28 =
    // 194 at 100%. The same terms place TITLE and TABS further down, so change them together.
    const double page_top = 30 + title_h + 16 + tab_h + 28;
    VOLUMES->set_position({MARGIN, page_top});
    VOLUMES->set_size(VOLUMES->minimum_size());
    double general_sliders = VOLUMES->minimum_size().y;
    // These check boxes are children of PANEL, so their position includes the margin and page_top.
    // Those of the Access page are children of ACCESS and count from its own corner.
    auto [general_w, general_h] =
        place_checks(general_checks_, MARGIN + check_x, page_top + general_sliders + row_gap * 1.5);
    // The Access page: its rows, then its check boxes two a line.
    double access_sliders = 0;
    // ACCESS is a plain Control that arranges nothing, so its rows are stacked by hand here. The
    // rows of the General page are skipped, as their VBoxContainer places them.
    for (const Row& r : rows_) {
        if (r.row->parent() != ACCESS) continue;
        r.row->set_position({0, access_sliders});
        r.row->set_size(r.row->minimum_size());
        access_sliders += r.row->minimum_size().y + row_gap;
    }
    ACCESS->set_position({MARGIN, page_top});
    auto [access_w, access_h] = place_checks(access_checks_, 0, access_sliders + row_gap * 0.5);
    ACCESS->set_size({std::max(row_w, access_w), access_sliders + row_gap * 0.5 + access_h});

    // The larger of the two pages decides both width and height, so the panel keeps its size and
    // the buttons stay put when the tab changes.
    const double page_w = std::max({row_w, check_x + general_w, access_w});
    const double page_h = std::max(general_sliders + row_gap * 1.5 + general_h, ACCESS->size().y);
    const double button_h = std::round(BUTTON_HEIGHT * s);
    for (Button* b : buttons_)
        if (b != GENERAL_TAB && b != ACCESS_TAB)
            b->set_custom_minimum_size({std::max(std::round(BUTTON_WIDTH * s), b->minimum_size().x), button_h});

    // Capped so the panel stays inside the canvas, with at least 20 free at each side and 10 above
    // and below.
    const double panel_w = std::min(W - 40, std::ceil(page_w + MARGIN * 2));
    const double panel_h = std::min(H - 20, std::ceil(page_top + page_h + 40 + button_h + 36));
    TITLE->set_rect(Rect2(0, 30, panel_w, title_h));
    TABS->set_rect(Rect2(0, 30 + title_h + 16, panel_w, tab_h));
    BUTTONS->set_rect(Rect2(0, panel_h - button_h - 36, panel_w, button_h));
    // The resting height is kept because the intro animation places the panel relative to it on
    // every step. Rounding down keeps the panel on whole units.
    rest_y_ = std::floor((H - panel_h) / 2);
    PANEL->set_rect(Rect2(std::floor((W - panel_w) / 2), rest_y_, panel_w, panel_h));
    // The starting values were set without signals, so the value texts have to be written here.
    for (const Row& r : rows_) show_value(r);
}

void Settings::show_page(const std::string& page) {
    // Any name other than "Access" falls back to General, so one of the two pages is always on
    // show.
    page_ = page == "Access" ? "Access" : "General";
    bool general = page_ == "General";
    VOLUMES->set_visible(general);
    for (CheckBox* c : general_checks_) c->set_visible(general);
    ACCESS->set_visible(!general);
    // Both tabs are set on each call, since a click toggles only the tab it lands on. No signal is
    // sent, so show_page does not call itself.
    GENERAL_TAB->set_pressed_no_signal(general);
    ACCESS_TAB->set_pressed_no_signal(!general);
}

// --- showing ---

void Settings::show_settings(bool show) {
    if (show) {
        // The text size or the face may have changed since the panel was laid out.
        if (static_cast<int>(std::lround(FONT_SIZE * scale_now())) != laid_out_size_ ||
            FontCache::reading_face() != laid_out_face_)
            lay_out();
        ANIM->play("intro");
    } else {
        // The same animation in reverse: the panel fades and slides away, and the visibility track
        // hides it as it gets back to time 0.
        ANIM->play_backwards("intro");
    }
    // Changes at once, while the animation is still running: after a request to close it is
    // already false although the panel can still be seen fading.
    showing = show;
}

// --- the controls from the settings ---

void Settings::update_UI() {
    Globals* g = Globals::get();
    // Without Globals the controls keep the values the constructor gave them.
    if (!g) return;
    const std::pair<HSlider*, const char*> buses[] = {{MASTER, "Master"}, {BGM, "background"}, {SFX, "effects"}};
    for (const auto& [slider, bus] : buses) {
        // A bus that has no stored number leaves its slider where it is.
        const Value* v = g->audio_data.find(bus);
        // Setting the slider runs the volume change, so the bus follows.
        if (v && v->is_number()) slider->set_value(v->as_real());
    }
    // A stored speed that is none of the five leaves the slider at its last notch.
    int position = 1;
    for (double speed : text_speeds) {
        // An exact comparison works here because Apply stores an element of this same list.
        if (speed == g->text_speed) break;
        ++position;
    }
    TEXT_SPEED->set_value(position);
    TEXT_SIZE->set_value(static_cast<double>(position_of(Globals::TEXT_SIZES, static_cast<double>(g->text_size))));
    SOLID_BOXES->set_pressed_no_signal(g->solid_boxes);
    const Globals::Access& a = g->access;
    SELF_VOICING->set_pressed_no_signal(a.self_voicing);
    READING_FONT->set_pressed_no_signal(a.reading_font);
    REDUCE_MOTION->set_pressed_no_signal(a.reduce_motion);
    CAPTIONS->set_pressed_no_signal(a.captions);
    AUTO_WAIT->set_value(a.auto_wait);
    BOX_OPACITY->set_value(static_cast<double>(a.box_opacity));
    LINE_SPACING->set_value(static_cast<double>(a.line_spacing));
    // Written for all rows, so the texts are right whether or not setting a slider sent its
    // signal.
    for (const Row& r : rows_) show_value(r);
}

// The bus wants decibels, but the slider's linear value is what gets stored, so update_UI can hand
// it straight back to the slider.
void Settings::_on_volume_changed(double value, const std::string& bus) {
    if (AudioServer* audio = AudioServer::current()) audio->set_bus_volume_db(bus, AudioBus::linear_to_db(value));
    if (Globals* g = Globals::get()) g->audio_data.set(bus, value);
}

// --- buttons ---

void Settings::_on_Apply_pressed() {
    Globals* g = Globals::get();
    auto position = static_cast<std::size_t>(std::lround(TEXT_SPEED->value()));
    // Notches count from 1 and the list from 0, so notch 3 picks text_speeds[2]. The clamp keeps
    // the index valid whatever the slider reports.
    position = std::clamp<std::size_t>(position, 1, text_speeds.size());
    if (g) g->text_speed = text_speeds[position - 1];
    // Comes before the check for Globals, so the panel closes even when there is nothing to store
    // into.
    show_settings(false);
    if (!g) return;
    g->full_screen = FULL_SCREEN->is_pressed();
    auto size_position = static_cast<std::size_t>(std::lround(TEXT_SIZE->value()));
    size_position = std::clamp<std::size_t>(size_position, 1, std::size(Globals::TEXT_SIZES));
    g->text_size = Globals::TEXT_SIZES[size_position - 1];
    g->solid_boxes = SOLID_BOXES->is_pressed();
    // Has to be read before the assignments below, because a refers to the same record and
    // overwrites it.
    bool was_voicing = g->access.self_voicing;
    Globals::Access& a = g->access;
    a.self_voicing = SELF_VOICING->is_pressed();
    a.reading_font = READING_FONT->is_pressed();
    a.reduce_motion = REDUCE_MOTION->is_pressed();
    a.captions = CAPTIONS->is_pressed();
    a.auto_wait = AUTO_WAIT->value();
    a.box_opacity = std::lround(BOX_OPACITY->value());
    a.line_spacing = std::lround(LINE_SPACING->value());
    // Comes after all the fields are written, so that the update works from the complete new set
    // and not from a mix of old and new.
    g->update_settings();
    if (a.self_voicing != was_voicing) SelfVoicing::say("Self-voicing on");
}

void Settings::_on_Default_pressed() {
    if (Globals* g = Globals::get()) g->default_settings();
    // Brings the controls in line with the restored values; the panel stays open. Setting the
    // volume sliders also runs their handlers, which is how the buses follow the reset.
    update_UI();
}

void Settings::_on_Close_pressed() { show_settings(false); }

}  // namespace qm
