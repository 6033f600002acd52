#pragma once
// Checks that the outcomes of a story table lead somewhere: every outcome
// that names a scene must name a scene of the same table. Outcomes that are
// signals to the game rather than scene names ("..._end", "..._FINAL_END",
// "..._INTRO_DONE", "idle_done", "object_done") are not looked up.
#include <string>
#include <string_view>
#include <vector>

#include "story/StoryError.h"
#include "story/StoryTable.h"

namespace qm {
class Roster;
}

namespace qm {

class StoryChecker {
public:
    // One error per outcome that names a missing scene, at the line of the
    // entry that reports it, in table order.
    static std::vector<StoryError> check_references(const StoryTable& table);

    // What a table must hold for the game to play its week through. For
    // every week: an entry that ends in neither an outcome nor a choice
    // stalls its scene and is an error (but for the few entries the shipped
    // week-1 chains hold that way on purpose). For week 1 besides: the keys
    // the game starts by name, every stage scene of every client with a
    // question group for each question stage, the week intro and both week
    // endings through to their final outcomes, the office's idle and object
    // scenes. The clients and the keys their rules name come from the week's
    // roster (`roster`; none: no client is checked). A missing key is
    // reported without a line, a faulty entry at its line.
    static std::vector<StoryError> check_completeness(const StoryTable& table, const Roster* roster);

    // What the prologue's own table (MainIntro.txt) must hold to play
    // through, besides what check_references finds: an entry "main_intro1",
    // where it starts, and from there every way through ends with an outcome
    // ending in "_INTRO_DONE". The prologue plays outcomes as they are, so a
    // signal ("_end") or a cutscene key is a dead end there.
    static std::vector<StoryError> check_prologue(const StoryTable& table);
    static constexpr const char* PROLOGUE_FIRST = "main_intro1";
    static constexpr const char* PROLOGUE_DONE = "_INTRO_DONE";

    // Problems that do not stop the game: an entry with no line a player can
    // see (only cue lines) whose outcome or choice names itself restarts
    // with nothing shown, frame after frame.
    static std::vector<StoryError> check_warnings(const StoryTable& table);

    // The scene an outcome asks for (the cutscene prefix "%%_" removed), or
    // "" when the outcome is a signal that names no scene.
    static std::string scene_named_by(std::string_view outcome);
};

}  // namespace qm
