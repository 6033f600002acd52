/*
 * Drives the game from a text script whose lines wait, send input or check what is on the screen.
 * Loading splits each line and looks its command up in one table shared by all runners, so an
 * unclosed quote or an unknown command is reported before the first line runs; commands from
 * elsewhere must therefore be added before the load. tick then runs lines one after another until
 * one leaves a wait or a condition pending, and goes on from there in later calls. A command
 * answers with an empty string for success and a message for failure, which tick hands to fail to
 * print with the line's place and end the run with exit code 1.
 */
#include "platform/app/ScriptRunner.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/app/App.h"
#include "platform/controls/BaseButton.h"
#include "platform/controls/Button.h"
#include "platform/draw/CanvasItem.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/Control.h"
#include "platform/controls/Gui.h"
#include "platform/controls/HSlider.h"
#include "platform/files/Portable.h"
#include "platform/input/InputMap.h"
#include "platform/draw/Renderer.h"
#include "platform/controls/Label.h"
#include "platform/controls/RichTextLabel.h"
#include "platform/controls/LineEdit.h"
#include "platform/controls/TextEdit.h"

namespace qm {

namespace {

// What a player sees: a canvas item, or a canvas layer (a page that lies
// over every screen), shown together with everything that holds it.
bool seen(Node* n) {
    if (auto* ci = dynamic_cast<CanvasItem*>(n)) return ci->is_visible_in_tree();
    auto* layer = dynamic_cast<CanvasLayer*>(n);
    // A node that is neither a canvas item nor a layer ends here as not seen, so expect-visible on
    // a plain timer fails and expect-hidden passes. Use shown() where such nodes should follow
    // what holds them.
    if (!layer || !layer->visible()) return false;
    for (Node* p = n->parent(); p; p = p->parent()) {
        // The nearest canvas item above settles the answer through its own visibility check.
        // Layers passed on the way have to be tested here, since a hidden one hides what it holds.
        if (auto* ci = dynamic_cast<CanvasItem*>(p)) return ci->is_visible_in_tree();
        if (auto* l = dynamic_cast<CanvasLayer*>(p); l && !l->visible()) return false;
    }
    return true;
}

// Joins the words from index `from` with single spaces, so unquoted text keeps its words but not
// its spacing. When `from` is past the end the result is empty.
std::string join(const std::vector<std::string>& args, std::size_t from) {
    std::string out;
    for (std::size_t i = from; i < args.size(); ++i) {
        if (i > from) out += ' ';
        out += args[i];
    }
    return out;
}

// Checks only for too few words: the empty result means there are at least n. Extra words pass,
// and a command that minds them has to look for itself.
std::string need_args(const std::vector<std::string>& args, std::size_t n, const char* usage) {
    if (args.size() < n) return std::string("usage: ") + usage;
    return {};
}

Control* control_or_error(ScriptRunner& r, const std::string& path, std::string* error) {
    std::string why;
    Node* n = r.find_node(path, &why);
    if (!n) {
        *error = why.empty() ? "no node at " + path : why;
        return nullptr;
    }
    auto* c = dynamic_cast<Control*>(n);
    if (!c) *error = path + " is not a control";
    return c;
}

// Sends a pointer press and release at a control's centre through the
// same routing as a real pointer, so whatever lies on top gets it.
std::string click_at(ScriptRunner& r, Control* c, const std::string& path) {
    // These tests come first because events sent at the centre of a hidden or disabled control
    // would go unanswered or reach something else, and the script would carry on as if the click
    // had worked.
    if (!c->is_visible_in_tree()) return path + " is hidden; a player could not click it";
    if (c->is_disabled()) return path + " is disabled; a player's click would do nothing";
    Vec2 at = Gui::center_of(c);
    SceneTree& tree = r.app().tree();
    // The pointer moves to the spot before the button goes down, as a real one would, so hover
    // handling runs ahead of the press. An empty result means the three events were sent, not that
    // this control received them: one lying on top may have.
    InputEvent move = InputEvent::mouse_motion(at);
    tree.dispatch_input(move);
    InputEvent down = InputEvent::mouse_button(SDL_BUTTON_LEFT, true, at);
    tree.dispatch_input(down);
    InputEvent up = InputEvent::mouse_button(SDL_BUTTON_LEFT, false, at);
    tree.dispatch_input(up);
    return {};
}

void register_builtins(std::map<std::string, ScriptRunner::Command>& c) {
    c["wait"] = [](ScriptRunner& r, const std::vector<std::string>& a) -> std::string {
        if (auto e = need_args(a, 1, "wait SECONDS"); !e.empty()) return e;
        double s = 0;
        std::string error;
        if (!ScriptRunner::parse_number(a[0], 0, 1e6, "wait SECONDS", &s, &error)) return error;
        r.wait(s);
        return {};
    };
    c["press"] = [](ScriptRunner& r, const std::vector<std::string>& a) -> std::string {
        if (auto e = need_args(a, 1, "press ACTION"); !e.empty()) return e;
        return r.press_action(a[0]);
    };
    c["click"] = [](ScriptRunner& r, const std::vector<std::string>& a) -> std::string {
        if (auto e = need_args(a, 1, "click NODEPATH"); !e.empty()) return e;
        std::string error;
        Control* ctl = control_or_error(r, a[0], &error);
        if (!ctl) return error;
        return click_at(r, ctl, a[0]);
    };
    c["hover"] = [](ScriptRunner& r, const std::vector<std::string>& a) -> std::string {
        if (auto e = need_args(a, 1, "hover NODEPATH"); !e.empty()) return e;
        std::string error;
        Control* ctl = control_or_error(r, a[0], &error);
        if (!ctl) return error;
        InputEvent move = InputEvent::mouse_motion(Gui::center_of(ctl));
        r.app().tree().dispatch_input(move);
        return {};
    };
    // Sets the value directly instead of dragging with pointer events, so nothing in the input
    // routing would stop a script from moving a slider the player cannot reach. The hidden and
    // disabled tests below take over that job and must stay ahead of set_value.
    c["slide"] = [](ScriptRunner& r, const std::vector<std::string>& a) -> std::string {
        if (auto e = need_args(a, 2, "slide NODEPATH VALUE"); !e.empty()) return e;
        std::string why;
        Node* n = r.find_node(a[0], &why);
        auto* slider = dynamic_cast<HSlider*>(n);
        // The cast of a null node is null too, so this one test covers both a missing node and a
        // node of another type; n tells which message fits.
        if (!slider) return n ? a[0] + " is not a slider" : (why.empty() ? "no node at " + a[0] : why);
        double v = 0;
        std::string error;
        if (!ScriptRunner::parse_number(a[1], -1e12, 1e12, "slide VALUE", &v, &error)) return error;
        if (!slider->is_visible_in_tree()) return a[0] + " is hidden; a player could not move it";
        if (slider->is_disabled()) return a[0] + " is disabled; a player could not move it";
        slider->set_value(v);
        return {};
    };
    // Compares the screen at this moment and does not wait for a change under way; a script has to
    // wait first when the screen is still to come.
    c["expect-screen"] = [](ScriptRunner& r, const std::vector<std::string>& a) -> std::string {
        if (auto e = need_args(a, 1, "expect-screen SCENEID"); !e.empty()) return e;
        const std::string& now = r.app().tree().current_scene_id();
        if (now == a[0]) return {};
        return "expected the screen " + a[0] + ", found " + (now.empty() ? std::string("no screen") : now);
    };
    c["expect-text"] = [](ScriptRunner& r, const std::vector<std::string>& a) -> std::string {
        if (auto e = need_args(a, 2, "expect-text NODEPATH TEXT"); !e.empty()) return e;
        std::string why;
        Node* n = r.find_node(a[0], &why);
        if (!n) return why.empty() ? "no node at " + a[0] : why;
        std::string text;
        if (!ScriptRunner::text_of(n, &text)) return a[0] + " shows no text";
        // The match is exact. Unquoted, New   Game is joined to "New Game" with one space, so text
        // with runs of spaces has to be quoted in the script, and an empty text is written as "".
        std::string want = join(a, 1);
        if (text == want) return {};
        return "expected " + a[0] + " to show \"" + want + "\", found \"" + text + "\"";
    };
    c["expect-visible"] = [](ScriptRunner& r, const std::vector<std::string>& a) -> std::string {
        if (auto e = need_args(a, 1, "expect-visible NODEPATH"); !e.empty()) return e;
        std::string why;
        Node* n = r.find_node(a[0], &why);
        if (!n) return why.empty() ? "no node at " + a[0] : why;
        if (seen(n)) return {};
        return "expected " + a[0] + " to be visible, found it hidden";
    };
    c["expect-hidden"] = [](ScriptRunner& r, const std::vector<std::string>& a) -> std::string {
        if (auto e = need_args(a, 1, "expect-hidden NODEPATH"); !e.empty()) return e;
        std::string why;
        // The reason for a failed search matters here, unlike in the other checks: a null node
        // normally means success, and only the text in `why` tells an ambiguous path apart from an
        // absent one.
        Node* n = r.find_node(a[0], &why);
        // Not there is hidden too; so is a **/ path that no visible node ends
        // in, but one that several do is a mistake in the script.
        if (!n) return why.find("ambiguous") == std::string::npos ? std::string() : why;
        if (!seen(n)) return {};
        return "expected " + a[0] + " to be hidden, found it visible";
    };
    // expect-enabled / expect-disabled NODEPATH: whether a control would
    // take a player's click or key (a button, check box or slider).
    for (bool want_enabled : {true, false}) {
        // One body serves both commands. want_enabled is captured by value because the command
        // outlives the loop variable. Visibility is not tested, so a hidden control that is not
        // disabled passes expect-enabled.
        c[want_enabled ? "expect-enabled" : "expect-disabled"] =
            [want_enabled](ScriptRunner& r, const std::vector<std::string>& a) -> std::string {
            if (auto e = need_args(a, 1, want_enabled ? "expect-enabled NODEPATH" : "expect-disabled NODEPATH");
                !e.empty())
                return e;
            std::string error;
            Control* ctl = control_or_error(r, a[0], &error);
            if (!ctl) return error;
            bool enabled = !ctl->is_disabled();
            if (enabled == want_enabled) return {};
            return "expected " + a[0] + " to be " + (want_enabled ? "enabled" : "disabled") + ", found it " +
                   (enabled ? "enabled" : "disabled");
        };
    }
    c["screenshot"] = [](ScriptRunner& r, const std::vector<std::string>& a) -> std::string {
        if (auto e = need_args(a, 1, "screenshot FILE"); !e.empty()) return e;
        // The path printed below is the resolved one, so the output tells where the picture went
        // even when the script gave a bare file name.
        std::string path = ScriptRunner::screenshot_path(a[0]);
        std::string error;
        if (!r.app().capture_png(path, &error)) return error;
        std::printf("screenshot: %s\n", path.c_str());
        return {};
    };
    c["expect-pixel"] = [](ScriptRunner& r, const std::vector<std::string>& a) -> std::string {
        // expect-pixel X Y #rrggbb [TOLERANCE]: checks the drawn canvas.
        if (auto e = need_args(a, 3, "expect-pixel X Y #rrggbb [TOLERANCE]"); !e.empty()) return e;
        // ltol keeps its default of 8 when no fourth word is given, because parse_int is then not
        // called and it writes its result only on success.
        long lx = 0, ly = 0, ltol = 8;
        std::string error;
        if (!ScriptRunner::parse_int(a[0], 0, Renderer::CANVAS_WIDTH - 1, "expect-pixel X", &lx, &error) ||
            !ScriptRunner::parse_int(a[1], 0, Renderer::CANVAS_HEIGHT - 1, "expect-pixel Y", &ly, &error) ||
            (a.size() > 3 && !ScriptRunner::parse_int(a[3], 0, 255, "expect-pixel TOLERANCE", &ltol, &error)))
            return error;
        if (a.size() > 4) return "usage: expect-pixel X Y #rrggbb [TOLERANCE]";
        int x = static_cast<int>(lx), y = static_cast<int>(ly), tolerance = static_cast<int>(ltol);
        bool ok = false;
        Color want = Color::from_hex(a[2], &ok);
        if (!ok) return "expect-pixel takes a colour like #ff8800, not \"" + a[2] + "\"";
        std::string result;
        // The canvas is drawn for this call, so the check sees the tree as the earlier lines left
        // it, not the last frame shown. The lambda cannot return the message itself and leaves it
        // in `result`.
        r.app().with_canvas([&](SDL_Surface* s) {
            if (x < 0 || y < 0 || x >= s->w || y >= s->h) {
                result = "pixel " + a[0] + "," + a[1] + " is outside the canvas";
                return;
            }
            // pitch is the row length in bytes and a pixel takes four, so pitch / 4 steps over
            // whole rows, including any padding. With a pitch of 7680, pixel 5 of row 2 is at 2 *
            // 1920 + 5 = 3845.
            Uint32 px = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
            Uint8 pr, pg, pb;
            SDL_GetRGB(px, s->format, &pr, &pg, &pb);
            // Each channel is compared alone and a difference equal to the tolerance still passes.
            // With #ff8800 wanted, green is 136: at tolerance 8 a drawn 144 passes and 145 fails.
            auto off = [&](int got, int wanted) { return std::abs(got - wanted) > tolerance; };
            if (off(pr, want.r8()) || off(pg, want.g8()) || off(pb, want.b8())) {
                char buf[96];
                std::snprintf(buf, sizeof buf, "pixel %d,%d is #%02x%02x%02x, expected %s", x, y, pr, pg, pb,
                              a[2].c_str());
                result = buf;
            }
        });
        return result;
    };
    // Ends the run with exit code 0. tick looks at quit_requested after each command, so lines
    // after this one do not run.
    c["quit"] = [](ScriptRunner& r, const std::vector<std::string>&) -> std::string {
        r.app().tree().quit(0);
        return {};
    };
}

}  // namespace

// The table is built on first use, with the built-in commands already in it, so add_command works
// however early it is called and what it adds is not overwritten later.
std::map<std::string, ScriptRunner::Command>& ScriptRunner::commands() {
    static std::map<std::string, Command> table = [] {
        std::map<std::string, Command> t;
        register_builtins(t);
        return t;
    }();
    return table;
}

// A name already in the table is replaced, built-in commands included.
void ScriptRunner::add_command(const std::string& name, Command command) { commands()[name] = std::move(command); }

ScriptRunner::ScriptRunner(App& app) : app_(app) {}

bool ScriptRunner::load_file(const std::string& path, std::string* error) {
    std::ifstream in(path_from_utf8(path), std::ios::binary);
    if (!in) {
        *error = "Cannot read the script " + path + ". Check the path.";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return load_text(ss.str(), path, error);
}

// Checks quoting and command names for the whole text, but not the arguments: those are judged
// when the line runs. Lines are kept as text and split again in tick.
bool ScriptRunner::load_text(const std::string& text, const std::string& name, std::string* error) {
    file_ = name;
    lines_.clear();
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Files are read in binary, so lines ending in CR LF still carry the CR here; left in
        // place it would become part of the last word.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto first = line.find_first_not_of(" \t");
        // A # starts a comment only as the first character after the indent, so a colour such as
        // #ff8800 can stand as an argument. Skipped lines still count in `number`, which keeps
        // reported places true to the file.
        if (first == std::string::npos || line[first] == '#') continue;
        std::string split_error;
        auto args = split_args(line, &split_error);
        if (!split_error.empty()) {
            *error = name + ":" + std::to_string(number) + ": " + split_error;
            return false;
        }
        if (!commands().count(args[0])) {
            *error = name + ":" + std::to_string(number) + ": unknown command \"" + args[0] +
                     "\"; see docs/scripts.md for the commands.";
            return false;
        }
        lines_.push_back({number, line});
    }
    next_ = 0;
    // A script with nothing but blank lines and comments loads without error and is finished at
    // once.
    finished_ = lines_.empty();
    return true;
}

// Both limits are inclusive, and `out` is written only on success, so a caller's default survives
// a failure. `what` opens the message and names the command and argument.
bool ScriptRunner::parse_number(const std::string& word, double min, double max, const char* what, double* out,
                                std::string* error) {
    const char* begin = word.c_str();
    char* end = nullptr;
    errno = 0;
    // strtod would skip leading white space, so a word that is empty or starts with a space is
    // turned away first; `end` then stays null and fails the next test.
    double v = word.empty() || std::isspace(static_cast<unsigned char>(word[0])) ? NAN : std::strtod(begin, &end);
    // The whole word has to be used up, so 5s is refused. The errno test catches values out of
    // range, such as 1e999.
    bool whole = end && *end == '\0' && end != begin && errno == 0 && std::isfinite(v);
    // Hexadecimal, "inf" and "nan" are numbers to strtod, not to a script.
    if (whole && word.find_first_of("xXnNiI") != std::string::npos) whole = false;
    if (!whole) {
        if (error) *error = std::string(what) + " takes a number, not \"" + word + "\"";
        return false;
    }
    if (v < min || v > max) {
        if (error) {
            std::ostringstream range;
            range << what << " takes a number from " << min << " to " << max << ", not " << word;
            *error = range.str();
        }
        return false;
    }
    *out = v;
    return true;
}

// Stricter than parse_number: from_chars takes no leading space or plus sign, and a value too
// large for long comes back as an error instead of wrapping. 12px stops at the p, so ptr is not at
// the end and the word is refused.
bool ScriptRunner::parse_int(const std::string& word, long min, long max, const char* what, long* out,
                             std::string* error) {
    long v = 0;
    const char* begin = word.data();
    const char* end = begin + word.size();
    auto [ptr, ec] = std::from_chars(begin, end, v);
    if (word.empty() || ec != std::errc() || ptr != end) {
        if (error) *error = std::string(what) + " takes a whole number, not \"" + word + "\"";
        return false;
    }
    if (v < min || v > max) {
        if (error)
            *error = std::string(what) + " takes a whole number from " + std::to_string(min) + " to " +
                     std::to_string(max) + ", not " + word;
        return false;
    }
    *out = v;
    return true;
}

// Splits at the same places as split_args but keeps quotes and backslashes, so raw and plain words
// pair up by index and a command can tell whether a word was quoted. A backslash inside quotes
// takes the next character along, which stops \" from ending the quotes. Change the two functions
// together.
std::vector<std::string> ScriptRunner::split_args_raw(const std::string& line) {
    std::vector<std::string> out;
    std::string cur;
    bool in_quotes = false, have = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char ch = line[i];
        if (in_quotes) {
            cur += ch;
            if (ch == '\\' && i + 1 < line.size()) cur += line[++i];
            else if (ch == '"') in_quotes = false;
        } else if (ch == '"') {
            in_quotes = true;
            have = true;
            cur += ch;
        } else if (ch == ' ' || ch == '\t') {
            if (have) out.push_back(cur);
            cur.clear();
            have = false;
        } else {
            cur += ch;
            have = true;
        }
    }
    if (have) out.push_back(cur);
    return out;
}

