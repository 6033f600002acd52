#pragma once
// Temporary plain versions of the office's panels, display, object layer,
// calendar and cutscene player, with the operations the office calls. They
// keep the office playable and testable until the finished widgets replace
// them; they draw only flat boxes.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/Signal.h"
#include "platform/controls/Button.h"
#include "platform/controls/Control.h"
#include "platform/draw/CanvasItem.h"
#include "platform/files/Value.h"

namespace qm {

class AnimatedSprite;
class AnimationPlayer;
class HSlider;
class Label;
class RichTextLabel;
class Tween;
class VBoxContainer;

class ChoiceButton : public Button {
public:
    ChoiceButton();
    std::string key;
    Signal<ChoiceButton*> clicked;
};

class Choices : public Control {
public:
    Choices();
    bool choice_mode = false;
    std::vector<std::string> all_choices;
    VBoxContainer* VBox = nullptr;
    void make_button(const std::string& text, const std::string& key, std::function<void(ChoiceButton*)> handler);
    void clear_buttons();
};

class Loan : public Control {
public:
    Loan();
    std::string active_string = "0";
    bool loan_mode = false;
    bool showing = false;
    void show_loan(bool on);
    void append_key(const std::string& digit);
    void erase_key();
    void update_keycode();
    Signal<std::int64_t> confirmed;

private:
    Label* AMOUNT = nullptr;
};

class Interest : public Control {
public:
    Interest();
    void show_slider(bool on);
    HSlider* SLIDER = nullptr;
    Signal<double> confirmed;

private:
    Label* AMOUNT = nullptr;
};

class Notice : public Control {
public:
    Notice();
    bool showing = false;
    Value notice_code;
    Value filters = Value::dict();
    Value notice_ref = Value::dict();
    void show_notice(const std::string& content, const Value& code = Value(), const Value& title = Value());
    Signal<const Value&> confirmed;

private:
    RichTextLabel* NOTIFICATION = nullptr;
    Label* NAME = nullptr;
};

class HUD : public CanvasLayer {
public:
    HUD();
    Notice* NOTICE = nullptr;
    Tween* TWEEN = nullptr;
    void update_HUD();
    void money_tween(std::int64_t amount, bool add = true, bool change = true);
    void loan_tween(std::int64_t amount, bool add = true);
    void lose_money(std::int64_t amount, bool lose = true);
    Signal<> tween_done;

protected:
    void _process(double delta) override;

private:
    Label* BUDGET = nullptr;
    Label* LOANS = nullptr;
    std::int64_t shown_budget_ = -1, shown_loans_ = -1;
};

class Table : public Control {
public:
    Table();
    bool ready = false;
    AnimatedSprite* FACE = nullptr;
    void _initialize() { ready = true; }
    void reset_focus() {}
};

class GameCalendar : public Control {
public:
    GameCalendar();
    bool showing = false;
    void start_date(int month, int day, int year);
    void show_calendar(bool on);
};

class SceneManager : public Control {
public:
    SceneManager();
    bool portable = false;
    void start_cutscene(const std::string& key);
    Signal<bool, const std::string&> story_update;
};

}  // namespace qm
