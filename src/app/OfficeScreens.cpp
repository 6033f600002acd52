/*
 * Registers the Game screen and the script commands that play it: pressing a button by its
 * caption, pressing "next" until a node or screen appears, starting or loading a slot, and editing
 * a stored value. Each command checks its arguments first and returns an empty string or an error
 * text. The advance commands only set up a wait through the ScriptRunner, which is given the
 * condition, the time limit and the failure message. Failures to find or reach something add
 * describe_screen(), so the script's reader sees what was on screen instead.
 */
#include "app/OfficeScreens.h"

#include <cstdlib>
#include <memory>

#include "app/ServiceScriptCommands.h"
#include "game/Game.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/UserDir.h"
#include "platform/app/App.h"
#include "platform/app/ScriptRunner.h"
#include "platform/controls/BaseButton.h"
#include "platform/controls/Button.h"
#include "platform/controls/RichTextLabel.h"
#include "platform/draw/CanvasItem.h"
#include "platform/scene/SceneRegistry.h"
#include "platform/scene/SceneTree.h"
#include "services/Save.h"

namespace qm {

namespace {

constexpr double DEFAULT_ADVANCE_SECONDS = 600;

// Rebuilds text that was split into words, with one space between them: from 2, the words f, p,
// two, words give "two words".
std::string join(const std::vector<std::string>& args, std::size_t from = 0) {
    std::string out;
    for (std::size_t i = from; i < args.size(); ++i) out += (i > from ? " " : "") + args[i];
    return out;
}

// Accepts null, as when a path finds no node: the cast then yields null and the node is not read
// further.
bool shown(const Node* node) {
    auto* item = dynamic_cast<const CanvasItem*>(node);
    return item && item->is_visible_in_tree() && !node->is_queued_for_deletion();
}

// Walks parents before children. A hidden CanvasItem cuts off its whole branch, while a node of
// another kind is passed through, so buttons below it are still found.
void collect_buttons(Node* node, std::vector<Button*>* out) {
    if (node->is_queued_for_deletion()) return;
    if (auto* item = dynamic_cast<CanvasItem*>(node); item && !item->visible()) return;
    if (auto* b = dynamic_cast<Button*>(node)) out->push_back(b);
    for (const auto& child : node->children()) collect_buttons(child.get(), out);
}

// Follows the same pruning as collect_buttons(), but gathers only RichTextLabel text that is not
// empty.
void collect_texts(Node* node, std::vector<std::string>* out) {
    if (node->is_queued_for_deletion()) return;
    if (auto* item = dynamic_cast<CanvasItem*>(node); item && !item->visible()) return;
    if (auto* r = dynamic_cast<RichTextLabel*>(node); r && !r->parsed_text().empty()) out->push_back(r->parsed_text());
    for (const auto& child : node->children()) collect_texts(child.get(), out);
}

// Leaves the default in place when the argument at that position is absent, which is not an error.
bool parse_seconds(const std::vector<std::string>& args, std::size_t at, double* seconds, std::string* error) {
    *seconds = DEFAULT_ADVANCE_SECONDS;
    if (args.size() <= at) return true;
    char* end = nullptr;
    double s = std::strtod(args[at].c_str(), &end);
    // The whole word must be a number above zero: "12.5" passes, while "30s" stops at the s and is
    // refused, as are "0" and an empty word.
    if (!end || *end || s <= 0) {
        *error = "SECONDS must be a positive number, not \"" + args[at] + "\"";
        return false;
    }
    *seconds = s;
    return true;
}

std::string choose(ScriptRunner& r, const std::vector<std::string>& args) {
    if (args.empty()) return "usage: choose TEXT";
    // A caption may contain spaces, so all the words together form the text to match exactly.
    std::string text = join(args);
    SceneTree& tree = r.app().tree();
    std::vector<Button*> buttons;
    // Searches from the root, not just the current scene, so a button outside that scene can be
    // chosen too.
    collect_buttons(tree.root(), &buttons);
    std::vector<Button*> matching;
    for (Button* b : buttons)
        if (b->text() == text && b->is_visible_in_tree() && !b->is_disabled()) matching.push_back(b);
    // Clicks only when the caption is unambiguous. None or several matching buttons give an error
    // rather than a press on whichever came first.
    if (matching.size() == 1) return r.click_control(matching.front(), matching.front()->get_path());
    std::string what = matching.empty() ? "no visible, enabled button shows \"" + text + "\""
                                        : std::to_string(matching.size()) + " visible, enabled buttons show \"" +
                                              text + "\"";
    return what + "; " + describe_screen(tree.current_scene(), tree.current_scene_id());
}

// Presses "next" once a frame until `done` holds.
void advance_until(ScriptRunner& r, std::function<bool()> done, double seconds, std::string goal) {
    ScriptRunner* runner = &r;
    // The callbacks copy the goal and the condition and hold the runner by pointer, so they do not
    // depend on this function's locals.
    r.wait_until(
        [runner, done] {
            // The goal is tested before the press, so no extra "next" reaches the screen once it
            // is met.
            if (done()) return true;
            runner->press_action("next");
            return false;
        },
        seconds,
        [runner, goal, seconds] {
            // The screen is described when the message is built, not when the wait was set up. The
            // limit is cut to whole seconds, so 12.5 reads as 12.
            SceneTree& tree = runner->app().tree();
            return goal + " within " + std::to_string(static_cast<int>(seconds)) + " s of pressing next; " +
                   describe_screen(tree.current_scene(), tree.current_scene_id());
        });
}

std::string advance_until_visible(ScriptRunner& r, const std::vector<std::string>& args) {
    if (args.empty() || args.size() > 2) return "usage: advance-until-visible NODEPATH [SECONDS]";
    double seconds = 0;
    std::string error;
    if (!parse_seconds(args, 1, &seconds, &error)) return error;
    std::string path = args[0];
    ScriptRunner* runner = &r;
    // The path is looked up again at each check, because the node may not exist yet or may be
    // replaced while the story advances.
    advance_until(
        r, [runner, path] { return shown(runner->find_node(path)); }, seconds, path + " did not become visible");
    return {};
}

std::string advance_until_screen(ScriptRunner& r, const std::vector<std::string>& args) {
    if (args.empty() || args.size() > 2) return "usage: advance-until-screen SCENEID [SECONDS]";
    double seconds = 0;
    std::string error;
    if (!parse_seconds(args, 1, &seconds, &error)) return error;
    std::string id = args[0];
    SceneTree* tree = &r.app().tree();
    // Both a matching id and an existing scene are required, so an id without a scene does not end
    // the wait.
    advance_until(
        r, [tree, id] { return tree->current_scene_id() == id && tree->current_scene(); }, seconds,
        "the screen " + id + " did not open");
    return {};
}

// Only save1 to save4 pass. The length test comes first, which makes name[4] valid and refuses
// "save12".
bool is_slot_name(const std::string& name) {
    return name.size() == 5 && name.rfind("save", 0) == 0 && name[4] >= '1' && name[4] <= '4';
}

std::string new_game(ScriptRunner&, const std::vector<std::string>& args) {
    if (args.size() != 1) return "usage: new-game SLOT";
    if (!is_slot_name(args[0])) return "\"" + args[0] + "\" is not a slot; the slots are save1 to save4";
    Save* save = Save::get();
    if (!save) return "there is no Save service; the game was started without its services";
    // The same start as the slot panel's new-game click.
    save->start_slot(args[0]);
    return {};
}

std::string load_game(ScriptRunner&, const std::vector<std::string>& args) {
    if (args.size() != 1) return "usage: load-game SLOT";
    if (!is_slot_name(args[0])) return "\"" + args[0] + "\" is not a slot; the slots are save1 to save4";
    Save* save = Save::get();
    if (!save) return "there is no Save service; the game was started without its services";
    if (!save->load_save(args[0])) return "the slot " + args[0] + " holds no save to load";
    // Recorded only after load_save() succeeded, so a refused load does not get this far.
    save->save_name = args[0];
    return {};
}

// Changes one value inside a value file of the user folder, as a test sets
// up a slot in a state a long play would leave it in.
std::string set_value(ScriptRunner&, const std::vector<std::string>& args) {
    if (args.size() < 3) return "usage: set-value USERFILE PATH VALUE";
    // Tested before a path is built from the name, which keeps the command to files in the user
    // folder.
    if (!UserDir::is_safe_name(args[0])) return "\"" + args[0] + "\" is not a plain file name in the user folder";
    std::filesystem::path file = UserDir::file(args[0]);
    if (file.empty()) return "there is no user folder; start the game with --user-dir DIR";
    Value root = AtomicFile::load_value(file);
    if (!root.is_dict()) return "the user file " + args[0] + " holds no dictionary to change";
    std::string path = args[1];
    // Splits off the last step of the path: "a/b/3" gives the parent "a/b" and the last part "3".
    // Without a slash the parent path is empty.
    std::size_t slash = path.rfind('/');
    std::string parent_path = slash == std::string::npos ? "" : path.substr(0, slash);
    std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    Value parent;
    std::string error;
    // Only root is written back below, so the change reaches the file through parent sharing its
    // contents with root.
    if (!find_value_at(root, parent_path, &parent, &error)) return args[0] + ": " + error;
    Value value = parse_script_value(join(args, 2));
    if (parent.is_dict()) {
        Value key = last;
        // The key is tried as text first. If only the integer key 3 exists, "3" is turned into
        // that number; if neither exists, a new text key is added.
        if (!parent.has(key)) {
            Value number = parse_script_value(last);
            if (number.is_int() && parent.has(number)) key = number;
        }
        parent.set(key, value);
    } else if (parent.is_array()) {
        Value index = parse_script_value(last);
        // An array element can be replaced but not added: with three elements, 0 to 2 are
        // accepted. The negative test must precede the cast, which would turn -1 into a huge
        // index.
        if (!index.is_int() || index.as_int() < 0 || static_cast<std::size_t>(index.as_int()) >= parent.size())
            return "no index \"" + last + "\" in the array at \"" + parent_path + "\"";
        parent.set_at(static_cast<std::size_t>(index.as_int()), value);
    } else {
        return "\"" + parent_path + "\" in " + args[0] + " is not a dictionary or array";
    }
    std::string store_error;
    if (!AtomicFile::store_value(file, root, &store_error)) return "cannot write " + args[0] + ": " + store_error;
    return {};
}

}  // namespace

// Builds one line for error messages, such as: on screen X; text: "Hello"; buttons: "Yes", "No".
// Without a scene id the node's name stands in.
std::string describe_screen(Node* screen, const std::string& scene_id) {
    if (!screen) return "no screen is open";
    std::string out = "on screen " + (scene_id.empty() ? screen->name() : scene_id);
    std::vector<std::string> texts;
    collect_texts(screen, &texts);
    if (!texts.empty()) {
        out += "; text:";
        // Four texts at most, to keep the message short; the buttons are not limited.
        for (std::size_t i = 0; i < texts.size() && i < 4; ++i) out += " \"" + texts[i] + "\"";
    }
    std::vector<Button*> buttons;
    collect_buttons(screen, &buttons);
    std::string captions;
    for (Button* b : buttons)
        if (b->is_visible_in_tree() && !b->is_disabled() && !b->text().empty())
            captions += (captions.empty() ? "" : ", ") + ("\"" + b->text() + "\"");
    out += captions.empty() ? "; no button to press" : "; buttons: " + captions;
    return out;
}

void register_office_screens() {
    SceneRegistry& registry = SceneRegistry::instance();
    registry.add(Game::SCENE_ID, [] { return std::make_unique<Game>(); });
    ScriptRunner::add_command("choose", choose);
    ScriptRunner::add_command("advance-until-visible", advance_until_visible);
    ScriptRunner::add_command("advance-until-screen", advance_until_screen);
    ScriptRunner::add_command("new-game", new_game);
    ScriptRunner::add_command("load-game", load_game);
    ScriptRunner::add_command("set-value", set_value);
}

}  // namespace qm
