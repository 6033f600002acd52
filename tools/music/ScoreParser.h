#pragma once
// Reads a score file (the format is described in docs/music.md) into a Score.
// Every fault is a ScoreError whose message starts with "file:line:", so a
// composer can go straight to the line; the whole score is checked, down to
// each bar line and each voice filling the loop exactly.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Score.h"

namespace qm {

class ScoreParser {
public:
    // `source` names the text in messages, usually its file name.
    static Score parse(std::string_view text, const std::string& source);
    static Score load(const std::filesystem::path& path);

private:
    ScoreParser(std::string source) : source_(std::move(source)) {}

    void parse_line(const std::vector<std::string>& words, std::string_view raw);
    void parse_instrument(const std::vector<std::string>& words);
    void parse_voice(const std::vector<std::string>& words);
    void parse_reverb(const std::vector<std::string>& words);
    void parse_notes(const std::vector<std::string>& words);
    void parse_note_token(const std::string& token);
    void play_phrase(const std::string& token);
    void finish();

    double number(std::string_view text, std::string_view what, double low, double high) const;
    double duration(std::string_view text) const;
    int pitch(std::string_view text) const;
    [[noreturn]] void fail(const std::string& message) const;
    [[noreturn]] void fail_at(int line, const std::string& message) const;

    std::string source_;
    int line_ = 0;
    Score score_;
    bool meter_locked_ = false;
    bool bars_seen_ = false;
    // The voice that note lines belong to; -1 before the first voice line.
    int voice_index_ = -1;
    // Named phrases: the note words of each, repeats written out. While
    // `phrase_` is set, note lines go into that phrase instead of a voice.
    std::map<std::string, std::vector<std::string>, std::less<>> phrases_;
    std::string phrase_;
    int phrase_depth_ = 0;
    int transpose_ = 0;  // semitones added to the notes of the phrase being played
    double last_beats_ = 1;
    double velocity_ = 0.65;
};

}  // namespace qm
