/*
 * Feeds short score texts through ScoreParser and checks the notes, lengths and error messages
 * that come out. parse_error() turns a thrown ScoreError into its text, so tables of bad input can
 * be compared with the place and the words to be reported. Positions are counted in beats from
 * zero, and a voice has to fill the whole loop, bars times meter. Two tests go to the disk
 * instead, one for a path that does not exist and one for the scores behind the game's music
 * table.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ScoreError.h"
#include "ScoreParser.h"
#include "services/SceneReference.h"

using qm::Score;
using qm::ScoreError;
using qm::ScoreParser;

namespace {

// Ten lines of header and instruments, so a case's own lines start at 11.
const std::string kHeader =
    "title  Test\n"
    "tempo  120\n"
    "meter  3\n"
    "bars   2\n"
    "# a comment line\n"
    "instrument lead wave=triangle attack=0.1 vibrato=10 lowpass=2000\n"
    "instrument gong wave=bell decay=2 partials=1:1,2.76:0.4\n"
    "\n"
    "\n"
    "\n";

// Text that parses gives "(no error)", which matches no expected message, so a bad score that is
// wrongly accepted shows up as a plain mismatch. Exceptions of another type pass through and fail
// the test. The name given to parse() is the prefix the messages are expected to carry.
std::string parse_error(const std::string& text) {
    try {
        ScoreParser::parse(text, "bad.score");
    } catch (const ScoreError& e) {
        return e.what();
    }
    return "(no error)";
}

}  // namespace

TEST(ScoreParser, ReadsNotesChordsRestsDynamicsAndRepeats) {
    Score score = ScoreParser::parse(kHeader +
                                         "voice tune lead gain=-6 pan=0.5 strum=0.01\n"
                                         "  p C#4:q. D4:e r:q | A3+C4+E4:1/2 Bb3 # the two halves share a length\n"
                                         "  f G4:1 *2\n",
                                     "ok.score");
    EXPECT_EQ(score.tempo, 120);
    EXPECT_EQ(score.meter, 3);
    // Two bars of three beats make 6 beats, and at 120 beats a minute each takes 0.5 s, hence 3.0
    // s.
    EXPECT_DOUBLE_EQ(score.seconds(), 3.0);
    ASSERT_EQ(score.instruments.size(), 2u);
    EXPECT_EQ(score.instruments[0].wave, qm::Wave::Triangle);
    ASSERT_EQ(score.instruments[1].partials.size(), 2u);
    // Index 1 is the second pair of "1:1,2.76:0.4", and the ratio is the number before its colon.
    EXPECT_DOUBLE_EQ(score.instruments[1].partials[1].ratio, 2.76);

    ASSERT_EQ(score.voices.size(), 1u);
    const qm::Voice& voice = score.voices[0];
    EXPECT_DOUBLE_EQ(voice.gain_db, -6);
    EXPECT_DOUBLE_EQ(voice.pan, 0.5);
    struct Expected {
        double beat, beats;
        int midi, chord_index;
        double velocity;
    };
    // C#4:q. fills beats 0 to 1.5, D4:e runs to 2 and the rest to 3, where the second bar begins.
    // The chord's notes all stay on beat 3 in spite of strum=0.01 and differ only in chord_index.
    // The marks p and f give velocities 0.35 and 0.8, and f holds for the repeated G4 as well.
    const std::vector<Expected> expected = {
        {0, 1.5, 61, 0, 0.35}, {1.5, 0.5, 62, 0, 0.35},                         // C#4, D4; the rest adds no note
        {3, 0.5, 57, 0, 0.35}, {3, 0.5, 60, 1, 0.35}, {3, 0.5, 64, 2, 0.35},  // the chord
        {3.5, 0.5, 58, 0, 0.35},                                              // Bb3 keeps the last length
        {4, 1, 67, 0, 0.8},    {5, 1, 67, 0, 0.8},                            // G4 twice
    };
    // Must stop the test on a mismatch, since the loop below indexes the parsed notes by the size
    // of the expected list.
    ASSERT_EQ(voice.notes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("note " + std::to_string(i));
        EXPECT_DOUBLE_EQ(voice.notes[i].beat, expected[i].beat);
        EXPECT_DOUBLE_EQ(voice.notes[i].beats, expected[i].beats);
        EXPECT_EQ(voice.notes[i].midi, expected[i].midi);
        EXPECT_EQ(voice.notes[i].chord_index, expected[i].chord_index);
        EXPECT_DOUBLE_EQ(voice.notes[i].velocity, expected[i].velocity);
    }
}

TEST(ScoreParser, MalformedScoresNameFileLineAndTheFix) {
    struct Case {
        std::string body;
        std::string where;
        std::string says;
    };
    const std::vector<Case> cases = {
        {"voice v lead\n  A4:q H4 r:q | r:h. |\n", "bad.score:12:", "'H4' is not a note"},
        {"voice v lead\n  A4:h | r:q r:h. |\n", "bad.score:12:", "bar 1 of voice 'v' holds 2 beats"},
        {"voice v lead\n  A4:h.\n", "bad.score:11:", "voice 'v' lasts 3 beats but the loop is 6"},
        {"voice v flute\n  A4:6\n", "bad.score:11:", "unknown instrument 'flute'"},
        {"voice v lead loud=3\n  A4:6\n", "bad.score:11:", "unknown voice setting 'loud=3'"},
        {"instrument x wave=organ\nvoice v x\n  A4:6\n", "bad.score:11:", "unknown wave 'organ'"},
        {"instrument x wave=sine attack=soon\nvoice v x\n  A4:6\n", "bad.score:11:", "attack must be a number"},
        {"instrument x wave=sine release=99\nvoice v x\n  A4:6\n", "bad.score:11:", "release must lie between"},
        {"  A4:6\n", "bad.score:11:", "notes need a voice first"},
        {"voice v lead\n  A4:6\nmeter 4\n", "bad.score:13:", "'meter' must come before the first voice"},
        {"voice v lead\n  A4:zz\n", "bad.score:12:", "note length must be a number, not 'zz'"},
        {"voice v lead\n  A4:qx\n", "bad.score:12:", "length 'qx' is not w, h, q, e, s or t"},
        {"voice v lead\n  A4: r:h. |\n", "bad.score:12:", "note length must be a number, not ''"},
        {"voice v lead\n  A9:6\n", "bad.score:12:", "octave of 'A9'"},
        {"voice v lead\n  A4:3 *x\n", "bad.score:12:", "repeat count must be a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        std::string message = parse_error(kHeader + c.body);
        // rfind with position 0 can match only at the very start, so the message has to begin with
        // the file and line. The explanation may stand anywhere after that.
        EXPECT_EQ(message.rfind(c.where, 0), 0u) << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
    }
}

TEST(ScoreParser, AScoreWithoutBarsOrVoicesSaysWhatIsMissing) {
    EXPECT_NE(parse_error("tempo 90\ninstrument x\nvoice v x\n  A4:4\n").find("bad.score:1: the score has no 'bars'"),
              std::string::npos);
    EXPECT_NE(parse_error("bars 2\n").find("the score has no voice"), std::string::npos);
}

TEST(ScoreParser, AMissingFileIsNamedInTheError) {
    try {
        ScoreParser::load("/nonexistent/nothing.score");
        // FAIL() records the failure and returns from the test; without it a load that succeeds
        // would pass unnoticed.
        FAIL() << "loading a missing score did not fail";
    } catch (const ScoreError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/nothing.score"), std::string::npos) << e.what();
    }
}

TEST(ScoreParser, EveryTrackOfTheMusicTableHasAScoreThatParses) {
    const std::filesystem::path scores = std::filesystem::path(QM_SOURCE_DIR) / "tools/music/scores";
    // The temporary SceneReference lives until the loop ends because the range is bound directly
    // to its data member. Reaching the table through a function that returns a reference would not
    // extend its life before C++23.
    for (const auto& [track, file] : qm::SceneReference().bgm_path) {
        // "assets/audio/BGM/BGM1.mp3" is made from scores/BGM1.score.
        const std::filesystem::path score_path = scores / (std::filesystem::path(file).stem().string() + ".score");
        SCOPED_TRACE(track + " -> " + score_path.string());
        ASSERT_TRUE(std::filesystem::exists(score_path));
        Score score;
        // The macro wraps its statement in a block of its own, so score has to be declared outside
        // for the length checks to see it.
        EXPECT_NO_THROW(score = ScoreParser::load(score_path));
        // Two and a half minutes at least before a track repeats; the game
        // keeps each decoded track in memory, so four at most.
        EXPECT_GE(score.seconds(), 150);
        EXPECT_LE(score.seconds(), 240);
    }
}

TEST(ScoreParser, PhrasesPlayWhereTheyAreNamedAndMayBeMovedBySemitones) {
    // Bars of 3: the phrase is one bar, played as written, a fifth up and
    // twice through its repeat.
    Score score = ScoreParser::parse(kHeader +
                                         "phrase theme\n"
                                         "  C4:q E4 G4 |\n"
                                         "phrase rests\n"
                                         "  r:3 *2\n"
                                         "voice tune lead\n"
                                         "  @theme @theme^7\n"
                                         "voice other lead\n"
                                         "  @rests\n",
                                     "ok.score");
    ASSERT_EQ(score.voices.size(), 2u);
    const auto& notes = score.voices[0].notes;
    ASSERT_EQ(notes.size(), 6u);
    // C4 E4 G4 are 60, 64 and 67, and ^7 adds seven to each: 67, 71, 74. E4 and G4 keep the
    // quarter length of C4, so the six notes fall on beats 0 to 5 and the index equals the beat.
    const int expected[] = {60, 64, 67, 67, 71, 74};
    for (std::size_t i = 0; i < notes.size(); ++i) {
        EXPECT_EQ(notes[i].midi, expected[i]) << i;
        EXPECT_DOUBLE_EQ(notes[i].beat, static_cast<double>(i));
    }
    // "r:3 *2" fills all 6 beats without a note, so a silent voice still has the full loop length
    // and is accepted.
    EXPECT_TRUE(score.voices[1].notes.empty());
    EXPECT_DOUBLE_EQ(score.voices[1].length, 6);

    struct Bad {
        std::string lines;
        const char* says;
    };
    // An unknown phrase is reported where it is used, a duplicate at its second definition. A
    // phrase that names itself must end in an error, since expanding it would never finish.
    for (const Bad& bad : std::vector<Bad>{
             {"voice tune lead\n  @nothing\n", "bad.score:12: unknown phrase 'nothing'"},
             {"phrase a\n  C4:q @a\nvoice tune lead\n  @a\n", "plays itself"},
             {"phrase a\n  C4:3\nphrase a\n  D4:3\n", "bad.score:13: phrase 'a' is defined twice"},
             {"phrase a\n  C4:3 *2\nvoice tune lead\n  @a^1.5\n", "whole semitones"},
             // A phrase that breaks a bar is told at the bar line it breaks.
             {"phrase a\n  C4:q D4 |\nvoice tune lead\n  @a @a\n", "bar 1 of voice 'tune' holds 2 beats"},
         }) {
        SCOPED_TRACE(bad.lines);
        EXPECT_NE(parse_error(kHeader + bad.lines).find(bad.says), std::string::npos) << parse_error(kHeader + bad.lines);
    }
}