// Quotes may open inside a word: a"b c"d is the single word ab cd. `have` records that a word has
// begun even if it is empty, so "" yields an empty word while a run of spaces yields none. `error`
// is left untouched on success, so it should come in empty.
std::vector<std::string> ScriptRunner::split_args(const std::string& line, std::string* error) {
    std::vector<std::string> out;
    std::string cur;
    bool in_quotes = false, have = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char ch = line[i];
        if (in_quotes) {
            if (ch == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                cur += line[++i];
            } else if (ch == '"') {
                in_quotes = false;
            } else {
                cur += ch;
            }
        } else if (ch == '"') {
            in_quotes = true;
            have = true;
        } else if (ch == ' ' || ch == '\t') {
            if (have) out.push_back(cur);
            cur.clear();
            have = false;
        } else {
            cur += ch;
            have = true;
        }
    }
    if (in_quotes && error) *error = "a quote is not closed";
    if (have) out.push_back(cur);
    return out;
}

Node* ScriptRunner::find_node(const std::string& path, std::string* error) const {
    SceneTree& tree = app_.tree();
    if (path.rfind("**/", 0) == 0) return find_below_screen(path.substr(3), error);
    if (!path.empty() && path[0] == '/') return tree.root()->get_node(path);
    if (Node* scene = tree.current_scene())
        if (Node* n = scene->get_node(path)) return n;
    return tree.root()->get_node(path);
}

