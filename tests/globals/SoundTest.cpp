/*
 * Checks the sound service that start() puts into a fresh scene tree: the bus each player sits on,
 * and what plays after a call. Tests that play or measure a sound make their AudioServer before
 * start(). They also reset the tree themselves at the end, because that local server is destroyed
 * when the test body returns, before TearDown() would drop the tree and its players.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "ServicesFixture.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/audio/AudioServer.h"
#include "platform/files/Resources.h"

namespace qm {
namespace {

using SoundService = testing::ServicesTest;

TEST_F(SoundService, HasTheClickAndNumberedChannelsOnTheirBuses) {
    start();
    Sound& sound = *Sound::get();
    ASSERT_EQ(sound.get_node("Click"), sound.CLICK);
    EXPECT_EQ(sound.CLICK->bus(), "effects");
    EXPECT_EQ(sound.CLICK->stream_path(), Sound::CLICK_SOUND);
    for (int n = 1; n <= Sound::MUSIC_CHANNELS; ++n) {
        // Sound has a get() of its own that hides the node lookup of that name, so the base class
        // is spelled out. ASSERT stops here on null, before bgm(n) is dereferenced.
        ASSERT_NE(sound.Node::get<AudioPlayer>("bgm" + std::to_string(n)), nullptr) << n;
        EXPECT_EQ(sound.bgm(n)->bus(), "background");
    }
    for (int n = 1; n <= Sound::EFFECT_CHANNELS; ++n) {
        ASSERT_NE(sound.Node::get<AudioPlayer>("effects" + std::to_string(n)), nullptr) << n;
        EXPECT_EQ(sound.effects(n)->bus(), "effects");
    }
}

TEST_F(SoundService, ChannelsPlayAndStopWithoutAnAudioDevice) {
    AudioServer silent(true);
    start();
    Sound& sound = *Sound::get();
    sound.play_click();
    EXPECT_TRUE(sound.CLICK->is_playing());

    sound.change_bgm(Sound::CLICK_SOUND, 2);
    EXPECT_TRUE(sound.bgm(2)->is_playing());
    EXPECT_EQ(sound.bgm(2)->stream_path(), Sound::CLICK_SOUND);
    EXPECT_FALSE(sound.bgm(1)->is_playing());
    sound.stop_bgm(2);
    EXPECT_FALSE(sound.bgm(2)->is_playing());

    sound.change_effects(Sound::CLICK_SOUND, 3);
    EXPECT_TRUE(sound.effects(3)->is_playing());
    sound.stop_effects(3);
    EXPECT_FALSE(sound.effects(3)->is_playing());

    // Channels that do not exist are ignored.
    sound.change_bgm(Sound::CLICK_SOUND, 0);
    // Nothing is expected after these four calls: they pass by returning, so numbers below, above
    // and under zero must all be tolerated.
    sound.change_effects(Sound::CLICK_SOUND, 9);
    sound.stop_bgm(4);
    sound.stop_effects(-1);
    tree_.reset();
}

TEST_F(SoundService, TheBuiltClickIsAShortSound) {
    AudioServer silent(true);
    ASSERT_TRUE(Resources::exists(Sound::CLICK_SOUND)) << "build the target qm_click_sound";
    start();
    double length = Sound::get()->CLICK->length_seconds();
    // Only the length needs a decoder. The file's existence was asserted earlier, so an unbuilt
    // click still fails where decoding is impossible.
    if (!silent.can_decode()) GTEST_SKIP() << "no sound files can be decoded here";
    EXPECT_GT(length, 0.03);
    EXPECT_LT(length, 0.25);
    tree_.reset();
}

TEST_F(SoundService, TheOfficeStingsAreBuiltShortAndPlayOnTheEffectsBus) {
    AudioServer silent(true);
    start();
    Sound& sound = *Sound::get();
    EXPECT_EQ(sound.STING->bus(), "effects");
    for (const char* id : {Sound::STING_LOAN_CONFIRMED, Sound::STING_LOAN_REFUSED, Sound::STING_CLIENT_LEAVING}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(Resources::exists(Sound::sting_path(id))) << "build the target qm_jingles";
        sound.play_sting(id);
        EXPECT_TRUE(sound.STING->is_playing());
        EXPECT_EQ(sound.STING->stream_path(), Sound::sting_path(id));
        if (silent.can_decode()) {
            EXPECT_GT(sound.STING->length_seconds(), 0.5);
            EXPECT_LT(sound.STING->length_seconds(), 3.0);
        }
    }
    // An id without a file leaves the last sting as it was.
    sound.play_sting("no_such_sting");
    // STING_CLIENT_LEAVING is the last id in the loop's list, so its path is the one that must
    // remain.
    EXPECT_EQ(sound.STING->stream_path(), Sound::sting_path(Sound::STING_CLIENT_LEAVING));
    tree_.reset();
}

}  // namespace
}  // namespace qm
