/*
 * Keeps the two money totals on screen, animates changes to them, and holds the covers that darken
 * the screen for fades and cutscenes. The labels are refilled from Globals each frame, and the
 * money animations write their running value into Globals, not into the labels. While one runs,
 * the stored budget or loans is therefore an in-between amount, and the final figure is there only
 * once the tween has finished. The tween_done signal passes that moment on to listeners.
 */
#include "game/HUD.h"

#include <cmath>

#include "game/Money.h"
#include "game/Notice.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/controls/ColorRect.h"
#include "platform/controls/Label.h"
#include "platform/draw/Renderer.h"
#include "platform/scene/AnimationPlayer.h"
#include "platform/scene/Tween.h"
#include "ui/Indicator.h"
#include "ui/OfficeLook.h"

namespace qm {

namespace {

constexpr Vec2 TOTAL_SIZE{440, 118};
constexpr double TOTAL_TOP = 32;
// Ties the layout here to the constant other panels use to stay clear of the totals: 32 + 118 + 8
// = 158. Changing the size or top of a total means changing that constant too.
static_assert(TOTAL_TOP + TOTAL_SIZE.y + 8 == HUD::TOTALS_BOTTOM);
constexpr double W = Renderer::CANVAS_WIDTH;
constexpr double H = Renderer::CANVAS_HEIGHT;

// May be null, so each user below checks it before touching the money.
Globals* globals() { return Globals::get(); }

}  // namespace

HUD::HUD() : CanvasLayer("HUD", LAYER) {
    INFO = build_total("Info", "Budget tonight", {40, TOTAL_TOP});
    BUDGET_LABEL = INFO->get<Label>("Amount");
    BUDGET_GAINS = INFO->get<Control>("Gains");
    INFO2 = build_total("Info2", "Loans given", {40 + TOTAL_SIZE.x + 24, TOTAL_TOP});
    LOANS_LABEL = INFO2->get<Label>("Amount");
    LOANS_GAINS = INFO2->get<Control>("Gains");

    GAIN = add<AudioPlayer>("Gain");
    GAIN->set_stream(GAIN_SOUND);
    GAIN->set_bus("effects");

    TWEEN = add<Tween>("Tween");
    TWEEN->tween_all_completed.connect(this, [this] { tween_done.emit(); });

    build_covers();
    NOTICE = add<Notice>();
}

HUD::~HUD() = default;

// The constructor looks up the "Amount" and "Gains" children by name, so these names must stay in
// step with it.
Control* HUD::build_total(const std::string& name, const std::string& caption, Vec2 at) {
    auto* total = add<Control>(name);
    total->set_rect(Rect2(at, TOTAL_SIZE));
    total->set_mouse_filter(Control::MouseFilter::Ignore);
    office_look::add_backing(*total, TOTAL_SIZE, 8);
    auto* title = total->add<Label>("Title", caption);
    title->set_font(FontStyle::Bold);
    title->set_font_size(22);
    title->set_font_color(story_look::gold);
    title->set_rect(Rect2(26, 14, TOTAL_SIZE.x - 52, 30));
    auto* amount = total->add<Label>("Amount", money_text(0));
    amount->set_font(FontStyle::Bold);
    amount->set_font_size(48);
    amount->set_font_color(story_look::text);
    amount->set_shadow_color(story_look::text_shadow);
    amount->set_rect(Rect2(26, 44, TOTAL_SIZE.x - 52, 60));
    // Indicators rise from just below the panel.
    auto* gains = total->add<Control>("Gains");
    gains->set_rect(Rect2(26, TOTAL_SIZE.y + 6, TOTAL_SIZE.x - 52, Indicator::SIZE.y));
    gains->set_mouse_filter(Control::MouseFilter::Ignore);
    return total;
}

void HUD::build_covers() {
    auto* fade = add<ColorRect>("Fade", Color(office_look::ink.r, office_look::ink.g, office_look::ink.b, 0));
    fade->set_rect(Rect2(0, 0, W, H));
    fade->set_mouse_filter(Control::MouseFilter::Ignore);
    fade->hide();
    ANIM = add<AnimationPlayer>("Anim");
    Animation& out = ANIM->add_animation("fade_out", FADE_OUT_SECONDS);
    // Makes the fade visible from the first moment of the animation, as it is built hidden; the
    // second track then raises its opacity from clear to full.
    out.track_step([fade](double v) { fade->set_visible(v > 0.5); }, {{0, 1}});
    out.track([fade](double a) { fade->set_color({office_look::ink.r, office_look::ink.g, office_look::ink.b, a}); },
              {{0, 0}, {FADE_OUT_SECONDS, 1}});

    auto* cutscene = add<Control>("Cutscene");
    cutscene->set_rect(Rect2(0, 0, W, H));
    cutscene->set_mouse_filter(Control::MouseFilter::Ignore);
    auto* cover = cutscene->add<ColorRect>("Cover", Color(office_look::ink.r, office_look::ink.g, office_look::ink.b, 0));
    cover->set_rect(Rect2(0, 0, W, H));
    cover->hide();
    CUTSCENE_ANIM = cutscene->add<AnimationPlayer>("Anim");
    auto tint = [cover](double a) {
        cover->set_color({office_look::ink.r, office_look::ink.g, office_look::ink.b, a});
        // Fully clear, the cover is out of the way of every click.
        cover->set_visible(a > 0);
    };
    // The outro darkens the screen and the intro clears it again, so a cutscene change plays outro
    // first, swaps the scene under the full cover, then plays intro.
    CUTSCENE_ANIM->add_animation("outro", COVER_SECONDS).track(tint, {{0, 0}, {COVER_SECONDS, 1}});
    CUTSCENE_ANIM->add_animation("intro", COVER_SECONDS).track(tint, {{0, 1}, {COVER_SECONDS, 0}});
}

void HUD::_ready() { update_HUD(); }

void HUD::_process(double) { update_HUD(); }

void HUD::update_HUD() {
    const Globals* g = globals();
    if (!g) return;
    BUDGET_LABEL->set_text(money_text(g->budget));
    LOANS_LABEL->set_text(money_text(g->loans));
}

// Runs a whole-number amount through the tween, which works in doubles, and rounds each step to
// the nearest whole, so the setter never sees a fraction: 99.5 is passed on as 100.
void HUD::tween_node(std::function<void(std::int64_t)> setter, const std::string& key, std::int64_t start,
                     std::int64_t finish, double duration) {
    TWEEN->interpolate(
        key, [setter = std::move(setter)](double v) { setter(std::llround(v)); }, static_cast<double>(start),
        static_cast<double>(finish), duration, 0, this);
    TWEEN->start();
}

void HUD::money_tween(std::int64_t amount, bool add, bool change) {
    Globals* g = globals();
    if (!g) return;
    if (add) GAIN->play();
    // The end value is worked out from the budget as stored at the call, so a call made during
    // another money animation starts from its in-between amount. Taking 200 from 500 runs down to
    // 300.
    std::int64_t to = add ? g->budget + amount : g->budget - amount;
    // Globals is fetched anew at each step instead of being captured, so a step that finds none
    // does nothing.
    tween_node([](std::int64_t v) { if (Globals* gl = globals()) gl->budget = v; }, "budget", g->budget, to,
               MONEY_SECONDS);
    // The flag governs only the rising indicator; the budget moves either way.
    if (change) show_change((add ? "+" : "-") + money_text(amount), BUDGET_GAINS);
}

void HUD::loan_tween(std::int64_t amount, bool add) {
    Globals* g = globals();
    if (!g) return;
    if (add) GAIN->play();
    std::int64_t to = add ? g->loans + amount : g->loans - amount;
    tween_node([](std::int64_t v) { if (Globals* gl = globals()) gl->loans = v; }, "loans", g->loans, to,
               MONEY_SECONDS);
    show_change((add ? "+" : "-") + money_text(amount), LOANS_GAINS);
}

// Moves the same amount between the totals in opposite directions. Losing 300 with a budget of
// 1000 and no loans ends at 700 and 300. One of the two calls is always a gain, so the gain sound
// is played once whichever way the money goes.
void HUD::lose_money(std::int64_t amount, bool lose) {
    money_tween(amount, !lose);
    loan_tween(amount, lose);
}

// Counts both totals up from 0 to their stored values, without sound or indicators. The targets
// are read before the tweens begin to overwrite them, so the totals must already be final when
// this is called.
void HUD::init_budget() {
    Globals* g = globals();
    if (!g) return;
    tween_node([](std::int64_t v) { if (Globals* gl = globals()) gl->budget = v; }, "budget", 0, g->budget,
               MONEY_SECONDS);
    tween_node([](std::int64_t v) { if (Globals* gl = globals()) gl->loans = v; }, "loans", 0, g->loans,
               MONEY_SECONDS);
}

void HUD::show_change(const std::string& text, Control* container) {
    if (!container) return;
    // The container owns the new indicator, and each change adds its own, so several can be on
    // show together.
    auto* indicator = container->add<Indicator>();
    indicator->start(text, "down-up");
}

}  // namespace qm