namespace {

// Shown to a player: every canvas item from the node up is visible. Nodes
// that draw nothing (players, timers) count as shown when what holds them is.
bool shown(Node* node, Node* top) {
    if (node->is_queued_for_deletion()) return false;
    for (Node* n = node; n; n = n->parent()) {
        if (n->is_queued_for_deletion()) return false;
        // The nearest canvas item or layer, which may be the node itself, decides. If none turns
        // up as far as `top`, nothing hides the node and it counts as shown.
        if (dynamic_cast<CanvasItem*>(n) || dynamic_cast<CanvasLayer*>(n)) return seen(n);
        if (n == top) break;
    }
    return true;
}

}  // namespace

// Finds the one shown node below the current screen whose path ends in `tail`. It gathers all
// matches instead of stopping at the first, so a path that fits several nodes is reported, with
// the candidates listed, rather than settled by tree order.
Node* ScriptRunner::find_below_screen(const std::string& tail, std::string* error) const {
    Node* scene = app_.tree().current_scene();
    auto say = [&](std::string text) {
        if (error) *error = std::move(text);
        return nullptr;
    };
    if (!scene) return say("there is no screen to look in for **/" + tail);
    if (tail.empty()) return say("**/ needs the end of a node path after it, such as **/Apply");
    const std::string scene_path = scene->get_path() + "/";
    std::vector<Node*> found;
    std::vector<std::string> paths;
    SceneTree::walk(scene, [&](Node* n) {
        // The screen's own path is one character shorter than scene_path, which ends in a slash,
        // so the substr below would throw for it.
        if (n == scene) return;
        std::string relative = n->get_path().substr(scene_path.size());
        // The tail must begin at a node name, not in the middle of one. Apply matches Panel/Apply,
        // where the character before the tail is the slash, but not Panel/ReApply, where it is an
        // e.
        bool ends = relative == tail ||
                    (relative.size() > tail.size() && relative.compare(relative.size() - tail.size(), tail.size(), tail) == 0 &&
                     relative[relative.size() - tail.size() - 1] == '/');
        if (!ends || !shown(n, scene)) return;
        found.push_back(n);
        paths.push_back(relative);
    });
    if (found.size() == 1) return found.front();
    if (found.empty()) return say("no visible node on the screen has a path ending in " + tail);
    std::string list;
    for (const std::string& p : paths) list += (list.empty() ? "" : ", ") + p;
    // expect-hidden looks for the word "ambiguous" in this message to tell several matches from
    // none, so the word has to stay if the text changes.
    return say("**/" + tail + " is ambiguous: " + std::to_string(found.size()) +
               " visible nodes match (" + list + "); give more of the path");
}

