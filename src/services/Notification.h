#pragma once
// The notification popup, CL/Notification of Globals: shows short messages
// in a corner of the screen above every screen, one at a time. A message
// asked for while another is on show waits in the queue; a repeating timer
// lets the oldest waiting one in once the animation of the one before has
// finished. Every part of the game reaches it through notify of Globals.
// Nodes: Control/Notif/NotifUI (the panel), Control/Anim (the animations,
// named after how the popup comes and goes: "top-right-slide") and Timer.
#include <deque>
#include <string>

#include "platform/scene/Node.h"
#include "platform/files/Value.h"

namespace qm {

class AnimationPlayer;
class Control;
class NotifUI;
class Timer;

class Notification : public Node {
public:
    static constexpr const char* DEFAULT_ICON = "assets/sample_notify.png";
    // No title: the title line is hidden.
    static const Value DEFAULT_TITLE;
    static constexpr const char* DEFAULT_ANIM = "top-right-slide";
    // How often a waiting notification may be let in.
    static constexpr double QUEUE_PERIOD = 0.5;
    // "top-right-slide": in, held, out.
    static constexpr double SLIDE_IN = 0.35;
    static constexpr double HOLD = 2.5;
    // The same round, held long enough to read a sentence or two: for
    // problems the player must hear of, such as a save that failed.
    static constexpr const char* LONG_ANIM = "top-right-slide-long";
    static constexpr double LONG_HOLD = 7.0;
    static constexpr double SLIDE_OUT = 0.35;
    // Distance of the panel from the canvas edges while on show.
    static constexpr double MARGIN = 28;

    // One waiting notification.
    struct Pending {
        std::string text;
        Value title;
        std::string animation;
        std::string icon;
    };

    Notification();
    ~Notification() override;

    // Shows the notification now, or queues it while another is on show.
    void show_notification(const std::string& text, const Value& title = DEFAULT_TITLE,
                           const std::string& animation = DEFAULT_ANIM, const std::string& icon = DEFAULT_ICON);
    // Puts a notification on show at once. An animation the popup does not
    // have plays as the default one, so the popup never stays stuck.
    void start_notification(const std::string& text, const Value& title, const std::string& animation,
                            const std::string& icon);

    bool notifying = false;
    std::deque<Pending> queue;

    NotifUI* panel() const { return NOTIFUI; }
    AnimationPlayer* anim() const { return ANIM; }
    Timer* timer() const { return TIMER; }

private:
    void build_animations();
    void build_slide(const std::string& name, double hold);
    void _on_Anim_animation_finished(const std::string& name);
    void _on_Timer_timeout();

    Control* CONTROL = nullptr;
    Control* NOTIF = nullptr;
    NotifUI* NOTIFUI = nullptr;
    AnimationPlayer* ANIM = nullptr;
    Timer* TIMER = nullptr;
};

}  // namespace qm
