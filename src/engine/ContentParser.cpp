/*
 * Types one line at a time into the current label. play_content sends cues out as signals, passes
 * other lines through apply_filters, and lets the tween raise the label's visible character count.
 * A line ends through the tween, through force_content, or silently through stop. Listeners may
 * free this node during a signal, so a lifetime token is checked after an emit wherever members
 * are still needed.
 */
#include "engine/ContentParser.h"

#include <algorithm>

#include "engine/ContentManager.h"
#include "engine/DialogueBox.h"
#include "engine/PlayerThought.h"
#include "services/Globals.h"
#include "platform/controls/RichTextLabel.h"
#include "platform/draw/TextLayout.h"
#include "platform/scene/Tween.h"

namespace qm {

namespace {

constexpr const char* ANIMATION_CUE = "[animation]";
constexpr const char* SEPARATOR = "||";

void replace_all(std::string& text, const std::string& what, const std::string& with) {
    if (what.empty()) return;
    std::size_t at = 0;
    while ((at = text.find(what, at)) != std::string::npos) {
        text.replace(at, what.size(), with);
        // Goes on behind the inserted text, so a replacement that holds the placeholder is not
        // matched again: "a" to "aa" turns "aba" into "aabaa" and stops.
        at += with.size();
    }
}

}  // namespace

ContentParser::ContentParser() : Node("ContentParser") {
    TWEEN = add<Tween>("Tween");
    TWEEN->tween_all_completed.connect(this, [this] { _on_Tween_tween_all_completed(); });
}

// Only a cue at position 0 counts; the same code further into a line leaves it an ordinary line.
bool ContentParser::is_cue(const std::string& line) { return line.rfind(ANIMATION_CUE, 0) == 0; }

void ContentParser::announce_cue(const std::string& line) { animation_detected.emit(line); }

RichTextLabel* ContentParser::cnode() const { return cnode_alive_.expired() ? nullptr : cnode_; }

// The token is kept beside the pointer so that cnode() can return null once the label is freed,
// instead of a dangling pointer.
void ContentParser::set_cnode(RichTextLabel* label) {
    cnode_ = label;
    cnode_alive_ = label ? label->lifetime_token() : std::weak_ptr<void>{};
}

ContentManager* ContentParser::sequencer() const { return dynamic_cast<ContentManager*>(parent()); }

void ContentParser::play_content(const std::string& line, bool single_line) {
    if (playing) return;
    if (is_cue(line)) {
        // A cue is never shown: it is announced and the scene moves on. A
        // cue as a choice's response counts as a response fully shown; the
        // scene's own lines are not touched.
        auto alive = lifetime_token();
        announce_cue(line);
        if (alive.expired()) return;
        if (single_line) {
            single_done.emit();
            return;
        }
        // Nothing is typing at this point, so next_dialogue advances rather than completing a
        // line. Under a parent that is not a ContentManager, the cue is just announced.
        if (ContentManager* manager = sequencer()) manager->next_dialogue();
        return;
    }
    std::string text = apply_filters(line);
    // A thought of Sofia's shows without its parentheses, in the oblique
    // face; the stored line keeps them.
    bool thought = false;
    if (line_tag_ && *line_tag_ == player_thought::SPEAKER) {
        if (std::optional<std::string> inner = player_thought::inner_text(text)) {
            text = std::move(*inner);
            thought = true;
        }
    }
    single = single_line;
    if (Globals* globals = Globals::get()) char_speed = std::max(0.0, globals->text_speed);
    // Fetched after apply_filters, since a listener of speaker_detected may have switched the
    // label with set_cnode.
    RichTextLabel* label = cnode();
    if (!label) {
        // Nothing to type into: the line counts as shown at once.
        playing = false;
        if (single) {
            single = false;
            single_done.emit();
        }
        return;
    }
    if (auto* box = dynamic_cast<DialogueBox*>(label)) box->set_thought(thought);
    // Hidden before the new text goes in, so the line does not start with the previous line's
    // visible count.
    label->set_visible_characters(0);
    label->set_text(text);
    playing = true;
    {
        auto alive = lifetime_token();
        line_shown.emit(text);
        if (alive.expired()) return;
    }
    // Sets both the tween's end value and its time: 40 visible characters at 0.05 seconds each
    // take 2 seconds.
    int length = get_length(label->text());
    TWEEN->remove_all();
    TWEEN->interpolate(
        "visible_characters",
        [this](double v) {
            // The small margin keeps 4.9999… from showing one character short.
            if (RichTextLabel* l = cnode()) l->set_visible_characters(static_cast<int>(v + 1e-6));
        },
        // The label shows whole characters: the loop need only come back
        // when the next one is due.
        0, length, get_duration(length), 0, this, 1.0);
    TWEEN->start();
}

void ContentParser::force_content() {
    if (!playing) return;
    TWEEN->remove_all();
    playing = false;
    if (RichTextLabel* label = cnode()) label->set_visible_characters(get_length(label->text()));
    {
        auto alive = lifetime_token();
        line_completed.emit();
        if (alive.expired()) return;
    }
    if (single) {
        // Cleared before the signal, because ContentManager::report_content_done refuses while
        // single is set and a listener may want to end the scene or type another response.
        single = false;
        single_done.emit();
    }
}

// No signal goes out and the label keeps the characters it shows; clearing playing is what lets
// play_content accept the next line.
void ContentParser::stop() {
    TWEEN->remove_all();
    playing = false;
    single = false;
}

void ContentParser::_on_Tween_tween_all_completed() {
    playing = false;
    {
        auto alive = lifetime_token();
        line_completed.emit();
        if (alive.expired()) return;
    }
    if (single) {
        single = false;
        single_done.emit();
    }
}

std::string ContentParser::apply_filters(const std::string& line) {
    auto alive = lifetime_token();
    line_tag_.reset();
    // Sent before the filters are read, so entries that a listener changes here already apply to
    // this line.
    speaker_detected.emit(std::nullopt, this);
    if (alive.expired()) return line;

    std::string text = line;
    // Entries run in order, so a later one also sees text put in by an earlier one. Each repeats
    // until its placeholder is gone: removing "ab" from "aabb" leaves "ab" after one pass and
    // nothing after the second.
    for (const auto& [placeholder, replacement] : filters.items()) {
        if (!placeholder.is_string()) continue;
        const std::string& what = placeholder.as_string();
        std::string with = replacement.is_string() ? replacement.as_string() : replacement.to_text();
        // A replacement that holds its own placeholder would never end.
        if (with.find(what) != std::string::npos) {
            replace_all(text, what, with);
            continue;
        }
        while (!what.empty() && text.find(what) != std::string::npos) replace_all(text, what, with);
    }

    std::size_t sep = text.find(SEPARATOR);
    // Without a separator, or with one at the very start, there is no tag and the text comes back
    // whole.
    if (sep == std::string::npos || sep == 0) return text;
    std::string tag = text.substr(0, sep);
    line_tag_ = tag;
    // For "ANNA||Hello||x", sep is 4, rest is 6 and next is 11, so "Hello" is shown and whatever
    // follows the second separator is dropped.
    std::size_t rest = sep + 2;
    std::size_t next = text.find(SEPARATOR, rest);
    std::string shown = text.substr(rest, next == std::string::npos ? std::string::npos : next - rest);
    avatar_detected.emit(tag);
    if (alive.expired()) return shown;
    speaker_detected.emit(tag, this);
    return shown;
}

// Codes are cut from a copy and the rest is counted as UTF-8 characters, not bytes: "[center]Né"
// gives 2.
int ContentParser::get_length(const std::string& text) const {
    std::string bare = text;
    for (const std::string& code : codes) replace_all(bare, code, "");
    return TextLayout::utf8_length(bare);
}

}  // namespace qm
