#pragma once
// A piece of loop music as the score file writes it: the settings of the
// whole track, the instruments as oscillator and envelope recipes, and the
// voices as lists of timed notes. ScoreParser fills it in and Synth plays it;
// nothing in here knows about text or samples.
#include <cstdint>
#include <string>
#include <vector>

namespace qm {

inline constexpr int kMusicRate = 44100;

enum class Wave { Sine, Triangle, Square, Saw, Pluck, Bell, Noise };

// One overtone of a bell: its frequency as a multiple of the note's and its level.
struct BellPartial {
    double ratio = 1;
    double level = 1;
};

struct Instrument {
    std::string name;
    Wave wave = Wave::Sine;
    // Envelope, in seconds and (sustain) as a level from 0 to 1. For pluck and
    // bell, decay is the ring time instead: the seconds to fall by 60 dB.
    double attack = 0.01;
    double decay = 0.3;
    double sustain = 0.8;
    double release = 0.3;
    double detune_cents = 0;
    double vibrato_cents = 0;
    double vibrato_hz = 5;
    double vibrato_delay = 0.4;
    double lowpass_hz = 0;   // 0: no low-pass
    double highpass_hz = 0;  // 0: no high-pass
    double bright = 0.5;     // pluck: how much of the pick's noise rings in the string
    std::vector<BellPartial> partials;
    double drops = 0;         // noise: raindrops a second
    double drop_level = 0.5;  // noise: loudness of the drops against the hiss
};

struct NoteEvent {
    double beat = 0;   // start, in beats from the top of the loop
    double beats = 1;  // length
    int midi = 69;     // A4 = 69
    double velocity = 0.65;
    int chord_index = 0;  // place within its chord, for strumming
};

struct Voice {
    std::string name;
    std::size_t instrument = 0;
    double gain_db = 0;
    double pan = 0;        // -1 left … 1 right
    double reverb = 1;     // how much of the voice goes to the reverb, 0 … 1
    double strum = 0;      // seconds between the notes of a chord
    double humanize = 0;   // largest random delay of a note, seconds
    double length = 0;     // beats the voice lasts
    int line = 0;
    std::vector<NoteEvent> notes;
};

struct Score {
    std::string title;
    double tempo = 90;  // beats a minute
    int meter = 4;      // beats a bar
    int bars = 0;
    std::uint32_t seed = 1;
    double loudness_db = -20;  // aimed RMS level of the mix
    double peak_db = -3;       // the mix never peaks above this
    double reverb_mix = 0.25;
    double reverb_room = 0.7;
    double reverb_damp = 0.5;
    std::vector<Instrument> instruments;
    std::vector<Voice> voices;

    double beats() const { return static_cast<double>(bars) * meter; }
    double seconds_per_beat() const { return 60.0 / tempo; }
    double seconds() const { return beats() * seconds_per_beat(); }
};

}  // namespace qm
