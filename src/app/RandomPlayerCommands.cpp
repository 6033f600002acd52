#include "app/RandomPlayerCommands.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/app/App.h"
#include "platform/app/ScriptRunner.h"
#include "platform/controls/BaseButton.h"
#include "platform/controls/HSlider.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/UserDir.h"
#include "platform/files/Value.h"
#include "platform/scene/SceneTree.h"
#include "services/Save.h"
#include "platform/files/Portable.h"

namespace qm {

namespace {

constexpr const char* GOAL_SCREEN = "game/ContentEnd";
// Under the runner's own ten minutes, so a slow week reports itself stalled.
constexpr double DEFAULT_SECONDS = 560;
// One action every few frames, so panels, fades and typing move between them.
constexpr int FRAMES_PER_ACTION = 3;
// The slot is saved and reloaded for the comparison this often, and at every
// change of screen.
constexpr int ACTIONS_PER_SAVE_CHECK = 100;

// Buttons a player could press that leave the week for good or are tools of
// the developer, not moves of the night; and BACK, which only retypes a line
// and, pressed at random, would make a week last longer than a run may.
bool left_alone(const BaseButton* button) {
    const std::string& name = button->name();
    return name == "Menu" || name == "Restart" || name == "Debug" || name == "PREV";
}

struct RandomPlay {
    std::mt19937 random;
    std::string broken;  // the first rule broken, with when
    int actions = 0;
    int frames = 0;
    std::string screen;
    std::map<std::string, Value> received;  // client → first value set
    std::string last_action;
    std::vector<std::string> recent;  // the last actions, newest last
};

std::shared_ptr<RandomPlay>& current_play() {
    static std::shared_ptr<RandomPlay> play;
    return play;
}

Value week_targets() {
    Save* save = Save::get();
    if (!save) return Value();
    return save->data.get("progress").get("goals").get(1).get("targets");
}

void check_rules(RandomPlay& play, bool compare_slot) {
    Save* save = Save::get();
    if (!save || !save->has_slot_data() || !play.broken.empty()) return;
    auto when = [&play] {
        return " (after " + std::to_string(play.actions) + " actions, the last " + play.last_action + ", on " +
               play.screen + ")";
    };
    Value week = save->data.get("progress").get("goals").get(1);
    if (week.is_dict() && week.get("budget").as_int() < 0) {
        play.broken = "the week's budget went below 0: " + week.get("budget").to_text() + when();
        return;
    }
    Value targets = week_targets();
    if (targets.is_dict()) {
        for (const auto& [client, record] : targets.items()) {
            Value now = record.get("received");
            auto seen = play.received.find(client.as_string());
            if (seen == play.received.end()) {
                if (!now.is_null()) play.received[client.as_string()] = now;
            } else if (!(now == seen->second)) {
                play.broken = client.as_string() + "'s received was set twice: " + seen->second.to_text() +
                              ", then " + now.to_text() + when();
                return;
            }
        }
    }
    if (!compare_slot) return;
    if (!save->save_game()) {
        play.broken = "the slot " + save->save_name + " could not be saved" + when();
        return;
    }
    Value stored = AtomicFile::load_value(UserDir::file(save->save_name + ".dat"));
    if (!(stored == save->data))
        play.broken = "the slot file " + save->save_name + ".dat does not reload equal to the save data in memory" +
                      when();
}

// Every button of the screen a player could press now.
std::vector<BaseButton*> pressable(Node* screen) {
    std::vector<BaseButton*> found;
    if (!screen) return found;
    SceneTree::walk(screen, [&found](Node* node) {
        auto* button = dynamic_cast<BaseButton*>(node);
        if (button && button->is_visible_in_tree() && !button->is_disabled() && !left_alone(button))
            found.push_back(button);
    });
    return found;
}

std::vector<HSlider*> movable(Node* screen) {
    std::vector<HSlider*> found;
    if (!screen) return found;
    SceneTree::walk(screen, [&found](Node* node) {
        auto* slider = dynamic_cast<HSlider*>(node);
        if (slider && slider->is_visible_in_tree() && !slider->is_disabled()) found.push_back(slider);
    });
    return found;
}

void act(ScriptRunner& runner, RandomPlay& play) {
    SceneTree& tree = runner.app().tree();
    std::vector<BaseButton*> buttons = pressable(tree.current_scene());
    std::vector<HSlider*> sliders = movable(tree.current_scene());
    // Half the time the player reads on; otherwise a button or a slider.
    std::uniform_int_distribution<int> coin(0, 1);
    if (coin(play.random) == 0 || (buttons.empty() && sliders.empty())) {
        play.last_action = "next";
        runner.press_action("next");
        return;
    }
    // A group of buttons (those of one parent: the 49 days of the calendar,
    // the twelve keys of the pad) counts as one choice, then one of its
    // buttons is pressed; otherwise a wide panel would drown the one button
    // that closes it.
    std::vector<std::vector<BaseButton*>> groups;
    for (BaseButton* button : buttons) {
        auto same = std::find_if(groups.begin(), groups.end(),
                                 [button](const auto& g) { return g.front()->parent() == button->parent(); });
        if (same == groups.end())
            groups.push_back({button});
        else
            same->push_back(button);
    }
    std::uniform_int_distribution<std::size_t> pick(0, groups.size() + sliders.size() - 1);
    std::size_t i = pick(play.random);
    if (i < groups.size()) {
        std::uniform_int_distribution<std::size_t> member(0, groups[i].size() - 1);
        BaseButton* button = groups[i][member(play.random)];
        play.last_action = "a click on " + button->get_path();
        runner.click_control(button, button->get_path());
        return;
    }
    HSlider* slider = sliders[i - groups.size()];
    std::uniform_real_distribution<double> where(slider->min_value(), slider->max_value());
    double value = where(play.random);
    play.last_action = "the slider " + slider->get_path() + " at " + std::to_string(value);
    slider->set_value(value);
}

std::string random_play(ScriptRunner& runner, const std::vector<std::string>& args) {
    if (args.empty() || args.size() > 2) return "usage: random-play SEED [SECONDS]";
    char* end = nullptr;
    unsigned long seed = std::strtoul(args[0].c_str(), &end, 10);
    if (!end || *end) return "random-play takes a whole-number seed, not \"" + args[0] + "\"";
    double seconds = DEFAULT_SECONDS;
    if (args.size() == 2) {
        seconds = std::strtod(args[1].c_str(), &end);
        if (!end || *end || seconds <= 0) return "random-play takes a number of seconds, not \"" + args[1] + "\"";
    }
    auto play = std::make_shared<RandomPlay>();
    play->random.seed(static_cast<std::mt19937::result_type>(seed));
    current_play() = play;
    SceneTree& tree = runner.app().tree();
    runner.wait_until(
        [play, &runner, &tree] {
            if (!play->broken.empty()) return true;
            if (tree.current_scene_id() == GOAL_SCREEN) {
                check_rules(*play, true);
                return true;
            }
            bool new_screen = tree.current_scene_id() != play->screen;
            play->screen = tree.current_scene_id();
            if (++play->frames % FRAMES_PER_ACTION != 0) return false;
            act(runner, *play);
            ++play->actions;
            play->recent.push_back(play->last_action);
            if (play->recent.size() > 12) play->recent.erase(play->recent.begin());
            check_rules(*play, new_screen || play->actions % ACTIONS_PER_SAVE_CHECK == 0);
            return !play->broken.empty();
        },
        seconds,
        std::function<std::string()>([play, &runner, &tree] {
            // What the player was looking at, for a person to see.
            std::string picture = path_to_utf8(UserDir::file("random_play_stalled.png"));
            std::string error;
            bool captured = runner.app().capture_png(picture, &error);
            std::string recent;
            for (const std::string& a : play->recent) recent += "\n  " + a;
            return "stalled: the random player did not reach " + std::string(GOAL_SCREEN) + " (after " +
                   std::to_string(play->actions) + " actions, on " + tree.current_scene_id() + ")" +
                   (captured ? "; the screen is in " + picture : std::string()) + "; the last actions:" + recent;
        }));
    return {};
}

std::string expect_random_play(ScriptRunner&, const std::vector<std::string>& args) {
    if (!args.empty()) return "usage: expect-random-play";
    auto play = current_play();
    if (!play) return "no random-play ran before expect-random-play";
    if (!play->broken.empty()) return "rule broken: " + play->broken;
    std::printf("random player: %d actions, every rule held\n", play->actions);
    return {};
}

}  // namespace

void register_random_player_commands() {
    ScriptRunner::add_command("random-play", random_play);
    ScriptRunner::add_command("expect-random-play", expect_random_play);
}

}  // namespace qm
