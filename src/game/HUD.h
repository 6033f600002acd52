#pragma once
// The office display, HUD: a layer above the office that shows the budget
// (Info) and the total of loans given (Info2) from Globals, follows every
// change of them frame by frame, animates changes linearly over 1.5 s
// through its one Tween, floats a change indicator beside the total that
// changed, and raises `tween_done` once when every running animation has
// landed (the office then stores the budget). It also carries the notice,
// the fade that ends an encounter and the cover around a cutscene.
// Nodes: Info/Amount, Info/Gains, Info2/Amount, Info2/Gains, Gain (sound),
// Tween, Notice, Anim ("fade_out"), Cutscene/Cover, Cutscene/Anim ("outro"
// covers the office, "intro" uncovers it).
#include <cstdint>
#include <functional>
#include <string>

#include "platform/draw/CanvasItem.h"

namespace qm {

class AnimationPlayer;
class AudioPlayer;
class ColorRect;
class Control;
class Label;
class Notice;
class Tween;

class HUD : public CanvasLayer {
public:
    static constexpr int LAYER = 5;
    static constexpr double MONEY_SECONDS = 1.5;
    static constexpr double FADE_OUT_SECONDS = 2.0;
    static constexpr double COVER_SECONDS = 0.6;
    static constexpr const char* GAIN_SOUND = "assets/audio/gain.wav";
    // The lowest canvas row the money totals (and their shadows) cover;
    // panels opened over the office keep below it.
    static constexpr double TOTALS_BOTTOM = 32 + 118 + 8;

    HUD();
    ~HUD() override;

    void update_HUD();
    void money_tween(std::int64_t amount, bool add = true, bool change = true);
    void loan_tween(std::int64_t amount, bool add = true);
    void lose_money(std::int64_t amount, bool lose = true);
    void init_budget();
    void show_change(const std::string& text, Control* container);
    // Animates a whole-number value from `start` to `finish` through
    // `setter` (values on the way are rounded) and starts the animator.
    void tween_node(std::function<void(std::int64_t)> setter, const std::string& key, std::int64_t start,
                    std::int64_t finish, double duration = 1.0);

    Signal<> tween_done;

    Notice* notice() const { return NOTICE; }
    Tween* tween() const { return TWEEN; }
    AudioPlayer* gain() const { return GAIN; }
    Control* info() const { return INFO; }
    Control* info2() const { return INFO2; }
    AnimationPlayer* anim() const { return ANIM; }
    AnimationPlayer* cutscene_anim() const { return CUTSCENE_ANIM; }

protected:
    void _ready() override;
    void _process(double delta) override;

private:
    Control* build_total(const std::string& name, const std::string& caption, Vec2 at);
    void build_covers();

    Control* INFO = nullptr;
    Control* INFO2 = nullptr;
    Label* BUDGET_LABEL = nullptr;
    Label* LOANS_LABEL = nullptr;
    Control* BUDGET_GAINS = nullptr;
    Control* LOANS_GAINS = nullptr;
    AudioPlayer* GAIN = nullptr;
    Tween* TWEEN = nullptr;
    Notice* NOTICE = nullptr;
    AnimationPlayer* ANIM = nullptr;
    AnimationPlayer* CUTSCENE_ANIM = nullptr;
};

}  // namespace qm
