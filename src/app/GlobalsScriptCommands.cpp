/*
 * Turns the words of a script line into a Value and stores it in a field of Globals. set_global()
 * looks up the service, lets parse_global_value() do the conversion, and only then assigns, so a
 * malformed value changes nothing. A command returns an empty string on success and the error text
 * otherwise.
 */
#include "app/GlobalsScriptCommands.h"

#include "app/ServiceScriptCommands.h"
#include "services/Globals.h"
#include "platform/app/ScriptRunner.h"

namespace qm {

namespace {

constexpr const char* USAGE = "usage: set-global NAME VALUE | set-global NAME list ITEM... | "
                              "set-global NAME dict KEY=VALUE...";

std::string set_global(ScriptRunner&, const std::vector<std::string>& args) {
    if (args.size() < 2) return USAGE;
    Globals* globals = Globals::get();
    if (!globals) return "there is no Globals service; the game was started without its services";
    Value value;
    std::string error;
    if (!parse_global_value(args, &value, &error)) return error;
    const std::string& name = args[0];
    // The first four names take any kind of value. The others also test the kind, so a known name
    // with the wrong kind ends in the same message as an unknown name.
    if (name == "temp_scene") globals->temp_scene = value;
    else if (name == "temp_comp_index") globals->temp_comp_index = value;
    else if (name == "temp_post_end_scenes") globals->temp_post_end_scenes = value;
    else if (name == "current_scene") globals->current_scene = value;
    else if (name == "gallery_mode" && value.is_bool()) globals->gallery_mode = value.as_bool();
    else if (name == "week" && value.is_int()) globals->week = static_cast<int>(value.as_int());
    else if (name == "active_monster" && value.is_string()) globals->active_monster = value.as_string();
    else
        return "cannot set \"" + name + "\" to " + value.to_text() +
               ": give temp_scene, temp_comp_index, temp_post_end_scenes or current_scene any value, "
               "gallery_mode true or false, week a whole number, active_monster a client id";
    return {};
}

}  // namespace

bool parse_global_value(const std::vector<std::string>& args, Value* out, std::string* error) {
    // The word list is tested before plain values, so "temp_scene list" stores an empty array, not
    // the text.
    if (args.size() >= 2 && args[1] == "list") {
        *out = Value::array();
        for (std::size_t i = 2; i < args.size(); ++i) out->push_back(parse_script_value(args[i]));
        return true;
    }
    if (args.size() >= 2 && args[1] == "dict") {
        *out = Value::dict();
        for (std::size_t i = 2; i < args.size(); ++i) {
            // Splits at the first equals sign: "a=b=c" gives the key a and the value text "b=c".
            // An empty key is refused, an empty value is not.
            std::size_t eq = args[i].find('=');
            if (eq == std::string::npos || eq == 0) {
                *error = "\"" + args[i] + "\" is not KEY=VALUE; write each entry of the dictionary as key=value";
                return false;
            }
            out->set(args[i].substr(0, eq), parse_script_value(args[i].substr(eq + 1)));
        }
        return true;
    }
    if (args.size() != 2) {
        *error = USAGE;
        return false;
    }
    *out = parse_script_value(args[1]);
    return true;
}

void register_globals_script_commands() { ScriptRunner::add_command("set-global", set_global); }

}  // namespace qm
