#pragma once
// The completion screen (ui/CompletionIndex), shown when the week ending has
// played: one figure for each client of the week, brought up one after
// another, then as many of them marked as the week's completion index counts
// (the clients who got what they truly needed). Its EndScene button works
// out the post-end scenes the week's decisions have earned and hands them to
// the scene manager, or goes back to the office when none is earned.
// Input: temp_comp_index of Globals ({"index", "max", "need"}).
// Nodes: V/1 and V/2 (the rows of figures), EndScene.
#include <map>
#include <string>
#include <vector>

#include "platform/controls/Control.h"
#include "platform/files/Value.h"

namespace qm {

class Button;
class ColorRect;
class HBoxContainer;
class Label;
class Tween;
class CompletionIndexPerson;

class CompletionIndex : public Control {
public:
    static constexpr const char* SCENE_ID = "ui/CompletionIndex";
    static constexpr double STEP_SECONDS = 0.3;

    CompletionIndex();

    int max_per_row = 8;
    std::vector<CompletionIndexPerson*> entries;
    const std::string person = "ui/CompletionIndexPerson";
    const std::string texture = "assets/interface/completetion_person_checked.png";

    HBoxContainer* ROW1 = nullptr;
    HBoxContainer* ROW2 = nullptr;
    Button* ENDSCENE = nullptr;
    Tween* TWEEN = nullptr;

    // Makes one figure and puts it into the first row with room.
    CompletionIndexPerson* add_entry();
    // The post-end scenes earned this week, in the order of its targets.
    std::vector<std::string> get_post_endings() const;
    // Whether every condition holds in the record.
    static bool is_true(const Value& conditions, const Value& record);
    // The post-end rule table, built afresh: client id → {field: value, "scene": key}.
    static Value get_post_scenes();

    void _on_EndScene_pressed();

    // The clients the figures stand for, in order: the week's targets (or
    // the usual eight when the save holds none), those who got what they
    // truly needed first, so the marks fall on them.
    static std::vector<std::string> clients_of_week();
    // The name under a client's figure: the one the player learned.
    static std::string shown_name(const std::string& client);
    // The name a client goes by, where a card or a column has no room for
    // the whole: 'Rosalinda "Rosie" Dimaculangan' is Rosie Dimaculangan.
    static std::string known_as(const std::string& full_name);

protected:
    void _ready() override;
    void _unhandled_input(InputEvent& event) override;

private:
    void layout_rows();

    std::map<std::string, double> base_y_;
    Label* SUMMARY = nullptr;
    ColorRect* BAND = nullptr;
};

}  // namespace qm
