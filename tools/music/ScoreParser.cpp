/*
 * Turns score text into a Score, one line at a time. The first word of a line picks a setting,
 * opens an instrument, voice or phrase, or else the line is notes. Notes go to the open phrase as
 * raw words, or to the current voice as timed events; playing a phrase feeds its words through the
 * same note code. Current line, voice, note length, dynamic and transposition are parser state
 * that later words rely on, so order in the text matters. Broken rules throw ScoreError with the
 * line number, and a last check compares each voice's length with the loop's.
 */
#include "ScoreParser.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "ScoreError.h"

namespace qm {

namespace {

// Slack in beats: lengths such as a third of a beat do not add up exactly in floating point.
constexpr double kEpsilon = 1e-6;

// A carriage return counts as a blank, so files with Windows line ends split the same way.
std::vector<std::string> split_words(std::string_view line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) words.emplace_back(line.substr(start, i - start));
    }
    return words;
}

// Rounds to thousandths for messages, so 3.66667 reads as 3.667.
std::string format_beats(double beats) {
    std::ostringstream out;
    out << std::round(beats * 1000) / 1000;
    return out.str();
}

// Note velocities by dynamic name. The names are lower case and pitches start with a capital, so
// 'f' and the note F cannot be confused.
const std::map<std::string, double, std::less<>>& dynamics() {
    static const std::map<std::string, double, std::less<>> levels = {
        {"pp", 0.25}, {"p", 0.35}, {"mp", 0.5}, {"mf", 0.65}, {"f", 0.8}, {"ff", 1.0},
    };
    return levels;
}

const std::map<std::string, Wave, std::less<>>& waves() {
    static const std::map<std::string, Wave, std::less<>> names = {
        {"sine", Wave::Sine},   {"triangle", Wave::Triangle}, {"square", Wave::Square}, {"saw", Wave::Saw},
        {"pluck", Wave::Pluck}, {"bell", Wave::Bell},         {"noise", Wave::Noise},
    };
    return names;
}

// Splits "key=value"; an empty key tells the caller the word had no '='.
std::pair<std::string, std::string> setting(const std::string& word) {
    // Splits at the first '=', so the value may hold more of them. A word that starts with '='
    // also gets the empty key, which makes callers report it as an unknown setting.
    auto eq = word.find('=');
    if (eq == std::string::npos || eq == 0) return {"", word};
    return {word.substr(0, eq), word.substr(eq + 1)};
}

}  // namespace

Score ScoreParser::parse(std::string_view text, const std::string& source) {
    ScoreParser parser(source);
    std::size_t pos = 0;
    // Running up to and including text.size() handles a last line without a newline; after it pos
    // is one past the size and the loop ends.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        ++parser.line_;
        // A comment starts with a word that starts with '#'; a sharp such as
        // C#4 sits inside a word.
        for (std::size_t i = 0; i < raw.size(); ++i)
            if (raw[i] == '#' && (i == 0 || raw[i - 1] == ' ' || raw[i - 1] == '\t')) {
                // Cutting raw itself, not just the words, keeps the comment out of a title too,
                // since titles are read from raw.
                raw = raw.substr(0, i);
                break;
            }
        auto words = split_words(raw);
        if (!words.empty()) parser.parse_line(words, raw);
        pos = end + 1;
    }
    // Voice lengths can only be judged once all lines are in, as 'bars' may come after the voices.
    parser.finish();
    // The move is needed because a member of a local object would otherwise be copied on return.
    return std::move(parser.score_);
}

Score ScoreParser::load(const std::filesystem::path& path) {
    // Binary mode leaves line ends as they are in the file; the word splitter drops the carriage
    // returns.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw ScoreError(path.string() + ":0: cannot read the score; check that the file exists and is readable");
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), path.string());
}

