/*
 * Three script commands, with the value parser and path walker behind one of them. A command
 * returns an empty string when it is satisfied and otherwise the message to report, so the helpers
 * hand their error texts straight up. The file check and the value check finish within the call,
 * while the scene change only starts there and leaves the runner a condition to wait on. For a
 * value check, control goes from the file name to the loaded root, then to the value at the path,
 * and last to a comparison with the parsed words.
 */
#include "app/ServiceScriptCommands.h"

#include <charconv>
#include <memory>

#include "platform/files/Portable.h"
#include "platform/app/App.h"
#include "platform/files/AtomicFile.h"
#include "platform/scene/SceneTree.h"
#include "platform/app/ScriptRunner.h"
#include "platform/files/UserDir.h"

namespace qm {

namespace {

// Puts one space between words: from 2, the words f, p, two, words give "two words". A start at or
// past the end gives an empty string.
std::string join_from(const std::vector<std::string>& args, std::size_t from) {
    std::string out;
    for (std::size_t i = from; i < args.size(); ++i) {
        if (i > from) out += ' ';
        out += args[i];
    }
    return out;
}

// The whole text has to be the number: "12a" stops at the a and fails, though 12 has by then been
// written to *out. A leading minus is taken, while a plus, a space or a value beyond 64 bits makes
// it fail.
bool parse_int(const std::string& text, std::int64_t* out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, *out);
    return ec == std::errc() && ptr == end;
}

bool parse_real(const std::string& text, double* out) {
    // Without a point the text is no real here, so 1e5, or a whole number too large for parse_int,
    // ends up as a string in parse_script_value.
    if (text.find('.') == std::string::npos) return false;
    return real_from_text(text, out);
}

// A step of a path as the whole-number key or index it may stand for: only
// plain decimal digits, so "01" or "+1" stay strings.
bool step_as_index(const std::string& step, std::int64_t* out) {
    // Eighteen digits always fit a signed 64-bit number, so parse_int cannot overflow on what
    // passes here. A longer run of digits stays a string key.
    if (step.empty() || step.size() > 18) return false;
    for (char c : step)
        if (c < '0' || c > '9') return false;
    if (step.size() > 1 && step[0] == '0') return false;
    return parse_int(step, out);
}

std::string keys_text(const Value& dict) {
    std::string out;
    for (const Value& key : dict.keys()) out += (out.empty() ? "" : ", ") + key.to_text();
    return out.empty() ? "none" : out;
}

// An empty result means *file is set and usable. The name is checked before it is turned into a
// path, and a rejected name leaves *file untouched.
std::string user_file_or_error(const std::string& name, std::filesystem::path* file) {
    if (!UserDir::is_safe_name(name))
        return "\"" + name + "\" is not a plain file name; give the name of a file directly inside the user folder";
    *file = UserDir::file(name);
    if (file->empty()) return "there is no user folder; start the game with --user-dir DIR";
    return {};
}

// Success here means only that the change was accepted; whether the screen opens is settled later
// by the condition given to wait_until, with 10 as its limit.
std::string go_to(ScriptRunner& runner, const std::vector<std::string>& args) {
    if (args.size() != 1) return "usage: goto SCENEID";
    SceneTree& tree = runner.app().tree();
    // The flag is shared because both lambdas below outlive this call: one sets it when the scene
    // changes, the other reads it while the script waits.
    auto arrived = std::make_shared<bool>(false);
    // Connected before the change is asked for: the switch lands at the end
    // of the frame, and the script goes on once the new screen is in place.
    ConnectionId id = tree.scene_changed.connect([arrived](const std::string&) { *arrived = true; });
    if (!tree.change_scene(args[0])) {
        // No wait follows a refused change, so nothing later would remove the handler; it has to
        // be disconnected here.
        tree.scene_changed.disconnect(id);
        return tree.last_error();
    }
    runner.wait_until(
        [arrived, id, &tree] {
            // The handler does nothing but set the flag. It is removed here, the first time the
            // condition sees the flag set.
            if (*arrived) tree.scene_changed.disconnect(id);
            return *arrived;
        },
        10.0, "the screen " + args[0] + " to open");
    return {};
}

std::string expect_file(ScriptRunner&, const std::vector<std::string>& args) {
    if (args.size() != 1) return "usage: expect-file USERFILE";
    std::filesystem::path file;
    if (auto error = user_file_or_error(args[0], &file); !error.empty()) return error;
    std::error_code ec;
    // With the error code passed in, a failed lookup does not throw but counts as not found. A
    // folder of that name fails the check too.
    if (std::filesystem::is_regular_file(file, ec)) return {};
    return "expected the file " + args[0] + " in the user folder " + path_to_utf8(UserDir::path()) + ", found none";
}

// A word in double quotes, its escapes undone; false for any other word.
bool unquote(const std::string& word, std::string* out) {
    // The length check keeps a lone quote from serving as both the opening and the closing one.
    if (word.size() < 2 || word.front() != '"' || word.back() != '"') return false;
    std::string text;
    for (std::size_t i = 1; i + 1 < word.size(); ++i) {
        // A backslash gives way to the character after it, so \" becomes a quote and \n a plain n.
        // The bound leaves out the closing quote: in "a\" the backslash has nothing left to escape
        // and is kept as text.
        if (word[i] == '\\' && i + 2 < word.size()) ++i;
        text += word[i];
    }
    *out = std::move(text);
    return true;
}

std::string expect_value(ScriptRunner& runner, const std::vector<std::string>& plain) {
    // The words as written: "1" is a string and 1 a number, in the path and
    // in the value, as --dump shows them.
    std::vector<std::string> args = runner.raw_args();
    // The written words are used only if they match the plain ones in number; otherwise the plain
    // words stand in, so the count checked next is the same either way.
    if (args.size() != plain.size()) args = plain;
    if (args.size() < 3) return "usage: expect-value USERFILE PATH VALUE";
    // Quotes around a file name carry no meaning of their own, unlike those in the path and the
    // value, so they are dropped before the name is checked.
    if (std::string name; unquote(args[0], &name)) args[0] = name;
    std::filesystem::path file;
    if (auto error = user_file_or_error(args[0], &file); !error.empty()) return error;
    std::string load_error;
    Value root = AtomicFile::load_value(file, &load_error);
    // A null root is reported as a failure before the path is looked at. The existence check only
    // chooses which of the two messages fits.
    if (root.is_null()) {
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) return "the user file " + args[0] + " does not exist";
        return "the user file " + args[0] + " holds no readable value" +
               (load_error.empty() ? std::string() : ": " + load_error);
    }
    Value found;
    std::string walk_error;
    if (!find_value_at(root, args[1], &found, &walk_error)) return args[0] + ": " + walk_error;
    // Everything from the third word on is one value, so a bare text of several words needs no
    // quotes.
    Value want = parse_script_value(join_from(args, 2));
    if (found == want) return {};
    return "expected " + args[0] + " at \"" + args[1] + "\" to hold " + want.to_text() + ", found " +
           found.to_text();
}

}  // namespace

