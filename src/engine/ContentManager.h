#pragma once
// The content sequencer: holds the lines of the scene that plays and the
// position in them, moves forward on NEXT and back on PREV through its child
// typewriter (ContentParser), and reports once per reset that the scene's
// lines are done (content_done).
#include <string>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/base/Signal.h"

namespace qm {

class ContentParser;

class ContentManager : public Node {
public:
    ContentManager();

    std::vector<std::string> act_content_arr;
    // The distinct lines reached by moving forward since the last reset.
    std::vector<std::string> d_content_arr;
    int idx = 0;
    bool active = true;
    bool emit_done = false;
    // A line a player can see has been handed to the typewriter since the
    // last reset (cue lines are not seen).
    bool shown_a_line = false;

    ContentParser* parser() const { return PARSER; }

    // Stores the lines, resets and plays the first one.
    void init_content(std::vector<std::string> lines);
    // Resets the position and the end; the lines stay.
    void clear();
    // Hands the current line to the typewriter and returns it.
    std::string play_content();
    void next_dialogue();
    void prev_dialogue();
    // Emits content_done unless it was emitted since the last reset or a
    // single line is typing. The scene manager calls it to cut a scene short.
    void report_content_done();
    bool is_content_done() const;

    Signal<> content_done;

private:
    int last_index() const { return static_cast<int>(act_content_arr.size()) - 1; }

    ContentParser* PARSER = nullptr;
};

}  // namespace qm
