#pragma once
// Runs one story scene at a time: starts it by key, feeds its lines to the
// content sequencer, sends every announced speaker to the right dialogue box
// with the right name, offers the entry's choices when the lines are done and
// reports the end of the scene with its outcome (scene_ended). The office
// layout (story_mode false) has the client's box and the player's box; the
// full-screen layout (story_mode true) one main box. The story player, the
// scene manager, the intro players and the story runner all drive it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/ContentParser.h"
#include "platform/scene/Node.h"
#include "platform/base/Signal.h"

namespace qm {

class Choice;
class ContentManager;
class DialogueBox;
class OutcomeManager;
class ReadingAids;
class StoryHUD;
class StoryReader;

class StoryManager : public Node {
public:
    StoryManager();

    std::string curr_class = "sofia";
    std::string curr_key = "prologue";
    std::optional<std::string> prev_key;
    std::optional<std::string> pending_outcome;
    std::optional<std::string> pending_response;
    bool pending_response_wait = false;
    bool initialized = false;
    bool story_mode = false;

    StoryReader* READER = nullptr;
    ContentManager* CONTENT = nullptr;
    ContentParser* PARSER = nullptr;
    OutcomeManager* OUTCOME = nullptr;
    StoryHUD* HUD = nullptr;
    ReadingAids* AIDS = nullptr;

    // Empties the main box, remembers the previous key and starts the scene.
    void initialize(const std::string& arc, const std::string& scene_key);
    // Starts the scene curr_key of curr_class. A key without an entry is
    // reported and starts nothing: no signal, no outcome.
    void start_scene();
    // Hides the three dialogue boxes (shows them with false).
    void hide_dialogues(bool hide = true);
    void show_choices();
    // A scene has started and not yet ended.
    bool scene_running() const { return scene_running_; }

    // The name a plate shows for a speaker tag, exactly as the box will show
    // it: the display-name table's name, else CLIENT for a client's tag, else
    // the tag as written; "" where no plate shows (narration, VOID). The
    // boxes, the line history and anything that reads a speaker aloud take
    // their names from here, so they never disagree.
    static std::string plate_name(const std::string& tag, bool story_mode);

    // Handlers of the HUD, the sequencer, the typewriter and the choices.
    void _on_NEXT_pressed();
    // What NEXT does, without its click: auto-advance and skipping use it.
    void advance();
    void _on_PREV_pressed();
    void _on_ContentManager_content_done();
    void _on_ContentParser_single_done();
    void _on_ContentParser_speaker_detected(const ContentParser::Tag& tag, ContentParser* parser);
    void _on_Choice_clicked(Choice* button);

    Signal<const std::string&> scene_started;
    // Outcome, previous scene key, and the path that ended the scene.
    Signal<const std::string&, const std::optional<std::string>&, const std::string&> scene_ended;
    Signal<> choices_shown;
    Signal<Choice*> choice_clicked;

protected:
    void _ready() override;
    void _process(double delta) override;

private:
    void end_scene(const std::string& outcome, const char* source);
    // Types the next line of a choice's response; false when none is left.
    bool type_next_response_line();
    void report_missing_scene();
    void show_name(DialogueBox* box, const std::string& name);

    bool scene_running_ = false;
    std::vector<std::string> response_lines_;
    // An end held over to the next frame, and the frame of the last end of
    // a scene that showed nothing.
    struct HeldEnd {
        std::string outcome;
        std::string source;
    };
    std::optional<HeldEnd> held_end_;
    std::uint64_t blank_end_frame_ = ~std::uint64_t{0};
};

}  // namespace qm
