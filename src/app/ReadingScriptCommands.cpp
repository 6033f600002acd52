/*
 * Lets a script act as a controller and reset the reading memory; each handler returns an empty
 * string on success and the failure text otherwise.
 */
#include "app/ReadingScriptCommands.h"

#include "engine/LineHistory.h"
#include "engine/SeenLines.h"
#include "platform/app/App.h"
#include "platform/app/ScriptRunner.h"
#include "platform/input/InputMap.h"
#include "platform/scene/SceneTree.h"

namespace qm {

namespace {

std::string press_pad(ScriptRunner& runner, const std::vector<std::string>& args) {
    if (args.size() != 1) return "pad takes one button: pad a (a, b, x, y, start, back, lb, rb, up, down, left, right)";
    int button = pad_button_from_name(args[0]);
    if (button == SDL_CONTROLLER_BUTTON_INVALID)
        return "no controller button called \"" + args[0] +
               "\"; use a, b, x, y, start, back, lb, rb, up, down, left or right";
    // Press goes first, then release, both within this call and with no frame stepped between
    // them, so the button is not left held for the next command.
    for (bool down : {true, false}) {
        InputEvent ev = InputEvent::pad_button(button, down);
        runner.app().tree().dispatch_input(ev);
    }
    return {};
}

std::string forget_seen_lines(ScriptRunner&, const std::vector<std::string>& args) {
    if (!args.empty()) return "forget-seen-lines takes no arguments";
    // Seen lines and line history are separate singletons, so both have to be emptied.
    SeenLines::instance().reset();
    LineHistory::instance().clear();
    return {};
}

}  // namespace

void register_reading_script_commands() {
    ScriptRunner::add_command("pad", press_pad);
    ScriptRunner::add_command("forget-seen-lines", forget_seen_lines);
}

}  // namespace qm