// Sends a line to its handler by its first word. Whatever is no keyword counts as notes, so a
// misspelt keyword is reported from the note code. Only 'voice' and 'phrase' change where notes
// go: a 'tempo' line in between leaves the open phrase or voice open.
void ScoreParser::parse_line(const std::vector<std::string>& words, std::string_view raw) {
    const std::string& key = words[0];
    // Returns a reference into words, which outlives every use in this function.
    auto single = [&](std::string_view what) -> const std::string& {
        if (words.size() != 2) fail("'" + key + "' takes one " + std::string(what) + ", e.g. '" + key + " 4'");
        return words[1];
    };
    if (key == "title") {
        // The title comes from the raw line because splitting loses the spacing between its words.
        // Only blanks can stand before the keyword, so the first match is the keyword itself, and
        // 5 is its length.
        auto start = raw.find("title") + 5;
        auto text = raw.substr(start);
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
            text.remove_suffix(1);
        score_.title = std::string(text);
    } else if (key == "tempo") {
        score_.tempo = number(single("number of beats a minute"), "tempo", 20, 300);
    } else if (key == "meter") {
        if (meter_locked_) fail("'meter' must come before the first voice, whose bar lines it checks");
        double beats = number(single("number of beats a bar"), "meter", 1, 12);
        if (beats != std::floor(beats)) fail("meter must be a whole number of beats a bar, not " + words[1]);
        score_.meter = static_cast<int>(beats);
    } else if (key == "bars") {
        double bars = number(single("number of bars"), "bars", 1, 256);
        if (bars != std::floor(bars)) fail("bars must be a whole number, not " + words[1]);
        score_.bars = static_cast<int>(bars);
        // Remembered separately so that finish() can tell a missing line from a given one.
        bars_seen_ = true;
    } else if (key == "seed") {
        // The upper limit is the largest 32-bit unsigned value, so the cast cannot overflow.
        score_.seed = static_cast<std::uint32_t>(number(single("number"), "seed", 0, 4294967295.0));
    } else if (key == "loudness") {
        score_.loudness_db = number(single("level in dBFS"), "loudness", -60, 0);
    } else if (key == "peak") {
        score_.peak_db = number(single("level in dBFS"), "peak", -40, 0);
    } else if (key == "reverb") {
        parse_reverb(words);
    } else if (key == "instrument") {
        parse_instrument(words);
    } else if (key == "voice") {
        // An empty phrase_ means notes go to a voice again; without this they would still be added
        // to the last phrase.
        phrase_.clear();
        parse_voice(words);
    } else if (key == "phrase") {
        if (words.size() != 2) fail("'phrase' takes a name, e.g. 'phrase themeA'; its notes follow on the next lines");
        if (phrases_.count(words[1])) fail("phrase '" + words[1] + "' is defined twice; rename one of them");
        phrase_ = words[1];
        // Creates the entry even if no notes follow, so a second definition is caught and playing
        // the empty phrase finds it.
        phrases_[phrase_];
    } else {
        parse_notes(words);
    }
}

// Settings may come in any order, and those left out keep their present values. If one is
// repeated, the last wins.
void ScoreParser::parse_reverb(const std::vector<std::string>& words) {
    for (std::size_t i = 1; i < words.size(); ++i) {
        auto [key, value] = setting(words[i]);
        if (key == "mix") score_.reverb_mix = number(value, "reverb mix", 0, 1);
        else if (key == "room") score_.reverb_room = number(value, "reverb room", 0, 1);
        else if (key == "damp") score_.reverb_damp = number(value, "reverb damp", 0, 1);
        else fail("unknown reverb setting '" + words[i] + "'; use mix=, room= and damp=, each from 0 to 1");
    }
}

