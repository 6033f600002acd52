/*
 * Renders a score voice by voice: notes are synthesised singly and summed into a mono buffer for
 * their voice, which is then panned into two dry buses and two reverb sends. One reverb serves all
 * the voices, and its output joins the dry sound as both are wrapped round the loop length. The
 * final gain has to come last, because it is measured on the wrapped mix, where tails overlap the
 * opening.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "NoteSynth.h"
#include "Reverb.h"
#include "Rng.h"

namespace qm {

namespace {

constexpr double kReverbTailSeconds = 8;

double from_db(double db) { return std::pow(10.0, db / 20); }

// Gives each note a random stream of its own, so extra draws for one note leave the others alone.
// Note numbers below 2^24 stay clear of the voice bits: voice 1, note 2 under score seed 0 gives
// 0x1000002.
std::uint64_t note_seed(std::uint32_t score_seed, std::size_t voice, std::size_t note) {
    return (static_cast<std::uint64_t>(score_seed) << 40) ^ (static_cast<std::uint64_t>(voice) << 24) ^ note;
}

// Grows the bus when needed, so a note can ring past the loop's end without being cut.
void add_into(std::vector<float>& bus, std::size_t start, const std::vector<float>& note, double gain) {
    if (bus.size() < start + note.size()) bus.resize(start + note.size(), 0.0f);
    for (std::size_t i = 0; i < note.size(); ++i) bus[start + i] += static_cast<float>(note[i] * gain);
}

}  // namespace

std::size_t Synth::loop_frames() const {
    return static_cast<std::size_t>(std::llround(score_.seconds() * kMusicRate));
}

std::vector<float> Synth::render(std::vector<double>* voice_rms_db) const {
    const std::size_t loop = loop_frames();
    std::vector<float> dry_l(loop, 0.0f), dry_r(loop, 0.0f), send_l(loop, 0.0f), send_r(loop, 0.0f);
    const double spb = score_.seconds_per_beat();
    std::vector<double> voice_power;

    for (std::size_t v = 0; v < score_.voices.size(); ++v) {
        const Voice& voice = score_.voices[v];
        const Instrument& inst = score_.instruments[voice.instrument];
        const double gain = from_db(voice.gain_db);
        // Equal-power panning keeps a voice as loud wherever it stands.
        const double angle = (voice.pan + 1) * std::numbers::pi / 4;
        // The factor √2 lets a centred voice through at exactly its gain: pan 0 gives cos 45° × √2
        // = 1 on both sides, pan -1 gives 1.414 left and 0 right.
        const double left = gain * std::cos(angle) * std::numbers::sqrt2;
        const double right = gain * std::sin(angle) * std::numbers::sqrt2;
        std::vector<float> own;
        for (std::size_t n = 0; n < voice.notes.size(); ++n) {
            const NoteEvent& note = voice.notes[n];
            Rng rng(note_seed(score_.seed, v, n));
            // Humanising only ever delays, so nothing starts before the loop does.
            const double offset = note.chord_index * voice.strum + voice.humanize * rng.uniform();
            // The strum delay comes off the hold, so strumming spreads a chord's starts but not
            // its releases, down to a floor of 0.02 s.
            const double held = std::max(0.02, note.beats * spb - note.chord_index * voice.strum);
            const double velocity = note.velocity * (voice.humanize > 0 ? 1 + 0.08 * rng.bipolar() : 1.0);
            const double hz = 440 * std::pow(2.0, (note.midi - 69) / 12.0);
            std::vector<float> samples = NoteSynth::render(inst, hz, held, velocity, rng.next());
            const auto start = static_cast<std::size_t>(std::llround((note.beat * spb + offset) * kMusicRate));
            add_into(own, start, samples, 1.0);
        }
        double power = 0;
        for (float sample : own) power += static_cast<double>(sample) * sample * (left * left + right * right) / 2;
        voice_power.push_back(power / static_cast<double>(loop));
        add_into(dry_l, 0, own, left);
        add_into(dry_r, 0, own, right);
        add_into(send_l, 0, own, left * voice.reverb);
        add_into(send_r, 0, own, right * voice.reverb);
    }

    const std::size_t total = std::max({dry_l.size(), dry_r.size(), send_l.size(), send_r.size()}) +
                              static_cast<std::size_t>(kReverbTailSeconds * kMusicRate);
    // The added silence gives the reverb room to ring out, and equal lengths let one index walk
    // the dry buses below.
    for (auto* bus : {&dry_l, &dry_r, &send_l, &send_r}) bus->resize(total, 0.0f);
    std::vector<float> wet_l, wet_r;
    Reverb(score_.reverb_room, score_.reverb_damp).process(send_l, send_r, wet_l, wet_r);

    // Fold everything past the end back onto the start, as the next time
    // round the loop would hear it.
    std::vector<float> out(loop * 2, 0.0f);
    for (std::size_t i = 0; i < total; ++i) {
        std::size_t at = (i % loop) * 2;
        out[at] += static_cast<float>(dry_l[i] + score_.reverb_mix * wet_l[i]);
        out[at + 1] += static_cast<float>(dry_r[i] + score_.reverb_mix * wet_r[i]);
    }

    double peak = 0, power = 0;
    for (float s : out) {
        peak = std::max(peak, static_cast<double>(std::abs(s)));
        power += static_cast<double>(s) * s;
    }
    if (peak <= 0) return out;
    const double rms = std::sqrt(power / static_cast<double>(out.size()));
    // The smaller ratio wins, so the peak limit overrides loudness: RMS 0.1 and peak 0.5 with
    // targets of -14 and -1 dB give 2.0 and 1.78, and 1.78 is used.
    const double scale = std::min(from_db(score_.loudness_db) / rms, from_db(score_.peak_db) / peak);
    for (float& s : out) s = static_cast<float>(s * scale);
    if (voice_rms_db) {
        voice_rms_db->clear();
        // These are powers, hence the squared scale and 10 rather than 20; -200 stands in for the
        // logarithm of zero.
        for (double p : voice_power) voice_rms_db->push_back(p > 0 ? 10 * std::log10(p * scale * scale) : -200);
    }
    return out;
}

}  // namespace qm