// The order of the tests decides the type. Quotes come first, so "true" in quotes is a string and
// not a boolean; whole numbers come before reals, so 7 is whole and 7.0 is real. What no test
// accepts is returned unchanged as a string.
Value parse_script_value(const std::string& text) {
    if (std::string s; unquote(text, &s)) return s;
    if (text == "true") return true;
    if (text == "false") return false;
    if (text == "null") return Value();
    if (text == "{}") return Value::dict();
    if (text == "[]") return Value::array();
    std::int64_t i = 0;
    if (parse_int(text, &i)) return i;
    double d = 0;
    if (parse_real(text, &d)) return d;
    return text;
}

// First cuts the whole path into steps, then follows them down from the root. *found is written
// only on success and *error only on failure; neither pointer is tested for null.
bool find_value_at(const Value& root, const std::string& path, Value* found, std::string* error) {
    Value here = root;
    std::string walked;
    if (path.empty() || path == ".") {
        *found = here;
        return true;
    }
    // Steps split at "/" outside quotes: a quoted step is a string key, a
    // bare decimal step a whole-number key or index, anything else a string.
    std::vector<std::string> steps(1);
    bool in_quotes = false;
    for (std::size_t i = 0; i < path.size(); ++i) {
        char c = path[i];
        if (c == '"') in_quotes = !in_quotes;
        // The backslash and the character after it are copied together, so an escaped quote does
        // not end the quoted part; unquote removes the backslash later. The path "a\"/b"/c
        // therefore has two steps, "a\"/b" and c.
        if (c == '\\' && in_quotes && i + 1 < path.size()) {
            steps.back() += c;
            c = path[++i];
        } else if (c == '/' && !in_quotes) {
            steps.emplace_back();
            continue;
        }
        steps.back() += c;
    }
    for (const std::string& written : steps) {
        std::string step = written;
        // A step that is not quoted is left as written, since unquote changes its output only on
        // success.
        bool quoted = unquote(written, &step);
        std::string where = walked.empty() ? "the top" : "\"" + walked + "\"";
        std::int64_t index = 0;
        bool numeric = !quoted && step_as_index(step, &index);
        if (here.is_dict()) {
            // Whole-number and string keys are looked up separately: a bare 7 does not find the
            // string key "7", nor the other way round.
            const Value* next = numeric ? here.find(index) : here.find(step);
            if (!next) {
                *error = "no key \"" + step + "\" at " + where + "; the keys there are " + keys_text(here);
                return false;
            }
            here = *next;
        } else if (here.is_array()) {
            // A numeric step holds digits only, so the index is never negative and the cast keeps
            // its value. An index equal to the size is already out, which makes 0 fail on an empty
            // array.
            if (!numeric || static_cast<std::size_t>(index) >= here.size()) {
                *error = "no index \"" + step + "\" at " + where + ", an array of " + std::to_string(here.size()) +
                         " elements";
                return false;
            }
            here = here.at(static_cast<std::size_t>(index));
        } else {
            *error = "cannot go into \"" + step + "\": " + where + " holds " + here.to_text() +
                     ", not a dictionary or array";
            return false;
        }
        // The step is added with its quotes, so the place named in an error can be used again as a
        // path.
        walked += (walked.empty() ? "" : "/") + written;
    }
    *found = here;
    return true;
}

void register_service_script_commands() {
    ScriptRunner::add_command("goto", go_to);
    ScriptRunner::add_command("expect-file", expect_file);
    ScriptRunner::add_command("expect-value", expect_value);
}

}  // namespace qm
