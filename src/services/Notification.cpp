/*
 * Shows one message at a time in a panel that slides in from beyond the right canvas edge, holds,
 * and slides out again. The constructor builds the nodes and both slide animations, which differ
 * only in how long they hold. A message starts at once when the notifying flag is clear and is
 * queued otherwise. The end of the animation clears the flag, and a later timer tick takes the
 * next message from the queue.
 */
#include "services/Notification.h"

#include <cmath>

#include "diagnostics/Debug.h"
#include "services/SelfVoicing.h"
#include "platform/scene/AnimationPlayer.h"
#include "platform/controls/Control.h"
#include "platform/draw/Renderer.h"
#include "platform/scene/Timer.h"
#include "services/NotifUI.h"

namespace qm {

const Value Notification::DEFAULT_TITLE{};

namespace {

constexpr int EASE_STEPS = 8;

// Keyframes from `from` to `to` over [start, start + length] that ease out
// (fast, then settling), made of short linear pieces.
std::vector<std::pair<double, Vec2>> ease(Vec2 from, Vec2 to, double start, double length, bool out) {
    std::vector<std::pair<double, Vec2>> keys;
    for (int i = 0; i <= EASE_STEPS; ++i) {
        double t = static_cast<double>(i) / EASE_STEPS;
        // Halfway through (t = 0.5), the outward curve has covered 1 - 0.125 = 0.875 of the way,
        // the other only 0.125, so the panel arrives slowing down and leaves speeding up.
        double k = out ? 1 - std::pow(1 - t, 3) : t * t * t;
        keys.emplace_back(start + t * length, lerp(from, to, k));
    }
    return keys;
}

}  // namespace

Notification::Notification() : Node("Notification") {
    // A notification finishes its round also while the game is paused.
    set_pause_mode(PauseMode::Process);

    CONTROL = add<Control>("Control");
    CONTROL->set_mouse_filter(Control::MouseFilter::Ignore);
    CONTROL->set_rect(Rect2(0, 0, Renderer::CANVAS_WIDTH, Renderer::CANVAS_HEIGHT));

    NOTIF = CONTROL->add<Control>("Notif");
    NOTIF->set_mouse_filter(Control::MouseFilter::Ignore);
    NOTIF->set_size({NotifUI::DEFAULT_WIDTH, NotifUI::DEFAULT_HEIGHT});
    NOTIF->hide();

    NOTIFUI = NOTIF->add<NotifUI>();
    NOTIFUI->set_rect(Rect2(0, 0, NotifUI::DEFAULT_WIDTH, NotifUI::DEFAULT_HEIGHT));

    ANIM = CONTROL->add<AnimationPlayer>("Anim");
    ANIM->animation_finished.connect(this, [this](const std::string& name) { _on_Anim_animation_finished(name); });
    // Needs ANIM to exist already, because build_slide adds the animations to it.
    build_animations();

    TIMER = add<Timer>("Timer", QUEUE_PERIOD, false);
    TIMER->set_autostart(true);
    TIMER->timeout.connect(this, [this] { _on_Timer_timeout(); });
}

Notification::~Notification() = default;

void Notification::build_animations() {
    build_slide(DEFAULT_ANIM, HOLD);
    build_slide(LONG_ANIM, LONG_HOLD);
}

void Notification::build_slide(const std::string& name, double hold) {
    const double w = NotifUI::DEFAULT_WIDTH;
    const Vec2 away(Renderer::CANVAS_WIDTH + 16, MARGIN);
    const Vec2 shown(Renderer::CANVAS_WIDTH - w - MARGIN, MARGIN);
    // With the default hold the exit starts at 0.35 + 2.5 = 2.85 s and the round ends at 3.2 s;
    // the long one gives 7.35 s and 7.7 s.
    const double out_at = SLIDE_IN + hold;
    const double length = out_at + SLIDE_OUT;

    std::vector<std::pair<double, Vec2>> path = ease(away, shown, 0, SLIDE_IN, true);
    // The first part ends on the same position the second begins with, so the panel stands still
    // between the two.
    for (auto& key : ease(shown, away, out_at, SLIDE_OUT, false)) path.push_back(key);

    Animation& slide = ANIM->add_animation(name, length);
    slide.track_vec2([this](Vec2 p) { NOTIF->set_position(p); }, path);
    slide.track([this](double a) { NOTIF->set_modulate({1, 1, 1, a}); },
                {{0, 0}, {SLIDE_IN * 0.6, 1}, {out_at, 1}, {length, 0}});
    // Off the canvas at both ends, so hidden outside its round.
    slide.track_step([this](double v) { NOTIF->set_visible(v > 0.5); }, {{0, 1}, {length, 0}});
}

void Notification::show_notification(const std::string& text, const Value& title, const std::string& animation,
                                     const std::string& icon) {
    if (!notifying)
        start_notification(text, title, animation, icon);
    else
        queue.push_back({text, title, animation, icon});
}

void Notification::start_notification(const std::string& text, const Value& title, const std::string& animation,
                                      const std::string& icon) {
    notifying = true;
    NOTIFUI->set_content(text);
    NOTIFUI->set_title(title);
    SelfVoicing::say_notice(title.is_string() ? title.as_string() : "", text);
    // An empty path also makes set_icon return false, but it is a plain request for no icon and
    // earns no warning.
    if (!NOTIFUI->set_icon(icon) && !icon.empty())
        dwarn("Notification: the icon " + icon + " cannot be loaded; the notification shows without one.");
    // The width must be set before fitting, since the text wraps to it: with an icon, 560 - 120 -
    // 18 = 422 is left. Text, title and icon come earlier still, as they decide the height.
    NOTIFUI->set_size({NotifUI::DEFAULT_WIDTH, NotifUI::DEFAULT_HEIGHT});
    NOTIFUI->fit_to_content();
    NOTIF->set_size(NOTIFUI->size());

    std::string name = animation;
    if (!ANIM->has_animation(name)) {
        dwarn("Notification: there is no animation \"" + animation + "\"; playing \"" + DEFAULT_ANIM + "\".");
        name = DEFAULT_ANIM;
    }
    // Always from the start, even when asked for directly during another round.
    ANIM->stop(true);
    ANIM->play(name);
}

// Only clears the flag; a queued message waits for the next timer tick.
void Notification::_on_Anim_animation_finished(const std::string& /*name*/) { notifying = false; }

void Notification::_on_Timer_timeout() {
    if (notifying || queue.empty()) return;
    // Moved out before pop_front destroys the entry.
    Pending next = std::move(queue.front());
    queue.pop_front();
    show_notification(next.text, next.title, next.animation, next.icon);
}

}  // namespace qm
