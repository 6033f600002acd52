/*
 * Plays one sound along one of three paths: the shared music stream, a mixer channel, or a silent
 * clock when neither can sound. play() marks the player as playing before it tries to make sound,
 * so a failed start still runs on the clock. _process then watches whichever path is in use and
 * emits `finished` at the end, while halt() undoes all three paths and emits nothing. The current
 * AudioServer is looked up at each use, since it may not exist yet or may already be gone.
 */
#include "platform/audio/AudioPlayer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioServer.h"
#include "platform/files/OS.h"
#include "platform/files/Resources.h"
#include "platform/scene/SceneTree.h"
#include "platform/files/Portable.h"

namespace qm {

AudioPlayer::AudioPlayer(std::string name) : Node(std::move(name)) {
    set_pause_mode(PauseMode::Process);
    AudioServer::players().push_back(this);
}

AudioPlayer::~AudioPlayer() {
    halt();
    auto& all = AudioServer::players();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void AudioPlayer::set_stream(const std::string& resource_path) {
    // Must come before chunk_ is dropped, because tail_ points into that chunk's sample memory.
    halt();
    chunk_.reset();
    music_.reset();
    stream_path_ = resource_path;
    load_tried_ = false;
    length_ = -1;
    load_if_needed();
}

void AudioPlayer::load_if_needed() {
    // A failed load also sets load_tried_, so a missing file is reported once and not again at
    // each play().
    if (load_tried_ || stream_path_.empty()) return;
    AudioServer* server = AudioServer::current();
    if (server && streamed_) {
        music_ = server->load_music(stream_path_);
        if (music_) length_ = AudioServer::music_length_seconds(*music_);
    } else if (server) {
        chunk_ = server->load(stream_path_);
        if (chunk_) length_ = server->length_seconds(*chunk_);
    } else if (!Resources::exists(stream_path_)) {
        OS::message("Sound file \"" + stream_path_ + "\" is missing from the resource folder " +
                    path_to_utf8(Resources::dir()) + ". Add it or fix the path.");
    }
    // Without a server the file is looked at again once one exists.
    load_tried_ = server != nullptr;
}

void AudioPlayer::play(double from_seconds) {
    halt();
    if (stream_path_.empty()) {
        OS::message("AudioPlayer \"" + name() + "\" has no sound to play: call set_stream first.");
        return;
    }
    load_if_needed();
    from_seconds = std::max(0.0, from_seconds);
    playing_ = true;
    elapsed_ = from_seconds;
    {
        // A listener may stop or delete this player. The token is taken before the signal, and
        // `expired` is tested first so that playing_ is not read from a dead object.
        auto alive = lifetime_token();
        started().emit(this);
        if (alive.expired() || !playing_) return;
    }
    // Played from inside a frame, after this node's turn: the loop must
    // still come back for the end.
    if (!loop_) wake_after(length_ >= 0 ? length_ - from_seconds : 0);

    AudioServer* server = AudioServer::current();
    // When the stream cannot start, playing_ stays true and music_sounding_ false, which sends
    // _process to the silent clock.
    if (streamed_) {
        if (server && !server->is_silent() && music_ &&
            server->start_music(this, music_.get(), loop_, from_seconds)) {
            music_sounding_ = true;
            started_ms_ = SDL_GetTicks64();
            apply_volume();
        }
        return;
    }
    if (!server || server->is_silent() || !chunk_) return;
    if (from_seconds <= 0) {
        start_channel(chunk_.get(), loop_ ? -1 : 0);
        return;
    }
    const Uint32 frame = static_cast<Uint32>(server->frame_bytes());
    // Rounding down to a whole frame keeps the left and right samples in step. At 44100 Hz and 4
    // bytes a frame, 1.5 s is 66150 frames, or byte 264600.
    const double frames = std::floor(from_seconds * server->frequency());
    const double offset = frames * frame;
    // Past the end there is nothing to hear; the silent clock finishes it.
    if (offset >= static_cast<double>(chunk_->alen)) return;
    const Uint32 start = static_cast<Uint32>(offset);
    // Mix_QuickLoad_RAW copies no samples, so chunk_ must outlive tail_. The tail plays once even
    // for a loop; _process then starts the whole chunk.
    tail_ = Mix_QuickLoad_RAW(chunk_->abuf + start, chunk_->alen - start);
    if (tail_) start_channel(tail_, 0);
}

// Needs a current server. On failure channel_ is left at -1, which _process reads as running
// silently.
void AudioPlayer::start_channel(Mix_Chunk* chunk, int loops) {
    AudioServer* server = AudioServer::current();
    channel_ = server->acquire_channel();
    if (channel_ < 0) {
        OS::message("No mixer channel is free for \"" + stream_path_ + "\"; it plays silent.");
        return;
    }
    // Set before playing, since a reused mixer channel keeps the volume of its last user.
    apply_volume();
    started_ms_ = SDL_GetTicks64();
    if (Mix_PlayChannel(channel_, chunk, loops) < 0) {
        OS::message("Cannot play \"" + stream_path_ + "\": " + Mix_GetError() + "; it plays silent.");
        server->release_channel(channel_);
        channel_ = -1;
    }
}

void AudioPlayer::apply_volume() {
    AudioServer* server = AudioServer::current();
    // The mixer has a single music volume, so a player that lost the stream must not touch it.
    if (server && music_sounding_ && server->owns_music(this)) {
        Mix_VolumeMusic(AudioServer::to_mix_volume(server->effective_gain(volume_db_, bus_)));
        return;
    }
    if (channel_ < 0 || !server) return;
    Mix_Volume(channel_, AudioServer::to_mix_volume(server->effective_gain(volume_db_, bus_)));
}

// Can be called repeatedly and without a server: each resource is given back only if held, and its
// field is then reset.
void AudioPlayer::halt() {
    if (music_sounding_) {
        if (AudioServer* server = AudioServer::current()) server->stop_music(this);
        music_sounding_ = false;
    }
    if (channel_ >= 0) {
        if (AudioServer* server = AudioServer::current()) server->release_channel(channel_);
        channel_ = -1;
    }
    // Freed only after the channel stopped reading from it.
    if (tail_) {
        Mix_FreeChunk(tail_);
        tail_ = nullptr;
    }
    playing_ = false;
}

void AudioPlayer::stop() { halt(); }

// Called while the mixer is still open, so the sounds can be freed in time. stream_path_ stays and
// load_tried_ is cleared, so the next play() loads the file again from a later server.
void AudioPlayer::release_audio() {
    halt();
    chunk_.reset();
    music_.reset();
    load_tried_ = false;
    length_ = -1;
}

void AudioPlayer::set_volume_db(double db) {
    if (std::isnan(db)) return;
    volume_db_ = db;
    apply_volume();
}

void AudioPlayer::set_bus(const std::string& bus) {
    AudioServer* server = AudioServer::current();
    if (server && server->get_bus_index(bus) < 0)
        OS::message("AudioPlayer \"" + name() + "\" is set to the unknown bus \"" + bus + "\"; it plays on Master.");
    bus_ = bus;
    apply_volume();
}

void AudioPlayer::_ready() {
    if (autoplay_ && !stream_path_.empty()) play();
}

void AudioPlayer::_exit_tree() { halt(); }

// Converts wall-clock seconds to scaled time: 3 s at a time scale of 2 asks for 6. The floor of
// 0.01 covers an end that is already due, and at scale 0 no wake is requested.
void AudioPlayer::wake_after(double real_seconds) const {
    SceneTree* t = tree();
    if (t && t->time_scale() > 0) t->wake_in(std::max(real_seconds, 0.01) * t->time_scale());
}

double AudioPlayer::real_seconds(double delta) const {
    // Sound runs on the wall clock, not on the game's scaled time.
    SceneTree* t = tree();
    if (t && t->time_scale() > 0) return delta / t->time_scale();
    return delta;
}

void AudioPlayer::_process(double delta) {
    if (!playing_) return;
    if (music_sounding_) {
        AudioServer* server = AudioServer::current();
        bool own = server && server->owns_music(this);
        double heard = static_cast<double>(SDL_GetTicks64() - started_ms_) / 1000.0;
        if (own && Mix_PlayingMusic()) {
            // What remains is the length less the start position and the time heard: 10 s started
            // at 2 with 3 heard leaves 5. An unknown length is polled every 0.05 s.
            if (!loop_) wake_after(length_ >= 0 ? length_ - elapsed_ - heard : 0.05);
            return;
        }
        music_sounding_ = false;
        if (!own) {
            // Another piece took the stream: this one runs on silently, on
            // the clock, from where it was.
            elapsed_ += heard;
            // A 10 s loop that has reached 13 s stands at 3 s.
            if (loop_ && length_ > 0) elapsed_ = std::fmod(elapsed_, length_);
            if (loop_ || (length_ >= 0 && elapsed_ < length_)) {
                if (!loop_) wake_after(length_ - elapsed_);
                return;
            }
        }
        halt();
        finished.emit();
        return;
    }
    if (channel_ >= 0) {
        if (Mix_Playing(channel_)) {
            // An endless loop has no end to wait for.
            if (!loop_ || tail_) {
                double heard = static_cast<double>(SDL_GetTicks64() - started_ms_) / 1000.0;
                wake_after(length_ >= 0 ? length_ - elapsed_ - heard : 0.05);
            }
            return;
        }
        if (loop_ && tail_) {
            // A loop that started part-way goes on from the very start.
            AudioServer::current()->release_channel(channel_);
            channel_ = -1;
            Mix_FreeChunk(tail_);
            tail_ = nullptr;
            elapsed_ = 0;
            start_channel(chunk_.get(), -1);
            if (channel_ >= 0) return;
        }
    } else {
        // No channel means nothing to ask the mixer, so the position is counted here. A sound of
        // unknown length that does not loop falls through and finishes at once.
        elapsed_ += real_seconds(delta);
        if (loop_) {
            if (length_ > 0) elapsed_ = std::fmod(elapsed_, length_);
            return;
        }
        if (length_ >= 0 && elapsed_ < length_) {
            wake_after(length_ - elapsed_);
            return;
        }
    }
    halt();
    // Last: a receiver may free this player.
    finished.emit();
}

Signal<AudioPlayer*>& AudioPlayer::started() {
    // Created on first use and shared by all players.
    static Signal<AudioPlayer*> signal;
    return signal;
}

}  // namespace qm
