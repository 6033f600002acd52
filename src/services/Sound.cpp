/*
 * Builds a fixed set of audio player child nodes in the constructor, then plays and stops them on
 * request. Numbered channels are found again by the name they were added under, such as "bgm2",
 * while the click and the sting are reached through stored pointers. The change and stop calls
 * share one lookup, which logs a bad channel number and gives null, so such a call does nothing
 * more.
 */
#include "services/Sound.h"

#include "diagnostics/Debug.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/files/Resources.h"

namespace qm {

namespace {
// The Sound constructed last, or null once that one is destroyed.
Sound* instance = nullptr;
}  // namespace

Sound::Sound() : Node("Sound") {
    instance = this;
    CLICK = add<AudioPlayer>("Click");
    CLICK->set_bus("effects");
    CLICK->set_stream(CLICK_SOUND);
    for (int n = 1; n <= MUSIC_CHANNELS; ++n) {
        auto* player = add<AudioPlayer>("bgm" + std::to_string(n));
        player->set_bus("background");
        player->set_loop(true);
        // Music streams from its file; only effects are decoded whole.
        player->set_streamed(true);
    }
    for (int n = 1; n <= EFFECT_CHANNELS; ++n) add<AudioPlayer>("effects" + std::to_string(n))->set_bus("effects");
    STING = add<AudioPlayer>("Sting");
    STING->set_bus("effects");
}

Sound::~Sound() {
    // Destroying an older Sound after a newer one was made must not unregister the newer one.
    if (instance == this) instance = nullptr;
}

Sound* Sound::get() { return instance; }

// Qualified with Node:: because the static Sound::get() hides the base's lookup by name.
AudioPlayer* Sound::bgm(int channel) const { return Node::get<AudioPlayer>("bgm" + std::to_string(channel)); }

AudioPlayer* Sound::effects(int channel) const { return Node::get<AudioPlayer>("effects" + std::to_string(channel)); }

AudioPlayer* Sound::channel_or_message(const char* kind, int channel) const {
    std::string name = kind + std::to_string(channel);
    if (auto* player = Node::get<AudioPlayer>(name)) return player;
    int count = std::string(kind) == "bgm" ? MUSIC_CHANNELS : EFFECT_CHANNELS;
    dwarn("Sound has no channel " + name + "; use a channel number from 1 to " + std::to_string(count) + ".");
    return nullptr;
}

void Sound::play_click() { CLICK->play(0); }

void Sound::change_bgm(const std::string& resource_path, int channel) {
    if (AudioPlayer* player = channel_or_message("bgm", channel)) {
        player->set_stream(resource_path);
        player->play();
    }
}

void Sound::change_effects(const std::string& resource_path, int channel) {
    if (AudioPlayer* player = channel_or_message("effects", channel)) {
        player->set_stream(resource_path);
        player->play();
    }
}

void Sound::stop_bgm(int channel) {
    if (AudioPlayer* player = channel_or_message("bgm", channel)) player->stop();
}

void Sound::play_sting(const std::string& id) {
    const std::string path = sting_path(id);
    // Tested before STING is touched, so an id without a file leaves a sting still sounding to
    // play on.
    if (!Resources::exists(path)) {
        dprint("No sting " + path + "; none played.");
        return;
    }
    STING->set_stream(path);
    STING->play();
}

void Sound::stop_effects(int channel) {
    if (AudioPlayer* player = channel_or_message("effects", channel)) player->stop();
}

}  // namespace qm
