/*
 * Owns the mixer device and shares it among the players. The constructor tries the real device,
 * then SDL's dummy driver, and publishes itself through current_ even if both fail. Players load
 * sounds through weak caches, take channels or the one music stream, and get their volumes
 * recomputed here whenever a bus or the duck level changes. On destruction the players hand back
 * their sounds before the mixer closes.
 */
#include "platform/audio/AudioServer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioPlayer.h"
#include "platform/files/OS.h"
#include "platform/files/Portable.h"
#include "platform/files/Resources.h"

namespace qm {

AudioServer* AudioServer::current_ = nullptr;

namespace {
// The size of the first channel pool; acquire_channel doubles it when it runs out.
constexpr int FIRST_CHANNELS = 16;
}

std::vector<AudioPlayer*>& AudioServer::players() {
    // A function-local static, so players built before any server can still register. The pointers
    // are not owned: each player adds itself when constructed and removes itself when destroyed.
    static std::vector<AudioPlayer*> all;
    return all;
}

AudioServer::AudioServer(bool headless) {
    buses_.emplace_back(MASTER);
    buses_.emplace_back("background");
    buses_.emplace_back("effects");

    std::string why;
    if (!headless) {
        audible_ = open_device(nullptr, &why);
        if (!audible_)
            OS::message("No sound device could be opened (" + why + "); the game runs silent. "
                        "Check the system's sound settings, or set SDL_AUDIODRIVER.");
    }
    // audible_ stays false on this path even when the dummy device opens, so files can be decoded
    // but acquire_channel and start_music refuse.
    if (!audible_ && !open_device("dummy", &why))
        OS::message("Sound files cannot be read in silent mode (" + why + "); sounds finish at once.");
    current_ = this;
}

AudioServer::~AudioServer() {
    // Must run while the mixer is open and current_ is still set, because halt() in each player
    // reaches the server through current() to release its channel or stream.
    for (AudioPlayer* p : players()) p->release_audio();
    cache_.clear();
    music_cache_.clear();
    close_device();
    if (current_ == this) current_ = nullptr;
}

bool AudioServer::open_device(const char* forced_driver, std::string* why) {
    // The override is needed only while SDL picks its driver, so it is reset straight after the
    // init call, whether that succeeded or not.
    if (forced_driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, forced_driver, SDL_HINT_OVERRIDE);
    SDL_SetMainReady();
    int rc = SDL_InitSubSystem(SDL_INIT_AUDIO);
    if (forced_driver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (rc != 0) {
        *why = SDL_GetError();
        return false;
    }
    // If the real device fails after this step, the dummy attempt finds the decoders already
    // initialised. A missing decoder is only reported, since WAV files can be read without it.
    if (!mix_initialised_) {
        const int wanted = MIX_INIT_MP3 | MIX_INIT_OGG;
        if ((Mix_Init(wanted) & wanted) != wanted)
            OS::message(std::string("MP3 or OGG sound files cannot be read: ") + Mix_GetError() +
                        ". Install SDL_mixer with its MP3 and Vorbis decoders.");
        mix_initialised_ = true;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        *why = Mix_GetError();
        // Balances the init above, so that the next attempt starts afresh with its own driver.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    mixer_open_ = true;
    Uint16 format = 0;
    int channels = 0;
    // The device may have opened with another format than requested, so lengths and offsets use
    // what it reports. 16-bit stereo gives 16 / 8 * 2 = 4 bytes a frame.
    if (Mix_QuerySpec(&frequency_, &format, &channels) != 0 && frequency_ > 0 && channels > 0)
        frame_bytes_ = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
    Mix_AllocateChannels(FIRST_CHANNELS);
    // Index i here stands for mixer channel i, so both must keep the same size.
    channel_taken_.assign(FIRST_CHANNELS, false);
    return true;
}

// Undoes open_device in reverse. The decoders have a flag of their own because they may be
// initialised when no device could be opened.
void AudioServer::close_device() {
    if (mixer_open_) {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mixer_open_ = false;
    }
    if (mix_initialised_) {
        Mix_Quit();
        mix_initialised_ = false;
    }
    audible_ = false;
}

AudioBus* AudioServer::find_bus(std::string_view name) {
    for (auto& b : buses_)
        if (b.name() == name) return &b;
    return nullptr;
}

const AudioBus* AudioServer::find_bus(std::string_view name) const {
    for (const auto& b : buses_)
        if (b.name() == name) return &b;
    return nullptr;
}

int AudioServer::get_bus_index(std::string_view name) const {
    for (std::size_t i = 0; i < buses_.size(); ++i)
        if (buses_[i].name() == name) return static_cast<int>(i);
    return -1;
}

const AudioBus* AudioServer::bus(int index) const {
    return index >= 0 && index < bus_count() ? &buses_[static_cast<std::size_t>(index)] : nullptr;
}

bool AudioServer::set_bus_volume_db(std::string_view name, double db) {
    AudioBus* b = find_bus(name);
    if (!b) {
        OS::message("There is no audio bus \"" + std::string(name) + "\"; the buses are Master, background and effects.");
        return false;
    }
    if (!b->set_volume_db(db)) {
        OS::message("The volume of bus \"" + std::string(name) + "\" must be a number of decibels.");
        return false;
    }
    apply_volumes();
    return true;
}

double AudioServer::get_bus_volume_db(std::string_view name) const {
    const AudioBus* b = find_bus(name);
    return b ? b->volume_db() : 0.0;
}

bool AudioServer::set_bus_mute(std::string_view name, bool mute) {
    AudioBus* b = find_bus(name);
    if (!b) {
        OS::message("There is no audio bus \"" + std::string(name) + "\"; the buses are Master, background and effects.");
        return false;
    }
    b->set_muted(mute);
    apply_volumes();
    return true;
}

bool AudioServer::is_bus_mute(std::string_view name) const {
    const AudioBus* b = find_bus(name);
    return b && b->is_muted();
}

// Multiplying factors adds decibels: a player at -6 on a bus at -14 with Master at 0 is heard at
// -20 dB, a factor of 0.1. An unknown bus leaves just the player and Master.
double AudioServer::effective_gain(double volume_db, std::string_view bus) const {
    double gain = AudioBus::db_to_linear(volume_db);
    const AudioBus* master = find_bus(MASTER);
    if (master) gain *= master->gain();
    const AudioBus* own = find_bus(bus);
    // Without the second test, a player routed to Master would have the Master volume applied
    // twice.
    if (own && own != master) gain *= own->gain();
    if (duck_db_ != 0 && own && own->name() == "background") gain *= AudioBus::db_to_linear(duck_db_);
    return gain;
}

void AudioServer::set_music_duck_db(double db) {
    if (db == duck_db_) return;
    duck_db_ = db;
    apply_volumes();
}

int AudioServer::to_mix_volume(double gain) {
    // Written as a negation so that NaN also gives 0. With MIX_MAX_VOLUME at 128, a gain of 0.5
    // becomes 64 and a gain of 2 is clamped to 128.
    if (!(gain > 0)) return 0;
    double v = std::round(gain * MIX_MAX_VOLUME);
    return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(MIX_MAX_VOLUME)));
}

std::shared_ptr<Mix_Chunk> AudioServer::load(const std::string& resource_path) {
    std::filesystem::path file = Resources::path(resource_path);
    if (file.empty()) {
        OS::message("Sound \"" + resource_path + "\" is not a path inside the resource folder " +
                    path_to_utf8(Resources::dir()) + ". Name it relative to that folder.");
        return nullptr;
    }
    if (auto it = cache_.find(resource_path); it != cache_.end()) {
        // The cache holds weak pointers, so a sound lives as long as some player uses it. An
        // expired entry is erased and the file is read again.
        if (auto chunk = it->second.lock()) return chunk;
        cache_.erase(it);
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        OS::message("Sound file " + path_to_utf8(file) + " is missing (asked for as \"" + resource_path +
                    "\"). Add it to the resource folder or fix the path.");
        return nullptr;
    }
    // Tested after the file checks, so a bad path is reported even when nothing can be decoded.
    if (!mixer_open_) return nullptr;
    Mix_Chunk* raw = Mix_LoadWAV(path_to_utf8(file).c_str());
    if (!raw) {
        OS::message("Sound file " + path_to_utf8(file) + " cannot be read: " + Mix_GetError() +
                    ". Use WAV, OGG or MP3.");
        return nullptr;
    }
    // The deleter frees the chunk through SDL_mixer, so the last reference must be gone before the
    // mixer closes.
    std::shared_ptr<Mix_Chunk> chunk(raw, [](Mix_Chunk* c) { Mix_FreeChunk(c); });
    cache_[resource_path] = chunk;
    return chunk;
}

std::shared_ptr<Mix_Music> AudioServer::load_music(const std::string& resource_path) {
    std::filesystem::path file = Resources::path(resource_path);
    if (file.empty()) {
        OS::message("Music \"" + resource_path + "\" is not a path inside the resource folder " +
                    path_to_utf8(Resources::dir()) + ". Name it relative to that folder.");
        return nullptr;
    }
    if (auto it = music_cache_.find(resource_path); it != music_cache_.end()) {
        if (auto music = it->second.lock()) return music;
        music_cache_.erase(it);
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        OS::message("Music file " + path_to_utf8(file) + " is missing (asked for as \"" + resource_path +
                    "\"). Add it to the resource folder or fix the path.");
        return nullptr;
    }
    if (!mixer_open_) return nullptr;
    Mix_Music* raw = Mix_LoadMUS(path_to_utf8(file).c_str());
    if (!raw) {
        OS::message("Music file " + path_to_utf8(file) + " cannot be read: " + Mix_GetError() + ". Use OGG, MP3 or WAV.");
        return nullptr;
    }
    std::shared_ptr<Mix_Music> music(raw, [](Mix_Music* m) { Mix_FreeMusic(m); });
    music_cache_[resource_path] = music;
    return music;
}

double AudioServer::music_length_seconds(Mix_Music& music) {
    double seconds = Mix_MusicDuration(&music);
    // SDL_mixer reports an unknown duration as a negative number; zero is treated as unknown too.
    return seconds > 0 ? seconds : -1;
}

bool AudioServer::start_music(AudioPlayer* player, Mix_Music* music, bool loop, double from_seconds) {
    if (!audible_ || !music) return false;
    // Cleared first, so a failed start leaves no owner. The former owner finds out in its next
    // _process, through owns_music, and goes on silently.
    music_owner_ = nullptr;
    Mix_HaltMusic();
    // Mix_PlayMusic counts plays, so once is 1 here, while Mix_PlayChannel counts repeats and
    // takes 0 for once.
    if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
        OS::message(std::string("Cannot play music: ") + Mix_GetError() + "; it plays silent.");
        return false;
    }
    // The position applies to the music that is playing, so it can be set only after the start.
    if (from_seconds > 0) Mix_SetMusicPosition(from_seconds);
    music_owner_ = player;
    return true;
}

