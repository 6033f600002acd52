#pragma once
// The office's notice, HUD/Notice: a message in the middle of the screen
// that holds the whole game still until the player confirms it. While it is
// up, timers, animations, money and typing all stand; only the notice
// itself runs, so its Confirm button and its animation always work. The
// office shows the welcome of the first night with it.
// Nodes: Backdrop (dims and blocks the office), Panel, NOTIFICATION (the
// rich-text body) with NAME (the title), Confirm, Anim ("intro").
#include <map>
#include <string>

#include "platform/controls/Control.h"
#include "platform/files/Value.h"

namespace qm {

class AnimationPlayer;
class Button;
class ColorRect;
class Label;
class RichTextLabel;

class Notice : public Control {
public:
    static constexpr Vec2 PANEL_SIZE{1000, 660};

    Notice();
    ~Notice() override;

    bool showing = false;
    Value notice_code;
    std::map<std::string, std::string> filters;
    // Notice code → rich text.
    std::map<std::string, std::string> notice_ref;

    // Shows `content` with its placeholders filled, under `title` when one
    // is given, remembers `code` and pauses the game.
    void show_notice(const std::string& content, const Value& code = Value(), const Value& title = Value());

    Signal<const Value&> confirmed;

    RichTextLabel* notification() const { return NOTIFICATION; }
    Label* title() const { return NAME; }
    AnimationPlayer* anim() const { return ANIM; }

private:
    void _on_Confirm_pressed();

    ColorRect* BACKDROP = nullptr;
    Control* PANEL = nullptr;
    RichTextLabel* NOTIFICATION = nullptr;
    Label* NAME = nullptr;
    Button* CONFIRM = nullptr;
    AnimationPlayer* ANIM = nullptr;
};

}  // namespace qm
