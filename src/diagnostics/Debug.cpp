/*
 * Builds the developer overlay and supplies the free functions through which other code sends it
 * messages. The constructor registers the object as the current instance, and the free functions
 * look that up on each call, falling back or staying quiet when there is none. Messages pass the
 * developer flag before they reach the box, and the same flag guards the key that toggles the
 * panel. While the panel is visible its figures are rebuilt every frame. Screen shortcuts are kept
 * outside the object, so they can be registered before an overlay exists.
 */
#include "diagnostics/Debug.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string_view>

#include "platform/app/App.h"
#include "platform/controls/BoxContainer.h"
#include "platform/controls/Button.h"
#include "platform/controls/ColorRect.h"
#include "platform/controls/HSlider.h"
#include "platform/input/InputMap.h"
#include "platform/controls/Label.h"
#include "platform/files/OS.h"
#include "platform/files/Portable.h"
#include "platform/files/RunLog.h"
#include "platform/draw/PictureCache.h"
#include "platform/scene/SceneTree.h"
#include "platform/controls/TextEdit.h"
#include "platform/draw/Theme.h"

namespace qm {

namespace {

// Not an owning pointer: the constructor sets it and the destructor clears it.
Debug* instance = nullptr;

// Where the overlay's panel sits on the canvas, and its pieces inside it.
constexpr Rect2 PANEL{24, 24, 720, 1032};
constexpr double INSET = 16;
constexpr Rect2 OPACITY_CAPTION{INSET, 14, 150, 32};
// The caption ends at 16 + 150 = 166 and the slider starts at 176, which leaves a gap of 10.
constexpr Rect2 OPACITY_SLIDER{INSET + 160, 14, 300, 32};
constexpr Rect2 MESSAGES{INSET, 58, PANEL.size.x - 2 * INSET, 540};
constexpr Rect2 FREE_LINE{INSET, 612, PANEL.size.x - 2 * INSET, 150};
// The height is what remains below 776 less the inset, 1032 - 776 - 16 = 240, so the box follows
// if the panel's height changes.
constexpr Rect2 PERFORMANCE_BOX{INSET, 776, PANEL.size.x - 2 * INSET, PANEL.size.y - 776 - INSET};

constexpr Color BACKGROUND_COLOR{0.02, 0.025, 0.045};

// The list is created on first use, so registering a shortcut works even during static
// initialisation, whatever the order of the source files.
std::vector<std::pair<std::string, std::string>>& screen_shortcuts() {
    static std::vector<std::pair<std::string, std::string>> shortcuts;
    return shortcuts;
}

std::string whole_number(double v) { return std::to_string(static_cast<long long>(std::llround(v))); }

}  // namespace

Debug::Debug() : CanvasLayer("Debug", LAYER) {
    instance = this;
    // The overlay keeps counting and taking its key while the game is paused.
    set_pause_mode(PauseMode::Process);

    LABELS = add<Control>("Labels");
    LABELS->set_mouse_filter(Control::MouseFilter::Ignore);
    LABELS->set_rect(PANEL);

    // The background lets the pointer through, so the game below stays usable
    // beside the message box.
    BACKGROUND = LABELS->add<ColorRect>("Background", BACKGROUND_COLOR);
    BACKGROUND->set_rect(Rect2(0, 0, PANEL.size.x, PANEL.size.y));
    BACKGROUND->set_border({theme::accent.r, theme::accent.g, theme::accent.b, 0.35}, 1);
    BACKGROUND->set_corner_radius(10);
    BACKGROUND->set_mouse_filter(Control::MouseFilter::Ignore);

    auto* caption = LABELS->add<Label>("OpacityCaption", "background");
    caption->set_rect(OPACITY_CAPTION);
    caption->set_font_size(18);
    caption->set_font_color(theme::text_dim);
    caption->set_valign(VAlign::Center);

    OPACITY = LABELS->add<HSlider>("Opacity");
    OPACITY->set_range(0, 1, 0.01);
    // The slider's handler is not connected yet; the starting opacity reaches the background
    // through the direct call at the end of the constructor.
    OPACITY->set_value_no_signal(START_OPACITY);
    OPACITY->set_rect(OPACITY_SLIDER);
    OPACITY->value_changed.connect(this, [this](double v) { _on_Opacity_value_changed(v); });

    DEBUG = LABELS->add<TextEdit>("Debug");
    DEBUG->set_rect(MESSAGES);
    DEBUG->set_font_size(17);

    DEBUG2 = LABELS->add<Label>("Debug2");
    DEBUG2->set_rect(FREE_LINE);
    DEBUG2->set_font_size(17);
    DEBUG2->set_font_color(theme::accent_bright);
    DEBUG2->set_autowrap(true);
    DEBUG2->set_clip_text(true);

    PERFORMANCE = LABELS->add<Label>("Performance");
    PERFORMANCE->set_rect(PERFORMANCE_BOX);
    PERFORMANCE->set_font_size(19);
    PERFORMANCE->set_clip_text(true);

    // Beside the panel, the developer screens to jump to.
    auto* screens = LABELS->add<VBoxContainer>("Screens");
    screens->set_position({PANEL.size.x + 12, 0});
    screens->set_separation(8);
    screens->set_mouse_filter(Control::MouseFilter::Ignore);
    // The list is read once, here. A shortcut registered later appears only in an overlay built
    // after it.
    for (const auto& [text, scene_id] : screen_shortcuts()) {
        // The node is named after the part behind the last slash: "debug/Keypad" gives "Keypad".
        // With no slash, rfind returns npos, adding 1 wraps to 0 and the whole id is used.
        auto* button = screens->add<Button>(scene_id.substr(scene_id.rfind('/') + 1), text);
        button->set_font_size(18);
        // A named copy for the lambda to capture, so the button keeps its own id independent of
        // the list.
        std::string id = scene_id;
        button->pressed.connect(this, [this, id] {
            if (SceneTree* t = tree()) t->change_scene(id);
        });
    }

    // Set-up: hidden, no messages, the background as the slider says.
    LABELS->hide();
    DEBUG->clear();
    _on_Opacity_value_changed(OPACITY->value());
}

Debug::~Debug() {
    // If a newer overlay has taken the place meanwhile, destroying the older one must not clear
    // it.
    if (instance == this) instance = nullptr;
}

Debug* Debug::get() { return instance; }

namespace {
const bool* g_developer_flag = nullptr;
}

// Only the pointer is stored, so the flag must outlive its use here. A later change to it takes
// effect at the next check.
void Debug::set_developer_flag(const bool* flag) { g_developer_flag = flag; }

void Debug::add_screen_shortcut(const std::string& text, const std::string& scene_id) {
    // The scene id is what must be unique. Registering it again does nothing, and the first
    // caption stays.
    for (const auto& [t, id] : screen_shortcuts())
        if (id == scene_id) return;
    screen_shortcuts().emplace_back(text, scene_id);
}

bool Debug::developer_mode() { return g_developer_flag && *g_developer_flag; }

// --- messages ---

void Debug::dprint(const std::string& text, bool reversed) {
    // Messages sent outside developer mode are dropped, not kept for later.
    if (!developer_mode()) return;
    if (reversed)
        DEBUG->set_text(text + "\n" + DEBUG->text());
    else
        DEBUG->append_text(DEBUG->text().empty() ? text : "\n" + text);
    DEBUG->scroll_to_last_line();
}

// Replaces the line instead of adding to it, and does not ask for developer mode. Strings are
// shown as they are, other values through to_text.
void Debug::dprint2(const Value& value) { DEBUG2->set_text(value.is_string() ? value.as_string() : value.to_text()); }

// --- showing and hiding ---

void Debug::toggle_visibility() {
    LABELS->set_visible(!LABELS->visible());
    // Fills in the figures at once, since they were not updated while the panel was hidden.
    if (LABELS->visible()) rebuild_performance();
}

bool Debug::is_shown() const { return LABELS->visible(); }

void Debug::_input(InputEvent& event) {
    // Outside developer mode the event is left unhandled, so the key stays available to others.
    if (!InputMap::instance().is_action_pressed(event, "debug2") || !developer_mode()) return;
    event.handled = true;
    toggle_visibility();
}

// Changes only the alpha, so the background keeps its colour and the text on it stays at full
// strength.
void Debug::_on_Opacity_value_changed(double value) {
    Color c = BACKGROUND->color();
    c.a = value;
    BACKGROUND->set_color(c);
}

// --- performance figures ---

void Debug::_process(double /*delta*/) {
    if (!LABELS->visible()) return;
    rebuild_performance();
}

void Debug::rebuild_performance() { PERFORMANCE->set_text(format_performance(performance_lines(), left)); }

std::vector<Debug::PerformanceLine> Debug::performance_lines() const {
    std::vector<PerformanceLine> lines;
    // A source that does not exist adds no line, so the number of lines varies and callers should
    // look for labels, not positions.
    if (App* app = App::current()) lines.emplace_back("fps", whole_number(app->frames_per_second()));
    // Video memory is not told by the renderer; the pictures' textures are.
    if (PictureCache* pictures = PictureCache::current())
        lines.emplace_back("texture memory", mib_form(pictures->texture_bytes()));
    std::size_t objects = SceneTree::live_node_objects();
    lines.emplace_back("objects", std::to_string(objects));
    if (SceneTree* t = tree()) {
        std::size_t nodes = t->node_count();
        lines.emplace_back("nodes", std::to_string(nodes));
        // Nodes alive but not in the tree: 120 objects and 118 nodes give 2. The counts are
        // unsigned, so the comparison keeps a smaller object count from wrapping to a huge number.
        lines.emplace_back("orphaned nodes", std::to_string(objects > nodes ? objects - nodes : 0));
    }
    // The C heap where the system tells it, otherwise the resident size.
    std::uint64_t heap = OS::static_memory_bytes();
    // A heap figure of 0 means it is not available. The resident size then appears under the same
    // two labels, and if that is 0 as well both lines are left out.
    if (heap > 0) {
        lines.emplace_back("static mem", mib_form(heap));
        lines.emplace_back("static mem max", mib_form(OS::static_memory_peak_bytes()));
    } else if (OS::ResidentMemory rss = OS::resident_memory(); rss.current > 0) {
        lines.emplace_back("static mem", mib_form(rss.current));
        lines.emplace_back("static mem max", mib_form(rss.peak));
    }
    return lines;
}

// Each line ends in a newline, the last included. The pair "fps" and "60" becomes "fps : 60" with
// left_layout and "60 fps" without.
std::string Debug::format_performance(const std::vector<PerformanceLine>& lines, bool left_layout) {
    std::string out;
    for (const auto& [label, figure] : lines) out += left_layout ? label + " : " + figure + "\n" : figure + " " + label + "\n";
    return out;
}

std::string Debug::mib_form(std::uint64_t bytes) {
    // Hundredths of a million bytes, rounded half up, in whole numbers so
    // no binary fraction creeps into the text.
    std::uint64_t hundredths = bytes / 10000 + (bytes % 10000 >= 5000 ? 1 : 0);
    // Splits the rounded hundredths: 1,239,999 bytes give 123 plus 1 for the remainder 9,999, so
    // 124, a whole part of 1 and a fraction of 24, shown as "1.24MiB".
    std::uint64_t whole = hundredths / 100, frac = hundredths % 100;
    std::string out = std::to_string(whole);
    // Trailing zeros are dropped: a fraction of 20 prints as ".2" and 0 prints nothing. Below 10 a
    // zero has to be put in front, so 5 becomes ".05" and not ".5".
    if (frac % 10 == 0 && frac != 0) out += "." + std::to_string(frac / 10);
    else if (frac != 0) out += (frac < 10 ? ".0" : ".") + std::to_string(frac);
    return out + "MiB";
}

// --- shorthands ---

void dprint(const std::string& text, bool reversed) {
    // An existing overlay takes the message even if it then drops it; standard error is used only
    // when there is no overlay.
    if (Debug* overlay = Debug::get()) {
        overlay->dprint(text, reversed);
        return;
    }
    if (get_env("QM_DPRINT")) std::fprintf(stderr, "%s\n", text.c_str());
}

void dwarn(const std::string& text) {
    // The log comes first and depends on neither the overlay nor developer mode, so a warning is
    // recorded even where the overlay drops it.
    RunLog::warn(text);
    if (Debug* overlay = Debug::get()) overlay->dprint(text);
}

namespace {

// Holds the complete messages already told, for the whole run or until forget_missing_singletons
// empties it.
std::set<std::string>& told_missing() {
    static std::set<std::string> told;
    return told;
}

}  // namespace

void forget_missing_singletons() { told_missing().clear(); }

void missing_singleton(std::string_view singleton, std::string_view who, std::string_view fallback) {
    std::set<std::string>& told = told_missing();
    std::string message = std::string(singleton) + " is not running, so " + std::string(who) + " uses " +
                          std::string(fallback) + "; create the game's services before the screens that need them.";
    // insert reports true only for a new message. Since the whole text is the key, the same
    // singleton is told again for another caller or another fallback. A message counts as told
    // even if dprint drops it.
    if (told.insert(message).second) dprint(message);
}

// Follows the same route as the free dprint, and turns the value into text the same way the
// overlay does.
void dprint2(const Value& value) {
    if (Debug* overlay = Debug::get()) {
        overlay->dprint2(value);
        return;
    }
    if (get_env("QM_DPRINT")) std::fprintf(stderr, "%s\n", (value.is_string() ? value.as_string() : value.to_text()).c_str());
}

}  // namespace qm
