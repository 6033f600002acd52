/*
 * Checks sound from the decibel arithmetic up to a player's finished signal, mostly without a
 * sound device. The fixture writes generated WAV files into a temporary resource directory and
 * starts a silent server. The tests then move time by hand through the tree's step, so a sound's
 * end depends on the seconds passed in and not on waiting. Players hang on the tree's root and
 * report to one shared counter. The last test instead runs a server that is not silent, and really
 * sleeps while its sound plays.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "ServiceTestSupport.h"
#include "platform/audio/AudioBus.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/audio/AudioServer.h"
#include "platform/files/Resources.h"
#include "platform/scene/SceneTree.h"

namespace qm {
namespace {

using testing::MessageLog;
using testing::TempDir;

constexpr double INF = std::numeric_limits<double>::infinity();

// A mono 16-bit WAV of silence lasting `seconds`.
std::string wav_bytes(double seconds, int rate = 22050) {
    // The cast drops a partial sample: 0.25 s at 22050 Hz is 5512.5, so 5512 samples and 11024
    // data bytes.
    const std::uint32_t samples = static_cast<std::uint32_t>(seconds * rate);
    const std::uint32_t data_size = samples * 2;
    std::string out;
    // WAV numbers are little-endian, so the low byte goes out first. Shifting gives that order
    // whatever the machine's own byte order is.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    auto u16 = [&](std::uint16_t v) {
        out += static_cast<char>(v & 0xff);
        out += static_cast<char>(v >> 8);
    };
    out += "RIFF";
    // The RIFF size leaves out its own eight leading bytes: 4 for WAVE, 24 for the fmt chunk and 8
    // for the data header make 36, plus the samples.
    u32(36 + data_size);
    out += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<std::uint32_t>(rate));
    // Bytes per second, at two bytes for each mono sample. The next two fields repeat this as the
    // frame size of 2 bytes and the depth of 16 bits.
    u32(static_cast<std::uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(data_size);
    out.append(data_size, '\0');
    return out;
}

TEST(AudioBus, DecibelsAndLinearFactorsConvertBothWays) {
    struct Case {
        double db, linear;
    };
    // The factor is 10^(dB/20), so 20 dB is 10 times and -6.0206 dB is one half.
    for (Case c : {Case{0, 1}, Case{-6.0206, 0.5}, Case{20, 10}, Case{-40, 0.01}}) {
        EXPECT_NEAR(AudioBus::db_to_linear(c.db), c.linear, 1e-4) << c.db << " dB";
        EXPECT_NEAR(AudioBus::linear_to_db(c.linear), c.db, 1e-3) << c.linear;
    }
    // The settings slider at 0 means silence, not an error.
    EXPECT_EQ(AudioBus::linear_to_db(0), -INF);
    EXPECT_EQ(AudioBus::linear_to_db(-1), -INF);
    EXPECT_EQ(AudioBus::db_to_linear(-INF), 0);
}

TEST(AudioBus, NotANumberIsRefusedAndTheVolumeStays) {
    AudioBus bus("effects");
    ASSERT_TRUE(bus.set_volume_db(-3));
    EXPECT_FALSE(bus.set_volume_db(std::nan("")));
    EXPECT_EQ(bus.volume_db(), -3);
    bus.set_muted(true);
    // Muting brings the gain to 0 although the bus still holds its -3 dB.
    EXPECT_EQ(bus.gain(), 0);
}

// The resource directory is process-wide, so it is saved in SetUp and put back in TearDown.
// TearDown also drops the server while tree_ still holds its players, so every test here relies on
// players coping with a server that goes first.
class SilentAudio : public ::testing::Test {
protected:
    void SetUp() override {
        old_dir_ = Resources::dir();
        Resources::set_dir(dir_.path());
        testing::write_file(dir_ / "sfx/half.wav", wav_bytes(0.5));
        testing::write_file(dir_ / "sfx/other.wav", wav_bytes(0.25));
        testing::write_file(dir_ / "sfx/broken.wav", "this is not a sound");
        server_ = std::make_unique<AudioServer>(true);
    }
    void TearDown() override {
        server_.reset();
        Resources::set_dir(old_dir_);
    }

    // The tree owns the player, and the returned pointer is only borrowed. The stream is set
    // inside this call, so a test that wants the load's messages must create its MessageLog
    // beforehand.
    AudioPlayer* add_player(const std::string& stream) {
        auto* p = tree_.root()->add<AudioPlayer>("Player");
        p->set_stream(stream);
        p->finished.connect([this] { ++finished_count_; });
        return p;
    }

    TempDir dir_;
    std::filesystem::path old_dir_;
    std::unique_ptr<AudioServer> server_;
    SceneTree tree_;
    int finished_count_ = 0;
};

TEST_F(SilentAudio, HeadlessServerIsSilentButStillReadsSounds) {
    EXPECT_TRUE(server_->is_silent());
    EXPECT_TRUE(server_->can_decode());
    EXPECT_EQ(AudioServer::current(), server_.get());
    auto* p = add_player("sfx/half.wav");
    EXPECT_NEAR(p->length_seconds(), 0.5, 0.01);
}

TEST_F(SilentAudio, BusesAreFoundByNameAndUnknownOnesRefused) {
    struct Case {
        const char* name;
        int index;
    };
    // Names are case-sensitive: "Master" is bus 0 while "master" is unknown and gives -1.
    for (Case c : {Case{"Master", 0}, Case{"background", 1}, Case{"effects", 2}, Case{"master", -1},
                   Case{"music", -1}, Case{"", -1}})
        EXPECT_EQ(server_->get_bus_index(c.name), c.index) << c.name;

    MessageLog log;
    EXPECT_FALSE(server_->set_bus_volume_db("music", -3));
    EXPECT_TRUE(log.mentions("music"));
    EXPECT_FALSE(server_->set_bus_volume_db("effects", std::nan("")));
    EXPECT_TRUE(server_->set_bus_volume_db("effects", -12));
    EXPECT_EQ(server_->get_bus_volume_db("effects"), -12);
}

TEST_F(SilentAudio, HeardVolumeCombinesPlayerBusAndMaster) {
    ASSERT_TRUE(server_->set_bus_volume_db("Master", -6.0206));
    ASSERT_TRUE(server_->set_bus_volume_db("background", -6.0206));
    struct Case {
        double player_db;
        const char* bus;
        double gain;
        int mix;
    };
    // The gain is the product of the player, bus and Master factors, with 0.5 set on both Master
    // and background. At 0 dB, background gives 1 x 0.5 x 0.5 = 0.25, and 0.25 of SDL_mixer's 128
    // is 32. At 12 dB, effects gives 3.981 x 0.5 = 1.9905, which the mix volume caps at 128.
    for (Case c : {
             Case{0, "background", 0.25, 32},
             Case{0, "effects", 0.5, 64},
             Case{0, "Master", 0.5, 64},       // Master counts once
             Case{0, "no such bus", 0.5, 64},  // plays as Master
             Case{-6.0206, "effects", 0.25, 32},
             Case{12, "effects", 1.9905, MIX_MAX_VOLUME},  // never amplified past the recording
             Case{-INF, "effects", 0, 0},
         }) {
        double gain = server_->effective_gain(c.player_db, c.bus);
        EXPECT_NEAR(gain, c.gain, 1e-3) << c.player_db << " dB on " << c.bus;
        EXPECT_EQ(AudioServer::to_mix_volume(gain), c.mix) << c.player_db << " dB on " << c.bus;
    }
    server_->set_bus_volume_db("background", -INF);
    EXPECT_EQ(server_->effective_gain(0, "background"), 0);
    server_->set_bus_volume_db("background", 0);
    server_->set_bus_mute("Master", true);
    EXPECT_TRUE(server_->is_bus_mute("Master"));
    EXPECT_EQ(server_->effective_gain(0, "effects"), 0);
}

TEST_F(SilentAudio, PlayerFinishesOnceWhenItsSoundHasRunOut) {
    auto* p = add_player("sfx/half.wav");
    p->play();
    EXPECT_TRUE(p->is_playing());
    tree_.step(0.3);
    EXPECT_TRUE(p->is_playing());
    EXPECT_EQ(finished_count_, 0);
    // The loop is asked to come back when the sound ends.
    EXPECT_NEAR(tree_.next_wake(), 0.2, 0.02);
    // 0.3 + 0.25 = 0.55 s passes the end at 0.5 s. The later step of a whole second must not raise
    // the signal again.
    tree_.step(0.25);
    EXPECT_FALSE(p->is_playing());
    EXPECT_EQ(finished_count_, 1);
    tree_.step(1.0);
    EXPECT_EQ(finished_count_, 1);
}

TEST_F(SilentAudio, PlayingFromAnOffsetShortensTheRun) {
    auto* p = add_player("sfx/half.wav");
    // Starting at 0.4 s leaves 0.1 s of sound: 0.05 s is still inside it, 0.11 s is past it.
    p->play(0.4);
    tree_.step(0.05);
    EXPECT_TRUE(p->is_playing());
    tree_.step(0.06);
    EXPECT_EQ(finished_count_, 1);
    p->play(5.0);  // past the end
    tree_.step(0.01);
    EXPECT_EQ(finished_count_, 2);
}

TEST_F(SilentAudio, SoundRunsOnTheWallClockNotOnScaledOrPausedTime) {
    auto* p = add_player("sfx/half.wav");
    tree_.set_time_scale(4);
    p->play();
    tree_.step(0.3);  // 1.2 s of game time, 0.3 s of sound
    EXPECT_TRUE(p->is_playing());
    // The pause must not hold the sound back: 0.3 + 0.25 s of real time exceeds its 0.5 s, so it
    // finishes while the tree is paused.
    tree_.set_paused(true);
    tree_.step(0.25);
    EXPECT_EQ(finished_count_, 1);
}

TEST_F(SilentAudio, LoopingPlayerNeverFinishes) {
    auto* p = add_player("sfx/half.wav");
    p->set_loop(true);
    p->play();
    // Three seconds, or six lengths of the sound.
    for (int i = 0; i < 30; ++i) tree_.step(0.1);
    EXPECT_TRUE(p->is_playing());
    EXPECT_EQ(finished_count_, 0);
}

TEST_F(SilentAudio, StoppingOrLeavingTheTreeEndsPlaybackWithoutFinished) {
    auto* p = add_player("sfx/half.wav");
    p->play();
    p->stop();
    EXPECT_FALSE(p->is_playing());
    p->play();
    // Keeping the returned node alive lets p still be asked after it has left the tree.
    auto detached = tree_.root()->remove_child(p);
    EXPECT_FALSE(p->is_playing());
    tree_.step(1.0);
    EXPECT_EQ(finished_count_, 0);
}

TEST_F(SilentAudio, MissingOrBrokenFileGivesAMessageAndASilentRun) {
    // The three paths are an absent file, one that is not a sound, and one that leads out of the
    // resource directory. Each still plays for a single step and then finishes, so whatever waits
    // on the signal goes on.
    for (const char* path : {"sfx/missing.ogg", "sfx/broken.wav", "../outside.wav"}) {
        MessageLog log;
        finished_count_ = 0;
        auto* p = add_player(path);
        EXPECT_FALSE(log.messages.empty()) << path;
        EXPECT_EQ(p->stream_path(), path);
        p->play();
        EXPECT_TRUE(p->is_playing()) << path;
        tree_.step(0.016);
        EXPECT_FALSE(p->is_playing()) << path;
        EXPECT_EQ(finished_count_, 1) << path;
        // Removes this pass's player before the next one is added.
        p->queue_free();
        tree_.flush();
    }
}

TEST_F(SilentAudio, PlayersOfOneFileShareItsDecodedSound) {
    auto* a = add_player("sfx/half.wav");
    auto* b = add_player("sfx/half.wav");
    auto* c = add_player("sfx/other.wav");
    // Three players use two files, so two sounds are cached. A sound stays until its last player
    // lets go: clearing a leaves half.wav in use by b.
    EXPECT_EQ(server_->cached_sound_count(), 2u);
    a->set_stream("");
    c->set_stream("");
    EXPECT_EQ(server_->cached_sound_count(), 1u);
    b->set_stream("");
    EXPECT_EQ(server_->cached_sound_count(), 0u);
}

TEST_F(SilentAudio, PlayersOutlivingTheServerStayUsable) {
    auto* p = add_player("sfx/half.wav");
    p->play();
    server_.reset();
    EXPECT_EQ(AudioServer::current(), nullptr);
    EXPECT_FALSE(p->is_playing());
    // Without a server the length is unknown: the run ends on the next frame.
    p->play();
    tree_.step(0.016);
    // The count of 1 comes from the second play alone, so losing the server stopped the first
    // without a finished signal.
    EXPECT_EQ(finished_count_, 1);
}

TEST_F(SilentAudio, StreamedMusicIsNeverDecodedWholeAndStillRunsItsCourse) {
    // Music decoded whole cost the first frame tens of milliseconds and
    // megabytes; a streamed player opens the file and keeps no samples.
    testing::write_file(dir_ / "music/piece.wav", wav_bytes(0.5));
    auto* p = tree_.root()->add<AudioPlayer>("Music");
    // Set before the stream, because set_stream is what loads the file.
    p->set_streamed(true);
    p->set_stream("music/piece.wav");
    p->finished.connect([this] { ++finished_count_; });
    EXPECT_EQ(server_->cached_sound_count(), 0u) << "nothing decoded whole";
    EXPECT_NEAR(p->length_seconds(), 0.5, 0.05);
    p->play();
    // 20 steps of 0.02 s reach 0.4 s, short of the end. The ten after them reach 0.6 s.
    for (int i = 0; i < 20; ++i) tree_.step(0.02);
    EXPECT_EQ(finished_count_, 0);
    for (int i = 0; i < 10; ++i) tree_.step(0.02);
    EXPECT_EQ(finished_count_, 1);

    // An effect beside it is still decoded whole, as short sounds should be.
    auto* effect = add_player("sfx/half.wav");
    EXPECT_NEAR(effect->length_seconds(), 0.5, 0.01);
    EXPECT_EQ(server_->cached_sound_count(), 1u);
}

TEST(AudioServer, SoundDevicePlaysAndReportsTheEnd) {
    // The driver variable must be in place before the server is built and opens its device.
    testing::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    AudioServer server(false);
    ASSERT_FALSE(server.is_silent());
    // SDL's dummy device takes sound at the pace of a real one, so this
    // runs the path of a machine with speakers.
    SceneTree tree;
    TempDir dir;
    auto old_dir = Resources::dir();
    Resources::set_dir(dir.path());
    testing::write_file(dir / "a.wav", wav_bytes(0.05));
    auto* p = tree.root()->add<AudioPlayer>("P");
    p->set_stream("a.wav");
    p->set_bus("effects");
    p->set_volume_db(-6);
    int finished = 0;
    p->finished.connect([&] { ++finished; });
    p->play();
    EXPECT_TRUE(p->is_playing());
    // The bound of 200 sleeps of 5 ms, at least a second for a 0.05 s sound, makes a lost signal
    // fail the test and not hang it.
    for (int i = 0; i < 200 && finished == 0; ++i) {
        SDL_Delay(5);
        tree.step(0.005);
    }
    EXPECT_EQ(finished, 1);

    // A loop started part-way runs out its tail, then goes on from the start.
    p->set_loop(true);
    p->play(0.04);
    // The tail lasts 0.01 s and this loop at least 0.2 s, so the sound has to start over to be
    // still playing. The count stays at 1 from the earlier run.
    for (int i = 0; i < 40; ++i) {
        SDL_Delay(5);
        tree.step(0.005);
    }
    EXPECT_TRUE(p->is_playing());
    EXPECT_EQ(finished, 1);
    p->stop();
    Resources::set_dir(old_dir);
}

}  // namespace
}  // namespace qm
