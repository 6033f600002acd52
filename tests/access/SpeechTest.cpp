/*
 * Exercises the speech backends from the recorder to real voices. The recorder is checked for
 * order and for empty text, espeak-ng for the samples it renders and for interrupting a line, and
 * speech-dispatcher for reporting the end of a message. Real voices work on their own time, so
 * those tests poll with eventually() instead of expecting instant results, and they skip where the
 * voice cannot be opened. On Linux, OwnDispatcher starts a private daemon and takes it down again.
 */
#include <gtest/gtest.h>

#ifdef __linux__
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/audio/Speech.h"
#include "support/TempDir.h"

namespace qm {
namespace {

using namespace std::chrono_literals;

// Waits up to `limit` for `done`, checking often.
template <class F>
bool eventually(F done, std::chrono::milliseconds limit) {
    // The steady clock is used because a change of the system time must not stretch or cut the
    // wait.
    auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        if (done()) return true;
        std::this_thread::sleep_for(10ms);
    }
    // One last check catches a condition that came true during the final sleep, and lets a limit
    // of zero still test once.
    return done();
}

TEST(Speech, TheRecordingVoiceKeepsEveryTextInOrderAndSpeaksForAMoment) {
    Speech::set_backend(std::make_unique<Speech::Recorder>());
    Speech::say("Main menu");
    Speech::say("");  // nothing to say is not an utterance
    Speech::say("New Game");
    Speech::Recorder* r = Speech::recorder();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->spoken, (std::vector<std::string>{"Main menu", "New Game"}));
    EXPECT_TRUE(Speech::speaking());
    Speech::stop();
    EXPECT_FALSE(Speech::speaking());
    Speech::set_backend(nullptr);
    Speech::say("into nothing");  // no backend: nothing happens, nothing breaks
    EXPECT_FALSE(Speech::speaking());
    // Leaves a recorder installed, so a later test in the same process does not start with no
    // backend.
    Speech::set_backend(std::make_unique<Speech::Recorder>());
}

// A line rendered by the espeak-ng library: real samples, clearly above
// silence, and about as long as a person would take to say the line.
TEST(Speech, EspeakRendersALineToAudibleSamplesAsLongAsTheLine) {
    const std::string line = "The rain came early tonight, and the first client is already at the door.";
    std::vector<short> samples;
    int rate = 0;
    std::string why;
    if (!Speech::render_espeak(line, &samples, &rate, &why)) GTEST_SKIP() << "espeak-ng cannot speak here: " << why;
    // An ASSERT, because the rate is the divisor on the next line.
    ASSERT_GT(rate, 8000);
    double seconds = static_cast<double>(samples.size()) / rate;
    // 14 words at 120 to 260 words a minute.
    EXPECT_GT(seconds, 14.0 / 260 * 60) << seconds;
    // For 14 words the bounds come to about 3.2 seconds at the fast end and 8 at the slow end, the
    // latter with a second added for pauses.
    EXPECT_LT(seconds, 14.0 / 120 * 60 + 1) << seconds;
    double sum = 0;
    int loud = 0;
    for (short s : samples) {
        // The sum is kept in double: a full-scale sample squared is about 1.07 billion, so two of
        // them would overflow an int.
        sum += static_cast<double>(s) * s;
        if (std::abs(s) > 2000) ++loud;
    }
    double rms = std::sqrt(sum / static_cast<double>(samples.size()));
    EXPECT_GT(rms, 300) << "the rendered line is all but silent";
    EXPECT_GT(loud, rate / 10) << "fewer than a tenth of a second of the line is voiced";

    // A longer line takes longer.
    std::vector<short> longer;
    ASSERT_TRUE(Speech::render_espeak(line + " " + line, &longer, &rate, &why)) << why;
    // The doubled text need only be half as long again, not twice as long, because silence at the
    // ends does not double with the words.
    EXPECT_GT(longer.size(), samples.size() * 3 / 2);
}

TEST(Speech, TheEspeakVoiceStartsQuicklyAndANewLineCutsTheOldOneOff) {
    std::string why;
    auto voice = Speech::open(Speech::Kind::Espeak, &why);
    if (!voice) GTEST_SKIP() << "espeak-ng cannot speak here: " << why;
    voice->say("A very long line that the player will never hear to its end, because another one comes.");
    EXPECT_TRUE(voice->speaking());
    // A negative latency means the line has not begun to sound. Waiting here makes sure the second
    // line interrupts one that is under way.
    ASSERT_TRUE(eventually([&] { return voice->last_start_latency() >= 0; }, 5000ms));
    voice->say("Main menu");
    // The latency is the new line's, and it comes too.
    EXPECT_TRUE(eventually([&] { return voice->last_start_latency() >= 0; }, 5000ms));
    voice->stop();
    // The voice may take a moment to fall silent after stop(), so this is polled.
    EXPECT_TRUE(eventually([&] { return !voice->speaking(); }, 5000ms)) << "stop left the voice speaking";
}