// Holds back the following lines until `condition` is true, or fails the script with `what` once
// `timeout` seconds of tick time are used up. One condition is held at a time, so a second call
// replaces the first. The description function is cleared because tick would prefer it over the
// fixed text.
void ScriptRunner::wait_until(std::function<bool()> condition, double timeout, std::string what) {
    until_ = std::move(condition);
    until_left_ = timeout;
    until_what_ = std::move(what);
    until_describe_ = nullptr;
}

// Here `what` is called only when the time runs out, so the message can tell the state at that
// moment rather than at the start of the wait.
void ScriptRunner::wait_until(std::function<bool()> condition, double timeout, std::function<std::string()> what) {
    until_ = std::move(condition);
    until_left_ = timeout;
    until_what_.clear();
    until_describe_ = std::move(what);
}

std::string ScriptRunner::click_control(Control* control, const std::string& path) {
    return click_at(*this, control, path);
}

// Sends every event bound to the action, so one with several bindings is dispatched once for each.
// The loop works on copies with `handled` cleared, so each starts out unhandled and the mark set
// during dispatch does not reach the list.
std::string ScriptRunner::press_action(const std::string& action) {
    auto events = InputMap::instance().events_for(action);
    if (events.empty()) return "no input action called \"" + action + "\"";
    for (InputEvent ev : events) {
        ev.handled = false;
        app_.tree().dispatch_input(ev);
    }
    return {};
}