// Builds the instrument apart from the score and appends it at the end. Instruments are only ever
// appended, which keeps the indices stored in voices valid.
void ScoreParser::parse_instrument(const std::vector<std::string>& words) {
    if (words.size() < 2) fail("'instrument' needs a name, e.g. 'instrument pad wave=triangle attack=1'");
    Instrument inst;
    inst.name = words[1];
    for (const Instrument& other : score_.instruments)
        if (other.name == inst.name) fail("instrument '" + inst.name + "' is defined twice; rename one of them");
    for (std::size_t i = 2; i < words.size(); ++i) {
        auto [key, value] = setting(words[i]);
        if (key == "wave") {
            auto it = waves().find(value);
            if (it == waves().end())
                fail("unknown wave '" + value + "'; use sine, triangle, square, saw, pluck, bell or noise");
            inst.wave = it->second;
        } else if (key == "attack") inst.attack = number(value, "attack", 0, 30);
        else if (key == "decay") inst.decay = number(value, "decay", 0.001, 60);
        else if (key == "sustain") inst.sustain = number(value, "sustain", 0, 1);
        else if (key == "release") inst.release = number(value, "release", 0.001, 10);
        else if (key == "detune") inst.detune_cents = number(value, "detune", 0, 100);
        else if (key == "vibrato") inst.vibrato_cents = number(value, "vibrato", 0, 200);
        else if (key == "vibrato_rate") inst.vibrato_hz = number(value, "vibrato_rate", 0.1, 20);
        else if (key == "vibrato_delay") inst.vibrato_delay = number(value, "vibrato_delay", 0, 10);
        else if (key == "lowpass") inst.lowpass_hz = number(value, "lowpass", 20, 20000);
        else if (key == "highpass") inst.highpass_hz = number(value, "highpass", 10, 20000);
        else if (key == "bright") inst.bright = number(value, "bright", 0, 1);
        else if (key == "drops") inst.drops = number(value, "drops", 0, 200);
        else if (key == "drop_level") inst.drop_level = number(value, "drop_level", 0, 2);
        else if (key == "partials") {
            // Cuts the list at commas and each item at its first colon: "1:1,2.76:0.4" gives two
            // partials. An empty value adds none, and the bell renderer then falls back on its own
            // set.
            std::string_view rest = value;
            while (!rest.empty()) {
                auto comma = rest.find(',');
                std::string_view item = rest.substr(0, comma);
                auto colon = item.find(':');
                if (colon == std::string_view::npos)
                    fail("partial '" + std::string(item) + "' needs ratio:level, e.g. partials=1:1,2.76:0.4");
                inst.partials.push_back({number(item.substr(0, colon), "partial ratio", 0.1, 40),
                                         number(item.substr(colon + 1), "partial level", 0, 1)});
                // Without a comma the rest becomes empty and ends the loop; a trailing comma does
                // the same one step later.
                rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
            }
        } else {
            fail("unknown instrument setting '" + words[i] +
                 "'; use wave, attack, decay, sustain, release, detune, vibrato, vibrato_rate, vibrato_delay, "
                 "lowpass, highpass, bright, partials, drops or drop_level, each as key=value");
        }
    }
    score_.instruments.push_back(std::move(inst));
}

void ScoreParser::parse_voice(const std::vector<std::string>& words) {
    if (words.size() < 3) fail("'voice' needs a name and an instrument, e.g. 'voice melody flute gain=-6'");
    Voice voice;
    voice.name = words[1];
    // Kept so that finish() can point at the voice's own line when its length is wrong.
    voice.line = line_;
    for (const Voice& other : score_.voices)
        if (other.name == voice.name) fail("voice '" + voice.name + "' is defined twice; rename one of them");
    bool found = false;
    for (std::size_t i = 0; i < score_.instruments.size(); ++i)
        if (score_.instruments[i].name == words[2]) {
            // An index stays right when the instrument vector grows, where a pointer could dangle.
            voice.instrument = i;
            found = true;
        }
    if (!found) fail("unknown instrument '" + words[2] + "'; define it with an 'instrument' line above this voice");
    for (std::size_t i = 3; i < words.size(); ++i) {
        auto [key, value] = setting(words[i]);
        if (key == "gain") voice.gain_db = number(value, "gain", -60, 12);
        else if (key == "pan") voice.pan = number(value, "pan", -1, 1);
        else if (key == "reverb") voice.reverb = number(value, "reverb", 0, 1);
        else if (key == "strum") voice.strum = number(value, "strum", 0, 0.5);
        else if (key == "humanize") voice.humanize = number(value, "humanize", 0, 0.1);
        else
            fail("unknown voice setting '" + words[i] +
                 "'; use gain, pan, reverb, strum or humanize, each as key=value");
    }
    score_.voices.push_back(std::move(voice));
    voice_index_ = static_cast<int>(score_.voices.size()) - 1;
    // From here on bar lines are checked against the meter, so changing it would make earlier
    // checks meaningless.
    meter_locked_ = true;
    // Each voice starts afresh with one beat and mf, so nothing carries over from the voice above
    // it.
    last_beats_ = 1;
    velocity_ = dynamics().at("mf");
}

