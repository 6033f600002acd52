#pragma once
// The reader's conveniences of one story manager (its child ReadingAids):
// the history panel, auto-advance, skipping of lines already seen and hiding
// the boxes to look at the picture. Each works through the same NEXT the
// player presses, so scenes, choices and outcomes behave exactly as by hand.
// Only the story manager that started a scene last answers the actions, so a
// screen with two story players (the office and its cutscenes) opens one
// panel, not two. Auto-advance and skipping never pass a choice, a panel or
// a notice: they only move while a scene's lines play and the game runs.
#include <string>

#include "platform/scene/Node.h"

namespace qm {

class Button;
class Label;
class StoryManager;

class ReadingAids : public Node {
public:
    // Seconds a typed line stays before auto-advance moves on.
    static constexpr double AUTO_BASE = 1.0;
    static constexpr double AUTO_PER_CHARACTER = 0.03;

    explicit ReadingAids(StoryManager* manager);
    ~ReadingAids() override;

    // The player's switches, shared by every story player of the run.
    static bool auto_on();
    static bool skip_on();
    void set_auto(bool on);
    void set_skip(bool on);
    void toggle_history();
    void set_hidden(bool hidden);
    bool hidden() const { return hidden_; }

    // The manager whose scene started last; it alone answers the actions.
    static ReadingAids* active();

    static double auto_delay(int characters) { return AUTO_BASE + AUTO_PER_CHARACTER * characters; }

protected:
    void _ready() override;
    void _process(double delta) override;
    void _input(InputEvent& event) override;
    void _unhandled_input(InputEvent& event) override;

private:
    void _on_line_shown(const std::string& text);
    void _on_scene_started();
    // The line on show may be left by NEXT: it is fully typed and no choice
    // or response waits on the player.
    bool reading() const;
    bool current_line_seen() const;
    void refresh_markers();
    bool on_own_button(const InputEvent& event) const;

    StoryManager* MANAGER = nullptr;
    std::string line_id_;
    std::string line_text_;
    bool line_pending_seen_ = false;
    double line_age_ = 0;
    bool hidden_ = false;
    bool ctrl_held_ = false;
};

}  // namespace qm