// Assigns the text and returns true through the comma operator; for any other node type it returns
// false and leaves `text` as it was. A rich text label gives its parsed text, so scripts compare
// against that and not its markup.
bool ScriptRunner::text_of(Node* node, std::string* text) {
    if (auto* l = dynamic_cast<Label*>(node)) return *text = l->text(), true;
    if (auto* r = dynamic_cast<RichTextLabel*>(node)) return *text = r->parsed_text(), true;
    if (auto* b = dynamic_cast<Button*>(node)) return *text = b->text(), true;
    if (auto* c = dynamic_cast<CheckBox*>(node)) return *text = c->text(), true;
    if (auto* t = dynamic_cast<TextEdit*>(node)) return *text = t->text(), true;
    if (auto* f = dynamic_cast<LineEdit*>(node)) return *text = f->text(), true;
    return false;
}

// An absolute path is used as given. Otherwise the file goes below QM_SCREENSHOT_DIR, or stays
// relative to the working directory when that is unset or empty.
std::string ScriptRunner::screenshot_path(const std::string& file) {
    if (!file.empty() && file[0] == '/') return file;
    auto dir = get_env("QM_SCREENSHOT_DIR");
    if (!dir || dir->empty()) return file;
    // The folder may not exist on a fresh build.
    std::error_code ec;
    std::filesystem::create_directories(path_from_utf8(*dir), ec);
    return *dir + "/" + file;
}