#ifdef __linux__
// A speech dispatcher of our own: its own socket, configuration and the
// espeak-ng module, sound going nowhere, so the test needs no sound card
// and never touches a dispatcher the machine runs for its user.
class OwnDispatcher {
public:
    // A constructor cannot skip a test, so a failure is kept in why_ for the caller to check; an
    // empty why() means the daemon is up and its address is set.
    OwnDispatcher() {
        const char* binary = "/usr/bin/speech-dispatcher";
        const char* module = "/usr/lib/speech-dispatcher-modules/sd_espeak-ng";
        if (!std::filesystem::exists(binary) || !std::filesystem::exists(module)) {
            why_ = "speech-dispatcher or its espeak-ng module is not installed";
            return;
        }
        auto dir = dir_.path();
        std::filesystem::create_directories(dir / "conf" / "modules");
        std::filesystem::create_directories(dir / "log");
        std::ofstream(dir / "conf" / "speechd.conf") << "AddModule \"espeak-ng\" \"sd_espeak-ng\" \"espeak-ng.conf\"\n"
                                                         "DefaultModule espeak-ng\n"
                                                         "AudioOutputMethod \"libao\"\n"
                                                         "LogLevel 1\n";
        std::ofstream(dir / "conf" / "modules" / "espeak-ng.conf") << "\n";
        // libao reads .libao from the home folder, which the child's HOME points at below; the
        // null driver discards the sound.
        std::ofstream(dir / ".libao") << "default_driver=null\n";
        socket_ = (dir / "sock").string();
        pid_ = fork();
        if (pid_ == 0) {
            // HOME is changed in the child alone, so the test process keeps its own.
            setenv("HOME", dir.c_str(), 1);
            std::string conf = (dir / "conf").string(), log = (dir / "log").string();
            // -s keeps the dispatcher in the foreground. Had it detached, pid_ would name a
            // process already gone and the destructor could not stop the daemon.
            execl(binary, binary, "-s", "-t", "30", "-c", "unix_socket", "-S", socket_.c_str(), "-C", conf.c_str(),
                  "-L", log.c_str(), static_cast<char*>(nullptr));
            // Reached when execl fails. _exit skips the exit handlers and buffered output copied
            // from the test process, which must not run twice.
            _exit(127);
        }
        // If the program could not be started, no socket appears and the wait runs out after five
        // seconds.
        if (pid_ < 0 || !eventually([&] { return std::filesystem::exists(socket_); }, 5000ms)) {
            why_ = "the dispatcher did not open its socket";
            return;
        }
        // The client library looks here for its server, so this must be set before a dispatcher
        // voice is opened.
        setenv("SPEECHD_ADDRESS", ("unix_socket:" + socket_).c_str(), 1);
    }
    ~OwnDispatcher() {
        unsetenv("SPEECHD_ADDRESS");
        // pid_ stays -1 when nothing was started, and kill(-1) would signal every process the user
        // may signal.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            // Waiting reaps the child and makes sure it has ended before dir_, destroyed after
            // this body, goes away.
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& why() const { return why_; }

private:
    testing::TempDir dir_;
    pid_t pid_ = -1;
    std::string socket_;
    std::string why_;
};

TEST(Speech, TheDispatcherSpeaksALineThroughItsEspeakModuleToTheEnd) {
    // Declared before the voice, so the voice is destroyed while its daemon is still running.
    OwnDispatcher daemon;
    if (!daemon.why().empty()) GTEST_SKIP() << daemon.why();
    std::string why;
    auto voice = Speech::open(Speech::Kind::Dispatcher, &why);
    if (!voice) GTEST_SKIP() << "the dispatcher started by the test did not answer: " << why;
    EXPECT_EQ(voice->name(), "speech-dispatcher");
    // The count is taken before speaking, so the check below looks for exactly one more finished
    // message.
    int finished = voice->finished_count();
    voice->say("The office is open.");
    EXPECT_TRUE(voice->speaking());
    // The end of the message comes back from the daemon: the module spoke it.
    EXPECT_TRUE(eventually([&] { return voice->finished_count() == finished + 1; }, 10000ms))
        << "no end of speech came back";
    EXPECT_FALSE(voice->speaking());
    voice->say("A second line, cut off at once.");
    voice->stop();
    EXPECT_FALSE(voice->speaking());
}
#endif

}  // namespace
}  // namespace qm
