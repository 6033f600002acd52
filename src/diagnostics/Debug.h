#pragma once
// The developer overlay: a layer above every screen with the message box,
// a free line of state and the performance figures. Messages are taken only
// in developer mode. Reachable as /root/Debug or Debug::get(); the static
// helpers are safe to call when no overlay exists (unit tests): dprint then
// goes to standard error only when QM_DPRINT is set in the environment.
// Nodes: Labels (the overlay; its visibility is the overlay's) holding
// Background, Opacity (the background's opacity slider), Debug (the message
// box), Debug2 (the free line), Performance and Screens (buttons that open
// the developer screens registered with add_screen_shortcut).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/draw/CanvasItem.h"
#include "platform/files/Value.h"

#include <string_view>

namespace qm {

class ColorRect;
class Control;
class HSlider;
class Label;
class TextEdit;

class Debug : public CanvasLayer {
public:
    // Above every screen and above the layer of Globals.
    static constexpr int LAYER = 128;
    static constexpr double START_OPACITY = 0.8;

    // One performance line: its label and the figure shown.
    using PerformanceLine = std::pair<std::string, std::string>;

    Debug();
    ~Debug() override;
    static Debug* get();
    // The build's developer setting lives with the game-wide state; its
    // owner hands the overlay a pointer to it (null: not a developer build).
    static void set_developer_flag(const bool* flag);
    // A button in the overlay's Screens column that switches to a developer
    // screen. Overlays made afterwards carry it.
    static void add_screen_shortcut(const std::string& text, const std::string& scene_id);

    void dprint(const std::string& text, bool reversed = false);
    void dprint2(const Value& value);
    void toggle_visibility();
    bool is_shown() const;

    // The layout of the performance lines: "label : figure" when true,
    // "figure label" when false.
    bool left = true;

    // The figures the platform can supply, in the overlay's order; the lines
    // it cannot supply are left out.
    std::vector<PerformanceLine> performance_lines() const;
    static std::string format_performance(const std::vector<PerformanceLine>& lines, bool left);
    // A byte count in the overlay's form: × 10⁻⁶, to 0.01, then "MiB".
    static std::string mib_form(std::uint64_t bytes);

    Control* labels() const { return LABELS; }
    TextEdit* message_box() const { return DEBUG; }
    Label* free_line() const { return DEBUG2; }
    Label* performance_label() const { return PERFORMANCE; }
    ColorRect* background() const { return BACKGROUND; }
    HSlider* opacity_slider() const { return OPACITY; }

protected:
    void _process(double delta) override;
    void _input(InputEvent& event) override;

private:
    static bool developer_mode();
    void _on_Opacity_value_changed(double value);
    void rebuild_performance();

    Control* LABELS = nullptr;
    ColorRect* BACKGROUND = nullptr;
    HSlider* OPACITY = nullptr;
    TextEdit* DEBUG = nullptr;
    Label* DEBUG2 = nullptr;
    Label* PERFORMANCE = nullptr;
};

// Shorthands used everywhere: forward to the overlay when there is one.
// dprint is developer chatter only: dropped outside developer mode.
void dprint(const std::string& text, bool reversed = false);
void dprint2(const Value& value);
// The one sink for warnings and errors of the game and the platform (a save
// that could not be written, a missing picture): always on standard error,
// and in the overlay too in developer mode, so a player's build is never
// silent about what went wrong.
void dwarn(const std::string& text);
// Says, once per place, that a game-wide singleton a piece of code asked for
// is not running and what it falls back to, so a default is never taken in
// silence: missing_singleton("Globals", "the ledger", "week 1").
void missing_singleton(std::string_view singleton, std::string_view who, std::string_view fallback);
// Forgets which of those were told, so a test sees its own message.
void forget_missing_singletons();

}  // namespace qm
