#pragma once
// The game's sound output: opens the sound device through SDL_mixer, owns
// the buses "Master", "background" and "effects", loads sound files (WAV,
// OGG, MP3) into a cache shared by the players, and hands out mixer
// channels so that any number of players can sound at once. The app makes
// exactly one, after SDL starts and before the first screen, and destroys it
// before SDL quits.
//
// Headless, or when no sound device opens, the server is silent: every call
// still works and players still run their course. Files are then decoded
// through SDL's dummy device, so a player knows its sound's length and
// reports `finished` when that much time has passed; only when even the
// dummy device fails is the length unknown, and such a player finishes on
// the first frame after it starts (unless it loops).
#include <SDL_mixer.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBus.h"

namespace qm {

class AudioPlayer;

class AudioServer {
public:
    static constexpr const char* MASTER = "Master";

    // `headless` keeps the server silent without trying the sound device.
    explicit AudioServer(bool headless);
    ~AudioServer();
    AudioServer(const AudioServer&) = delete;
    AudioServer& operator=(const AudioServer&) = delete;

    // The server players use, or null before one is made.
    static AudioServer* current() { return current_; }

    // True when no sound reaches a speaker.
    bool is_silent() const { return !audible_; }
    // True when sound files can be read (a real or the dummy device is open).
    bool can_decode() const { return mixer_open_; }

    // --- buses ---
    int bus_count() const { return static_cast<int>(buses_.size()); }
    // -1 for a name that is not a bus.
    int get_bus_index(std::string_view name) const;
    const AudioBus* bus(int index) const;
    // False (and a developer message) for an unknown bus or a volume that is
    // not a number.
    bool set_bus_volume_db(std::string_view name, double db);
    // 0 for an unknown bus.
    double get_bus_volume_db(std::string_view name) const;
    bool set_bus_mute(std::string_view name, bool mute);
    // Music ducked under a voice: the "background" bus heard `db` lower
    // (0: as set), on top of the player's own volume for it.
    void set_music_duck_db(double db);
    double music_duck_db() const { return duck_db_; }
    bool is_bus_mute(std::string_view name) const;

    // The linear factor at which a player of `volume_db` on `bus` is heard:
    // its own volume, its bus and "Master" together. A bus that does not
    // exist counts as "Master".
    double effective_gain(double volume_db, std::string_view bus) const;
    // A linear factor as a mixer volume: 0 to MIX_MAX_VOLUME. Sounds are
    // never amplified beyond their recorded level.
    static int to_mix_volume(double gain);

    // --- sounds ---
    // The decoded sound of a file given relative to the resource folder,
    // shared with every player that uses the same file. Null when it cannot
    // be read (with a developer message) or when nothing can be decoded.
    std::shared_ptr<Mix_Chunk> load(const std::string& resource_path);
    // The playing time of a decoded sound.
    double length_seconds(const Mix_Chunk& chunk) const;
    // Bytes of one sample frame, for starting part-way into a sound.
    int frame_bytes() const { return frame_bytes_; }
    int frequency() const { return frequency_; }
    std::size_t cached_sound_count() const;

    // --- music: streamed from its file while it plays, never decoded whole
    // (a few minutes of MP3 would be megabytes and tens of milliseconds
    // before the first frame). One piece sounds at a time: the player that
    // starts last takes the stream, and one that loses it runs on silently.
    std::shared_ptr<Mix_Music> load_music(const std::string& resource_path);
    // The playing time of a piece, or a negative number when unknown.
    static double music_length_seconds(Mix_Music& music);
    bool owns_music(const AudioPlayer* player) const { return music_owner_ == player; }

private:
    friend class AudioPlayer;

    bool open_device(const char* forced_driver, std::string* why);
    void close_device();
    // A free mixer channel, growing the mixer when all are taken; -1 when
    // silent.
    int acquire_channel();
    void release_channel(int channel);
    // Re-applies the volumes of every sounding player after a bus change.
    void apply_volumes();
    AudioBus* find_bus(std::string_view name);
    const AudioBus* find_bus(std::string_view name) const;

    // Every player in existence, so bus changes reach them and shutdown
    // can take their sounds back.
    static std::vector<AudioPlayer*>& players();

    std::vector<AudioBus> buses_;
    std::unordered_map<std::string, std::weak_ptr<Mix_Chunk>> cache_;
    std::unordered_map<std::string, std::weak_ptr<Mix_Music>> music_cache_;
    // Starts the piece for `player` (taking the stream from any other) and
    // stops it again; false when it cannot sound.
    bool start_music(AudioPlayer* player, Mix_Music* music, bool loop, double from_seconds);
    void stop_music(const AudioPlayer* player);
    AudioPlayer* music_owner_ = nullptr;
    std::vector<bool> channel_taken_;
    bool audible_ = false;
    double duck_db_ = 0;
    bool mixer_open_ = false;
    bool mix_initialised_ = false;
    int frequency_ = 44100;
    int frame_bytes_ = 4;
    static AudioServer* current_;
};

}  // namespace qm