void AudioServer::stop_music(const AudioPlayer* player) {
    // A player that has lost the stream must not stop the piece that replaced its own.
    if (music_owner_ != player) return;
    music_owner_ = nullptr;
    if (mixer_open_) Mix_HaltMusic();
}

double AudioServer::length_seconds(const Mix_Chunk& chunk) const {
    if (frequency_ <= 0 || frame_bytes_ <= 0) return -1;
    // Bytes to frames to seconds: 352800 bytes at 4 a frame and 44100 Hz last 2 s.
    return static_cast<double>(chunk.alen) / frame_bytes_ / frequency_;
}

std::size_t AudioServer::cached_sound_count() const {
    // Expired entries stay in the map until their path is asked for again, so its size would count
    // too many.
    return static_cast<std::size_t>(
        std::count_if(cache_.begin(), cache_.end(), [](const auto& e) { return !e.second.expired(); }));
}

// Marks the channel as taken before returning it; the caller must give it back with
// release_channel.
int AudioServer::acquire_channel() {
    if (!audible_) return -1;
    for (std::size_t i = 0; i < channel_taken_.size(); ++i) {
        if (!channel_taken_[i]) {
            channel_taken_[i] = true;
            return static_cast<int>(i);
        }
    }
    // With all 16 taken, the mixer grows to 32 and channel 16, the first new one, is handed out.
    // If it did not grow, the caller gets -1.
    const std::size_t first_new = channel_taken_.size();
    const int grown = Mix_AllocateChannels(static_cast<int>(first_new * 2));
    if (grown <= static_cast<int>(first_new)) return -1;
    channel_taken_.resize(static_cast<std::size_t>(grown), false);
    channel_taken_[first_new] = true;
    return static_cast<int>(first_new);
}

void AudioServer::release_channel(int channel) {
    if (channel < 0 || static_cast<std::size_t>(channel) >= channel_taken_.size()) return;
    // Halted before it is marked free, so the next player does not inherit a channel that still
    // sounds.
    if (mixer_open_) Mix_HaltChannel(channel);
    channel_taken_[static_cast<std::size_t>(channel)] = false;
}

void AudioServer::apply_volumes() {
    // Players without a channel or the stream ignore this and work out their volume when they
    // start.
    for (AudioPlayer* p : players()) p->apply_volume();
}

}  // namespace qm
