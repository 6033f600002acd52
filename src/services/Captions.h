#pragma once
// Sound captions for a player who cannot hear the game (the Access page's
// "Sound captions"): whenever a sound with an entry in the captions table
// (assets/audio/captions.txt, shipped with the sounds) starts, its caption
// shows in the upper-left corner, under the office's money totals, for as long as the sound plays, at least
// MIN_SECONDS and at most MAX_SECONDS; music and looping sounds show for
// MAX_SECONDS when they start. The newest three stack, newest lowest. A child
// of Globals' CL layer (CL/Captions), above every screen.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/Control.h"

namespace qm {

class AudioPlayer;
class ColorRect;
class Label;

class Captions : public Control {
public:
    static constexpr const char* TABLE = "assets/audio/captions.txt";
    static constexpr double MIN_SECONDS = 1.5;
    static constexpr double MAX_SECONDS = 5.0;
    static constexpr std::size_t MAX_LINES = 3;
    static constexpr int FONT_SIZE = 28;

    Captions();
    ~Captions() override;

    // The caption of a sound file given as the players name it
    // ("assets/audio/sfx/thunder.wav"); empty when the table has none.
    const std::string& caption_for(const std::string& stream_path) const;
    // The captions on show, oldest first.
    std::vector<std::string> shown() const;
    // Reads the table; the errors of a malformed line name file and line,
    // and the other lines still count.
    static std::map<std::string, std::string> parse(const std::string& text, const std::string& file,
                                                    std::vector<std::string>* errors);

protected:
    void _enter_tree() override;
    void _process(double delta) override;

private:
    struct Entry {
        std::string text;
        double age = 0;
        double until = MIN_SECONDS;
        std::weak_ptr<void> player;
        const AudioPlayer* source = nullptr;
    };
    void _on_sound_started(AudioPlayer* player);
    void refresh();

    std::map<std::string, std::string> table_;
    bool loaded_ = false;
    std::vector<Entry> entries_;
    ColorRect* BOX = nullptr;
    std::vector<Label*> LINES;
};

}  // namespace qm
