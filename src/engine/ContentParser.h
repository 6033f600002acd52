#pragma once
// The typewriter: shows one line of a scene at a time. It fills in the
// placeholders, splits off the speaker tag and announces it (so that the
// story manager can pick the dialogue box and the office can refresh its
// values and faces), then reveals the text character by character in the
// target rich-text label with its own tween. A choice's response is typed as
// a "single" line, which reports single_done once it is fully shown.
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/base/Signal.h"
#include "platform/files/Value.h"

namespace qm {

class RichTextLabel;
class Tween;
class ContentManager;

class ContentParser : public Node {
public:
    using Tag = std::optional<std::string>;

    ContentParser();

    // Seconds per visible character; each line takes the player's text speed
    // (Globals::text_speed) when the game-wide state exists.
    double char_speed = 0.05;
    // A line is being typed; it is a single line (a choice response).
    bool playing = false;
    bool single = false;
    // Placeholder → replacement, applied in the dictionary's order. Others
    // add and change entries directly.
    Value filters = Value::dict();
    // Codes left out of the visible length.
    std::vector<std::string> codes = {"[center]", "\n", "[color=#fff125]", "[/color]", "[animation]"};

    // The label lines are typed into; a label that is freed stops being it.
    RichTextLabel* cnode() const;
    void set_cnode(RichTextLabel* label);

    Tween* tween() const { return TWEEN; }

    // Shows one line; ignored while a line is typing.
    void play_content(const std::string& line, bool single_line = false);
    // A line that is a cue ("[animation]…"): announced, never shown.
    static bool is_cue(const std::string& line);
    void announce_cue(const std::string& line);
    // Completes the typing line at once.
    void force_content();
    // Drops the typing line without completing it or reporting anything, so
    // that a new scene's first line is never ignored.
    void stop();
    // Placeholders, the speaker split and the speaker signals; the text to show.
    std::string apply_filters(const std::string& line);
    // Characters that the text shows, the five codes left out.
    int get_length(const std::string& text) const;
    double get_duration(int length) const { return length * char_speed; }

    // First with no tag at the start of every shown line, then with the tag.
    Signal<const Tag&, ContentParser*> speaker_detected;
    Signal<const std::string&> avatar_detected;
    Signal<const std::string&> animation_detected;
    Signal<> single_done;
    // A line went up in its box (placeholders filled, speaker split off);
    // the reading aids keep the history and the lines seen from it.
    Signal<const std::string&> line_shown;
    // The line on show is now shown whole: typed to its end, or completed
    // at once by a press (never when a new scene cuts it off).
    Signal<> line_completed;

private:
    void _on_Tween_tween_all_completed();
    ContentManager* sequencer() const;

    Tween* TWEEN = nullptr;
    // The speaker tag of the line apply_filters split last.
    Tag line_tag_;
    RichTextLabel* cnode_ = nullptr;
    std::weak_ptr<void> cnode_alive_;
};

}  // namespace qm