// Handles a line of notes, with an optional closing "*N" that repeats the whole line. In a phrase
// the words are stored unread; a wrong note there comes to light only when the phrase is played,
// and the error names the line that plays it.
void ScoreParser::parse_notes(const std::vector<std::string>& words) {
    if (!phrase_.empty()) {
        std::vector<std::string>& into = phrases_[phrase_];
        std::size_t count = words.size();
        int repeats = 1;
        // A lone '*' is too short to be a repeat count and is kept as an ordinary word.
        if (words.back().size() > 1 && words.back()[0] == '*') {
            double n = number(std::string_view(words.back()).substr(1), "repeat count", 1, 64);
            if (n != std::floor(n)) fail("repeat count must be a whole number, not " + words.back());
            repeats = static_cast<int>(n);
            --count;
        }
        // The repeat is written out here, without the "*N" itself: "A4 B4 *2" stores four words.
        for (int r = 0; r < repeats; ++r) into.insert(into.end(), words.begin(), words.begin() + static_cast<long>(count));
        return;
    }
    if (voice_index_ < 0)
        fail("'" + words[0] + "' is not a keyword, and notes need a voice first: start one with "
             "'voice NAME INSTRUMENT'");
    std::size_t count = words.size();
    int repeats = 1;
    const std::string& last = words.back();
    if (last.size() > 1 && last[0] == '*') {
        double n = number(std::string_view(last).substr(1), "repeat count", 1, 64);
        if (n != std::floor(n)) fail("repeat count must be a whole number, not " + last);
        repeats = static_cast<int>(n);
        --count;
    }
    // Each pass runs on from the state the last one left. At the start of a voice, "C4 D4:h *2"
    // gives C4 one beat the first time but two the second, as the length of D4 carries over.
    for (int r = 0; r < repeats; ++r)
        for (std::size_t i = 0; i < count; ++i) parse_note_token(words[i]);
}

// "@name" plays a phrase where it stands; "@name^5" or "@name^-2" plays it
// that many semitones higher or lower.
void ScoreParser::play_phrase(const std::string& token) {
    // Skips the '@'. What follows the first '^', if there is one, is the shift, and what stands
    // before it is the name.
    std::string_view name = std::string_view(token).substr(1);
    int shift = 0;
    if (auto caret = name.find('^'); caret != std::string_view::npos) {
        double n = number(name.substr(caret + 1), "transposition in semitones", -24, 24);
        if (n != std::floor(n)) fail("a phrase is moved by whole semitones, not " + std::string(name.substr(caret + 1)));
        shift = static_cast<int>(n);
        name = name.substr(0, caret);
    }
    auto found = phrases_.find(name);
    if (found == phrases_.end())
        fail("unknown phrase '" + std::string(name) + "'; define it above with 'phrase " + std::string(name) + "'");
    // Up to eight phrases may be nested. A phrase that plays itself runs into this limit instead
    // of recursing without end.
    if (phrase_depth_ >= 8) fail("phrase '" + std::string(name) + "' plays itself, through other phrases or directly");
    ++phrase_depth_;
    // Shifts add up through nested phrases: "@a^5" inside a phrase played at ^-2 sounds 3
    // semitones up. Subtracting the shift afterwards restores the caller's pitch.
    transpose_ += shift;
    const std::vector<std::string> words = found->second;
    // Length and dynamic are not restored, so the last ones set in the phrase hold for the notes
    // after it.
    for (const std::string& word : words) parse_note_token(word);
    transpose_ -= shift;
    --phrase_depth_;
}

