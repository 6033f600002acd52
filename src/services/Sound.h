#pragma once
// The game-wide sound service: the interface click and numbered music
// ("bgm1", …) and effect ("effects1", …) channels. Music channels play on
// the "background" bus and loop; effect channels and the click play once on
// the "effects" bus. Silent, never failing, without an audio device.
// Reachable as /root/Sound or Sound::get().
#include <string>

#include "platform/scene/Node.h"

namespace qm {

class AudioPlayer;

class Sound : public Node {
public:
    static constexpr int MUSIC_CHANNELS = 3;
    static constexpr int EFFECT_CHANNELS = 3;
    static constexpr const char* CLICK_SOUND = "assets/audio/click.wav";

    Sound();
    ~Sound() override;
    static Sound* get();

    void play_click();
    // A channel number outside 1 to the channel count is ignored with a
    // developer message.
    void change_bgm(const std::string& resource_path, int channel);
    void change_effects(const std::string& resource_path, int channel);
    void stop_bgm(int channel);
    void stop_effects(int channel);

    // The office's short stings, on the effects bus: "loan_confirmed",
    // "loan_refused" and "client_leaving" play assets/audio/sting_<id>.wav.
    // A new sting cuts the one still sounding; an id without a file is
    // silent.
    static constexpr const char* STING_LOAN_CONFIRMED = "loan_confirmed";
    static constexpr const char* STING_LOAN_REFUSED = "loan_refused";
    static constexpr const char* STING_CLIENT_LEAVING = "client_leaving";
    static std::string sting_path(const std::string& id) { return "assets/audio/sting_" + id + ".wav"; }
    void play_sting(const std::string& id);
    AudioPlayer* STING = nullptr;

    AudioPlayer* CLICK = nullptr;
    // The player of music or effects channel n, or null when there is none.
    AudioPlayer* bgm(int channel) const;
    AudioPlayer* effects(int channel) const;

private:
    AudioPlayer* channel_or_message(const char* kind, int channel) const;
};

}  // namespace qm
