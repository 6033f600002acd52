#pragma once
// Plays a scripted run of the game as a player would: waits, presses input
// actions, clicks and hovers controls through real pointer events, moves
// sliders, and checks screens, texts and visibility. A failed expectation
// prints the script's file and line with what was found, and the run exits
// non-zero. Game layers add commands of their own with add_command.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace qm {

class App;
class Control;
class Node;

class ScriptRunner {
public:
    // A command gets its arguments (split like a shell, quotes allowed) and
    // returns an empty string on success or what went wrong.
    using Command = std::function<std::string(ScriptRunner&, const std::vector<std::string>& args)>;

    explicit ScriptRunner(App& app);

    bool load_file(const std::string& path, std::string* error);
    bool load_text(const std::string& text, const std::string& name, std::string* error);

    // Runs commands until one waits; called once per frame before the tree steps.
    void tick(double delta);
    bool finished() const { return finished_; }
    bool failed() const { return failed_; }

    static void add_command(const std::string& name, Command command);

    // --- helpers for commands ---
    App& app() { return app_; }
    // A node by path: "/root/..." absolute, otherwise relative to the current
    // screen, then to the root. "**/A/B" is the one visible node below the
    // current screen whose path ends in A/B; none or several give null, and
    // `error` (when given) says which nodes matched.
    Node* find_node(const std::string& path, std::string* error = nullptr) const;
    // Sleeps the script for `seconds` of real (unscaled) time.
    void wait(double seconds) { wait_left_ = seconds; }
    // Waits until `condition` holds, checking every frame, for at most
    // `timeout` seconds; a miss fails with `what`.
    void wait_until(std::function<bool()> condition, double timeout, std::string what);
    // The same, with a description made when the wait fails, so it can say
    // what was there at that moment.
    void wait_until(std::function<bool()> condition, double timeout, std::function<std::string()> what);
    // A left click at the control's centre through the pointer routing, as
    // the click command does; an error when the control is hidden.
    std::string click_control(Control* control, const std::string& path);
    // Presses and releases the bindings of an input action, as the press
    // command does; an error for an unknown action.
    std::string press_action(const std::string& action);
    const std::string& location() const { return location_; }
    // The text a node shows, for expect-text (labels, buttons, text boxes).
    static bool text_of(Node* node, std::string* text);
    // Where screenshots go when a relative path is given.
    static std::string screenshot_path(const std::string& file);

    static std::vector<std::string> split_args(const std::string& line, std::string* error);
    // The same split with the quotes and escapes left in the words, so a
    // command can tell "1" (a string) from 1 (a number).
    static std::vector<std::string> split_args_raw(const std::string& line);
    // The arguments of the command that runs now, as split_args_raw gives them.
    const std::vector<std::string>& raw_args() const { return raw_args_; }

    // The one number parser of every command: the whole word must be the
    // number ("1200x" is not 1200), within [min, max]. On failure the
    // message names the argument and says what it takes.
    static bool parse_number(const std::string& word, double min, double max, const char* what, double* out,
                             std::string* error);
    static bool parse_int(const std::string& word, long min, long max, const char* what, long* out,
                          std::string* error);

private:
    struct Line {
        int number;
        std::string text;
    };
    void fail(const std::string& message);
    Node* find_below_screen(const std::string& tail, std::string* error) const;
    static std::map<std::string, Command>& commands();

    App& app_;
    std::string file_;
    std::vector<Line> lines_;
    std::size_t next_ = 0;
    double wait_left_ = 0;
    std::function<bool()> until_;
    double until_left_ = 0;
    std::string until_what_;
    std::function<std::string()> until_describe_;
    std::string location_;
    std::vector<std::string> raw_args_;
    bool finished_ = false;
    bool failed_ = false;
};

}  // namespace qm
