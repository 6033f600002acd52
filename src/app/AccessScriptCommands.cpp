/*
 * Script commands that press keys and check what the recording voice said. Each handler returns an
 * empty string on success and otherwise the message that explains the failure. They share one
 * mark, g_heard, into the recorder's list of spoken lines: tab-to, expect-spoken,
 * advance-until-spoken and forget-spoken move it, while expect-silence only reads it. What a check
 * finds therefore depends on the commands that ran before it.
 */
#include "app/AccessScriptCommands.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "platform/app/App.h"
#include "platform/app/ScriptRunner.h"
#include "platform/audio/Speech.h"
#include "platform/controls/Gui.h"
#include "platform/input/InputEvent.h"
#include "platform/scene/SceneTree.h"

namespace qm {

namespace {

// What the scripts have already listened to, as an index into the
// recorder's list: each expect-spoken takes what it found and all before.
std::size_t g_heard = 0;

// Matches the whole text, not a part of it: "*rain*" matches "the rain stops", "rain" alone does
// not. A star tries every tail of the text from t on, the empty one included, and recurses with
// the rest of the pattern.
bool glob(const std::string& pattern, const std::string& text, std::size_t p = 0, std::size_t t = 0) {
    while (p < pattern.size()) {
        if (pattern[p] == '*') {
            for (std::size_t k = t; k <= text.size(); ++k)
                if (glob(pattern, text, p + 1, k)) return true;
            return false;
        }
        if (t >= text.size() || pattern[p] != text[t]) return false;
        ++p;
        ++t;
    }
    return t == text.size();
}

std::string join(const std::vector<std::string>& args, std::size_t from = 0) {
    std::string out;
    for (std::size_t i = from; i < args.size(); ++i) out += (i > from ? " " : "") + args[i];
    return out;
}

// Returns null and fills in error when the current voice is not the recorder. On success error
// stays untouched, so callers test the pointer.
Speech::Recorder* recorder(std::string* error) {
    Speech::Recorder* r = Speech::recorder();
    if (!r) *error = "the game speaks through " + (Speech::backend() ? Speech::backend()->name() : std::string("nothing")) +
                     ", not the recording voice; run the script with --headless";
    return r;
}

std::string unheard(const Speech::Recorder& r) {
    if (g_heard >= r.spoken.size()) return "nothing was said since";
    std::string out = "what was said since: ";
    for (std::size_t i = g_heard; i < r.spoken.size(); ++i) out += (i > g_heard ? " | " : "") + r.spoken[i];
    return out;
}

// Finds `pattern` among what is still unheard; marks it and all before heard.
bool hear(Speech::Recorder& r, const std::string& pattern) {
    for (std::size_t i = g_heard; i < r.spoken.size(); ++i) {
        if (glob(pattern, r.spoken[i])) {
            g_heard = i + 1;
            return true;
        }
    }
    return false;
}

bool parse_key(std::string name, SDL_Keycode* key, Uint16* mods) {
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    *mods = 0;
    // Takes one modifier off the front per turn: "shift+tab" sets KMOD_LSHIFT and leaves "tab".
    // The plus + 1 test keeps a final plus as the key itself, so "ctrl++" ends as Ctrl with "+".
    for (std::size_t plus; (plus = name.find('+')) != std::string::npos && plus + 1 < name.size();) {
        std::string mod = name.substr(0, plus);
        if (mod == "shift") *mods |= KMOD_LSHIFT;
        else if (mod == "ctrl") *mods |= KMOD_LCTRL;
        else if (mod == "alt") *mods |= KMOD_LALT;
        else return false;
        name = name.substr(plus + 1);
    }
    *key = SDL_GetKeyFromName(name.c_str());
    return *key != SDLK_UNKNOWN;
}

void press_key(ScriptRunner& r, SDL_Keycode key, Uint16 mods) {
    for (bool down : {true, false}) {
        InputEvent e = InputEvent::key_event(key, down, mods);
        r.app().tree().dispatch_input(e);
    }
}

std::string key(ScriptRunner& r, const std::vector<std::string>& args) {
    if (args.empty()) return "usage: key KEY... (tab, shift+tab, return, escape, v, 1, left, right)";
    // Names are parsed and pressed one at a time, so the keys before a bad name have already
    // reached the game when the error is returned.
    for (const std::string& name : args) {
        SDL_Keycode k;
        Uint16 mods;
        if (!parse_key(name, &k, &mods)) return "no key called \"" + name + "\"; use names such as tab, shift+tab, return, v, 1, left";
        press_key(r, k, mods);
    }
    return {};
}

std::string tab_to(ScriptRunner& r, const std::vector<std::string>& args) {
    if (args.empty()) return "usage: tab-to TEXT";
    std::string error;
    Speech::Recorder* rec = recorder(&error);
    if (!rec) return error;
    std::string want = join(args);
    std::size_t chain = Gui::focus_chain(r.app().tree()).size();
    if (chain == 0) return "nothing on the screen takes the keyboard focus";
    std::vector<std::string> heard;
    // Bounded by the chain as counted before the first press: with 3 controls Tab is pressed at
    // most 4 times.
    for (std::size_t i = 0; i <= chain; ++i) {
        std::size_t before = rec->spoken.size();
        press_key(r, SDLK_TAB, 0);
        // Without this, a press that made the voice say nothing would be judged by an older line,
        // or by back() of an empty list.
        if (rec->spoken.size() == before) continue;
        const std::string& said = rec->spoken.back();
        heard.push_back(said);
        // A prefix test, unlike expect-spoken: a star in TEXT is a plain character here, and
        // whatever is read after TEXT does not matter.
        if (said.rfind(want, 0) == 0) {
            // Lines read on the way to the control count as heard too. When Tab never gets there,
            // the mark stays where it was.
            g_heard = rec->spoken.size();
            return {};
        }
    }
    std::string list;
    for (const std::string& h : heard) list += (list.empty() ? "" : " | ") + h;
    return "Tab never reached a control read as \"" + want + "...\"; Tab read " + (list.empty() ? "nothing" : list);
}

std::string expect_spoken(ScriptRunner&, const std::vector<std::string>& args) {
    if (args.empty()) return "usage: expect-spoken TEXT";
    std::string error;
    Speech::Recorder* rec = recorder(&error);
    if (!rec) return error;
    std::string want = join(args);
    std::string before = unheard(*rec);
    if (hear(*rec, want)) return {};
    return "nothing said matches \"" + want + "\"; " + before;
}

std::string advance_until_spoken(ScriptRunner& r, const std::vector<std::string>& args) {
    if (args.empty()) return "usage: advance-until-spoken TEXT [SECONDS]";
    std::string error;
    Speech::Recorder* rec = recorder(&error);
    if (!rec) return error;
    double seconds = 600;
    std::vector<std::string> words = args;
    // A last word that is wholly a number above 0 is the time limit: "the door 30" waits for "the
    // door" for 30 seconds. A single word is always the text, so "30" alone is listened for, with
    // the default of 600.
    if (words.size() > 1) {
        char* end = nullptr;
        double s = std::strtod(words.back().c_str(), &end);
        if (end && !*end && s > 0) {
            seconds = s;
            words.pop_back();
        }
    }
    std::string want = join(words);
    ScriptRunner* runner = &r;
    r.wait_until(
        [runner, rec, want] {
            // Listening comes before pressing, so a matching line that is already waiting unheard
            // ends the wait without another press of next.
            if (hear(*rec, want)) return true;
            runner->press_action("next");
            return false;
        },
        seconds, [rec, want] { return "the voice never said \"" + want + "\" while next was pressed; " + unheard(*rec); });
    return {};
}

std::string expect_silence(ScriptRunner&, const std::vector<std::string>& args) {
    if (!args.empty()) return "expect-silence takes no arguments";
    std::string error;
    Speech::Recorder* rec = recorder(&error);
    if (!rec) return error;
    // A failure leaves the mark alone, so the lines that broke the silence can still be found by a
    // later command.
    if (g_heard >= rec->spoken.size()) return {};
    return "the voice spoke where it should be silent; " + unheard(*rec);
}

std::string forget_spoken(ScriptRunner&, const std::vector<std::string>& args) {
    if (!args.empty()) return "forget-spoken takes no arguments";
    // With no recorder there is nothing to forget and the command still succeeds, where the
    // listening commands report an error.
    if (Speech::Recorder* rec = Speech::recorder()) g_heard = rec->spoken.size();
    return {};
}

}  // namespace

void register_access_script_commands() {
    ScriptRunner::add_command("key", key);
    ScriptRunner::add_command("tab-to", tab_to);
    ScriptRunner::add_command("expect-spoken", expect_spoken);
    ScriptRunner::add_command("advance-until-spoken", advance_until_spoken);
    ScriptRunner::add_command("expect-silence", expect_silence);
    ScriptRunner::add_command("forget-spoken", forget_spoken);
}

}  // namespace qm
