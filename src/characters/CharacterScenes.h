#pragma once
// The figures at the desk: one scene `characters/<id>` for each client and
// `characters/player` for the face in the office mirror. Each is a Monster
// whose Body/Sprite plays "normal_idle" (breathing, a blink) and
// "normal_talking" (the mouth moving), from frames the build makes out of
// the figure's drawing (data/characters/<id>.svg).
#include <memory>
#include <string>
#include <vector>

namespace qm {

class Monster;

// The figures of every week's clients, week by week in roster order.
std::vector<std::string> client_ids();
// Every figure drawn: the clients and "player".
std::vector<std::string> figure_ids();

// The picture path of one frame of a figure, e.g. ("monster1", "idle_0").
std::string figure_frame(const std::string& figure_id, const std::string& frame);

std::unique_ptr<Monster> make_figure(const std::string& figure_id);
void register_character_scenes();

}  // namespace qm