// Reads one word in the current voice: a phrase call, a bar line, a dynamic, or else a note, chord
// or rest. The first three take no length of their own. A voice must already exist, which
// parse_notes() checks before it gets here.
void ScoreParser::parse_note_token(const std::string& token) {
    if (token.size() > 1 && token[0] == '@') {
        play_phrase(token);
        return;
    }
    Voice& voice = score_.voices[static_cast<std::size_t>(voice_index_)];
    if (token == "|") {
        // The slack is added before the remainder and taken off after it, so a length a hair short
        // of a full bar counts as full. With four beats a bar, 3.9999999 gives about 0 instead of
        // 3.9999999. The test asks only for a multiple of the meter, so a bar line at the very
        // start passes too.
        double bar_beats = std::fmod(voice.length + kEpsilon, score_.meter) - kEpsilon;
        if (std::abs(bar_beats) > kEpsilon) {
            // Counts bars from 1: with a meter of 4, a length of 7 is in bar 2, which holds 3
            // beats so far.
            int bar = static_cast<int>(std::floor(voice.length / score_.meter)) + 1;
            fail("bar " + std::to_string(bar) + " of voice '" + voice.name + "' holds " + format_beats(bar_beats) +
                 " beats at this bar line, not " + std::to_string(score_.meter) +
                 "; fix the note lengths before it");
        }
        return;
    }
    if (auto level = dynamics().find(token); level != dynamics().end()) {
        velocity_ = level->second;
        return;
    }
    std::string_view text = token;
    // A note without ':' takes the length of the note or rest before it.
    double beats = last_beats_;
    if (auto colon = text.find(':'); colon != std::string_view::npos) {
        beats = duration(text.substr(colon + 1));
        text = text.substr(0, colon);
    }
    std::vector<int> pitches;
    // A rest adds no notes but still moves time on below.
    if (text != "r") {
        std::size_t start = 0;
        // The '<=' lets a trailing '+' produce an empty last piece, which pitch() rejects, so
        // "A3+" is an error and not a single note.
        while (start <= text.size()) {
            auto plus = text.find('+', start);
            if (plus == std::string_view::npos) plus = text.size();
            // The transposition is added to the note number, so it can cross octaves freely.
            pitches.push_back(pitch(text.substr(start, plus - start)) + transpose_);
            start = plus + 1;
        }
    }
    // All notes of a chord share start, length and velocity; only chord_index, in the order
    // written, tells them apart.
    for (std::size_t i = 0; i < pitches.size(); ++i)
        voice.notes.push_back({voice.length, beats, pitches[i], velocity_, static_cast<int>(i)});
    // The voice's length doubles as the start of its next note, so a chord moves it once, however
    // many notes it has.
    voice.length += beats;
    last_beats_ = beats;
}

void ScoreParser::finish() {
    if (!bars_seen_) fail_at(1, "the score has no 'bars' line; say how long the loop is, e.g. 'bars 16'");
    if (score_.voices.empty()) fail_at(line_, "the score has no voice; add one with 'voice NAME INSTRUMENT'");
    // Each voice has to fill the loop exactly; too short and too long are both errors. 16 bars of
    // 4 need 64 beats.
    for (const Voice& voice : score_.voices) {
        if (std::abs(voice.length - score_.beats()) > kEpsilon)
            fail_at(voice.line, "voice '" + voice.name + "' lasts " + format_beats(voice.length) +
                                    " beats but the loop is " + format_beats(score_.beats()) + " (" +
                                    std::to_string(score_.bars) + " bars of " + std::to_string(score_.meter) +
                                    "); add or remove notes so they match");
    }
}