// location_ still names the line last started. That holds for a timeout too, as no other line runs
// while a condition is pending.
void ScriptRunner::fail(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", location_.c_str(), message.c_str());
    failed_ = true;
    finished_ = true;
    app_.tree().quit(1);
}

void ScriptRunner::tick(double delta) {
    if (finished_) return;
    if (until_) {
        // The condition is tested before the time is charged, so one that comes true on the very
        // last tick still passes. Once met, the same tick goes on to the next lines without losing
        // a frame.
        if (until_()) {
            until_ = nullptr;
        } else {
            until_left_ -= delta;
            if (until_left_ <= 0) {
                until_ = nullptr;
                std::string what = until_describe_ ? until_describe_() : until_what_;
                until_describe_ = nullptr;
                fail("gave up waiting: " + what);
            }
            return;
        }
    }
    if (wait_left_ > 0) {
        wait_left_ -= delta;
        // Subtracting many frame lengths leaves rounding errors, and without this margin a
        // leftover of about 1e-16 would cost another frame. Time beyond the wait is dropped: with
        // steps of 1/60 s, a wait of 0.02 s ends on the second tick and the extra 0.0133 s is not
        // taken off the next wait.
        if (wait_left_ > 1e-9) return;
        wait_left_ = 0;
    }
    // Lines run back to back within one frame until one sets a wait or a condition. next_ moves on
    // before the command runs, so the following tick resumes at the line after it.
    while (next_ < lines_.size() && wait_left_ <= 0 && !until_ && !finished_) {
        const Line& line = lines_[next_++];
        // Layout runs at draw time; a command that reads a position must see
        // the controls where the next frame will draw them.
        Control::layout_tree(app_.tree().root());
        location_ = file_ + ":" + std::to_string(line.number);
        // No error pointer is needed, since load_text has already refused lines with an open
        // quote. It also ensured that there is a first word and that it names a command in the
        // table.
        auto args = split_args(line.text, nullptr);
        std::string name = args[0];
        args.erase(args.begin());
        // Set before the command is called, so it can read its own words in raw form; the command
        // name is dropped here as well to keep the indexes equal to those of args.
        raw_args_ = split_args_raw(line.text);
        if (!raw_args_.empty()) raw_args_.erase(raw_args_.begin());
        std::string error = commands()[name](*this, args);
        if (!error.empty()) {
            fail(error);
            return;
        }
        if (app_.tree().quit_requested()) {
            finished_ = true;
            return;
        }
    }
    // A wait or condition set by the last line still has to run out, so the script is not finished
    // until a later tick has cleared it.
    if (next_ >= lines_.size() && wait_left_ <= 0 && !until_) finished_ = true;
}

}  // namespace qm
