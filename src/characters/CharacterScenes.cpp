/*
 * Builds the animated figures and registers one scene for each. The ids come from the roster, with
 * one more added for the player, and an id leads both to the scene name and to the picture paths.
 * A figure is a small tree, a root with a body and a sprite inside it, whose two looping
 * animations share the same frame lists for all figures.
 */
#include "characters/CharacterScenes.h"

#include <algorithm>

#include "characters/Monster.h"
#include "story/Roster.h"
#include "platform/draw/AnimatedSprite.h"
#include "platform/files/Resources.h"
#include "platform/scene/SceneRegistry.h"

namespace qm {

namespace {

// A slow breath of about four seconds with one blink near its end. The
// frames repeat by name, so each distinct picture is rasterised once.
const std::vector<std::string> IDLE = {"idle_0", "idle_0", "idle_0", "idle_0", "idle_1", "idle_1",
                                       "idle_2", "idle_2", "idle_2", "idle_2", "idle_2", "idle_2",
                                       "idle_1", "idle_1", "idle_0", "idle_0", "idle_0", "idle_0",
                                       "idle_0", "idle_blink", "idle_0", "idle_0", "idle_0", "idle_0"};
// At 6 frames a second the 24 entries last 4 seconds, and the blink, the twentieth, comes after
// about 3.2.
constexpr double IDLE_FPS = 6;
// Speech: the mouth between shut, half and open in an uneven beat, so it
// does not read as a metronome.
const std::vector<std::string> TALK = {"talk_0", "talk_1", "talk_0", "talk_2", "talk_1", "talk_0",
                                       "talk_1", "talk_2", "talk_blink", "talk_0", "talk_1", "talk_2"};
// Twelve entries at 9 a second make a beat of about 1.3 seconds before it repeats.
constexpr double TALK_FPS = 9;

std::vector<std::string> frames_of(const std::string& id, const std::vector<std::string>& names) {
    std::vector<std::string> out;
    out.reserve(names.size());
    for (const auto& n : names) out.push_back(figure_frame(id, n));
    return out;
}

}  // namespace

std::vector<std::string> client_ids() {
    std::vector<std::string> ids;
    for (const RosterClient& client : Roster::all_clients()) {
        // Keeps what follows the first slash: "characters/monster1" gives "monster1". Without a
        // slash, find returns npos, adding 1 wraps it to 0, and the whole text is kept.
        std::string id = client.figure.substr(client.figure.find('/') + 1);
        // A client who comes back keeps the place of the first visit, and the id is listed once.
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
    return ids;
}

std::vector<std::string> figure_ids() {
    auto all = client_ids();
    all.push_back("player");
    return all;
}

std::string figure_frame(const std::string& figure_id, const std::string& frame) {
    return "characters/" + figure_id + "/" + frame + ".svg";
}

std::unique_ptr<Monster> make_figure(const std::string& figure_id) {
    auto figure = std::make_unique<Monster>(figure_id);
    // The names Body and Sprite are the path by which Monster::get_body finds the sprite; renaming
    // either makes it return null.
    auto* body = figure->add<CanvasItem>("Body");
    auto* sprite = body->add<AnimatedSprite>("Sprite");
    sprite->add_animation("normal_idle", frames_of(figure_id, IDLE), IDLE_FPS, true);
    sprite->add_animation("normal_talking", frames_of(figure_id, TALK), TALK_FPS, true);
    sprite->set_animation("normal_idle");
    return figure;
}

void register_character_scenes() {
    SceneRegistry& registry = SceneRegistry::instance();
    // Each factory keeps its own copy of the id, because the list looped over is gone by the time
    // a scene is made.
    for (const auto& id : figure_ids())
        registry.add("characters/" + id, [id] { return make_figure(id); });
}

}  // namespace qm
