/*
 * Adds a command that drives a text field through the same input events a player causes, instead
 * of setting its text. The target is checked first, then clicked, and the text is sent only once
 * the field holds the focus. An empty result means success.
 */
#include "app/WidgetScriptCommands.h"

#include "platform/app/App.h"
#include "platform/app/ScriptRunner.h"
#include "platform/controls/Control.h"
#include "platform/controls/Gui.h"
#include "platform/input/InputEvent.h"
#include "platform/scene/SceneTree.h"

namespace qm {

void register_widget_script_commands() {
    ScriptRunner::add_command("type", [](ScriptRunner& r, const std::vector<std::string>& args) -> std::string {
        if (args.empty()) return "usage: type NODEPATH TEXT";
        Node* node = r.find_node(args[0]);
        auto* field = dynamic_cast<Control*>(node);
        // The cast gives null both for a missing node and for one of another type; the node
        // pointer tells the two apart in the message.
        if (!field) return node ? args[0] + " is not a control one can type into" : "no node at " + args[0];
        if (!field->is_visible_in_tree()) return args[0] + " is hidden; a player could not type into it";
        if (field->is_disabled()) return args[0] + " is disabled; a player could not type into it";
        std::string text;
        for (std::size_t i = 1; i < args.size(); ++i) text += (i > 1 ? " " : "") + args[i];

        SceneTree& tree = r.app().tree();
        const Vec2 at = Gui::center_of(field);
        InputEvent move = InputEvent::mouse_motion(at);
        tree.dispatch_input(move);
        InputEvent down = InputEvent::mouse_button(1, true, at);
        tree.dispatch_input(down);
        InputEvent up = InputEvent::mouse_button(1, false, at);
        tree.dispatch_input(up);
        Gui* gui = Gui::of(&tree);
        // The text event names no target, so it is held back unless the click has focused this
        // very field.
        if (!gui || gui->focus_owner() != field)
            return "a click on " + args[0] + " did not give it the keyboard focus; something covers it, or it takes no text";
        // With no text given, the command succeeds after the click and leaves the field focused.
        if (text.empty()) return {};
        InputEvent typed = InputEvent::text_input(text);
        tree.dispatch_input(typed);
        return {};
    });
}

}  // namespace qm