// Reads a decimal number or a fraction such as 1/3 and checks it against limits that are
// themselves allowed. The text must be used up to its last character, so "4x" fails.
double ScoreParser::number(std::string_view text, std::string_view what, double low, double high) const {
    double value = 0;
    auto slash = text.find('/');
    auto parse_part = [&](std::string_view part, double& out) {
        // from_chars does not accept a leading plus sign, so it is taken off first.
        if (!part.empty() && part.front() == '+') part.remove_prefix(1);
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
        return ec == std::errc() && end == part.data() + part.size() && !part.empty();
    };
    bool ok;
    if (slash == std::string_view::npos) {
        ok = parse_part(text, value);
    } else {
        double top = 0, bottom = 0;
        ok = parse_part(text.substr(0, slash), top) && parse_part(text.substr(slash + 1), bottom) && bottom != 0;
        value = ok ? top / bottom : 0;
    }
    // from_chars also reads "inf" and "nan". NaN would slip through the range test below, as both
    // comparisons are false for it.
    if (!ok || !std::isfinite(value))
        fail(std::string(what) + " must be a number, not '" + std::string(text) + "'");
    if (value < low || value > high) {
        std::ostringstream range;
        range << what << " must lie between " << low << " and " << high << ", not " << text;
        fail(range.str());
    }
    return value;
}

// Gives a length in beats from a letter with dots, or from a plain number or fraction. Numbers do
// not begin with any of these letters, so the first character decides.
double ScoreParser::duration(std::string_view text) const {
    static const std::map<char, double> letters = {
        {'w', 4}, {'h', 2}, {'q', 1}, {'e', 0.5}, {'s', 0.25}, {'t', 1.0 / 3},
    };
    if (!text.empty()) {
        auto it = letters.find(text[0]);
        if (it != letters.end()) {
            double beats = it->second;
            // Each dot adds half of what was added before it: "q." is 1 + 0.5 = 1.5 and "h.." is 2
            // + 1 + 0.5 = 3.5.
            double add = beats / 2;
            for (std::size_t i = 1; i < text.size(); ++i) {
                if (text[i] != '.')
                    fail("length '" + std::string(text) + "' is not w, h, q, e, s or t with dots, nor a number");
                beats += add;
                add /= 2;
            }
            return beats;
        }
    }
    return number(text, "note length", 1.0 / 64, 256);
}

// Turns a note name into a MIDI number. The table holds semitones above C, indexed from A.
int ScoreParser::pitch(std::string_view text) const {
    static const int steps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    auto bad = [&]() {
        fail("'" + std::string(text) +
             "' is not a note: write a pitch such as A4, C#5 or Bb3, a chord such as A3+C4+E4, "
             "a rest 'r', a dynamic (pp p mp mf f ff) or a bar line '|', each optionally ':length'");
    };
    // bad() throws, so the letter is within the table from here on.
    if (text.size() < 2 || text[0] < 'A' || text[0] > 'G') bad();
    int semitone = steps[text[0] - 'A'];
    std::size_t i = 1;
    // Accidentals may pile up, and they do not change the octave: Cb4 is 60 - 1 = 59, just below
    // C4.
    while (i < text.size() && (text[i] == '#' || text[i] == 'b')) {
        semitone += text[i] == '#' ? 1 : -1;
        ++i;
    }
    int octave = 0;
    auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), octave);
    // The octave is required and must end the text, so "C#" and "C4x" are both refused.
    if (ec != std::errc() || end != text.data() + text.size() || i == text.size()) bad();
    if (octave < 0 || octave > 8) fail("octave of '" + std::string(text) + "' must lie between 0 and 8");
    // The extra octave fits the MIDI count, where C4 is 60: A4 gives 12 * 5 + 9 = 69.
    return 12 * (octave + 1) + semitone;
}

// Does not return: it throws with the line being read, which for a note inside a phrase is the
// line that plays it.
void ScoreParser::fail(const std::string& message) const { fail_at(line_, message); }

void ScoreParser::fail_at(int line, const std::string& message) const {
    throw ScoreError(source_ + ":" + std::to_string(line) + ": " + message);
}

}  // namespace qm
