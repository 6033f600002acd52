#pragma once
// A node that plays one sound file from the resource folder (for instance
// "assets/audio/BGM/x.mp3") on a bus, at its own volume in decibels, once
// or looping, and says `finished` when a sound that does not loop has run
// out. Leaving the tree stops it. Sound is not paused with the tree: the
// player keeps running while the game is paused.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/scene/Node.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace qm {

class AudioServer;

class AudioPlayer : public Node {
public:
    explicit AudioPlayer(std::string name = "AudioPlayer");
    ~AudioPlayer() override;

    // Loads the file (relative to the resource folder) and stops whatever
    // played. A missing or unreadable file gives a developer message and a
    // player that stays silent but still runs its course. "" clears it.
    void set_stream(const std::string& resource_path);
    const std::string& stream_path() const { return stream_path_; }
    bool has_stream() const { return !stream_path_.empty(); }

    // Starts from `from_seconds` (a running sound starts over).
    void play(double from_seconds = 0);
    // Stops without `finished`.
    void stop();
    bool is_playing() const { return playing_; }
    // Seconds of the sound, or a negative number when it cannot be known.
    double length_seconds() const { return length_; }

    void set_volume_db(double db);
    double volume_db() const { return volume_db_; }
    // "Master" by default; a bus that does not exist plays as "Master".
    void set_bus(const std::string& bus);
    const std::string& bus() const { return bus_; }
    void set_loop(bool loop) { loop_ = loop; }
    bool loop() const { return loop_; }
    // Music is streamed from its file as it plays instead of being decoded
    // whole; set before set_stream. Short effects stay decoded whole.
    void set_streamed(bool streamed) { streamed_ = streamed; }
    bool streamed() const { return streamed_; }
    // Starts playing when the node becomes ready.
    void set_autoplay(bool autoplay) { autoplay_ = autoplay; }
    bool autoplay() const { return autoplay_; }

    Signal<> finished;
    // Raised by every player that starts a sound, so one listener can
    // caption what is heard.
    static Signal<AudioPlayer*>& started();

protected:
    void _ready() override;
    void _exit_tree() override;
    void _process(double delta) override;

private:
    friend class AudioServer;
    void load_if_needed();
    void start_channel(Mix_Chunk* chunk, int loops);
    void apply_volume();
    void halt();
    // The server is going away: stop and hand back the sound.
    void release_audio();
    double real_seconds(double delta) const;
    // Asks the frame loop to come back when the sound should have ended.
    void wake_after(double real_seconds) const;

    std::string stream_path_;
    std::shared_ptr<Mix_Chunk> chunk_;
    std::shared_ptr<Mix_Music> music_;
    bool streamed_ = false;
    bool music_sounding_ = false;  // this player started the stream
    // Part of chunk_ starting past its beginning, for play(from > 0).
    Mix_Chunk* tail_ = nullptr;
    bool load_tried_ = false;
    double length_ = -1;
    double volume_db_ = 0;
    std::string bus_ = "Master";
    bool loop_ = false;
    bool autoplay_ = false;
    bool playing_ = false;
    int channel_ = -1;
    double elapsed_ = 0;            // position while silent; start position while sounding
    std::uint64_t started_ms_ = 0;  // SDL ticks when the channel started
};

}  // namespace qm
