// The Linux side of Speech: speech-dispatcher first, since it speaks with
// the voice and rate the player's screen reader is set to; the espeak-ng
// library when no dispatcher answers. espeak-ng renders on a thread of its
// own and its samples go straight to a sound device of their own, so the
// first words sound while the rest of the line is still being made, and a
// new line cuts the old one off at once.
#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/audio/Speech.h"

#if QM_HAVE_SPEECHD
#include <libspeechd.h>
#endif
#if QM_HAVE_ESPEAK
#include <espeak-ng/speak_lib.h>
#endif

namespace qm {

namespace {

// A thread of a voice's own that works on the newest request only: one
// posted while another runs waits for it, and a newer one replaces it. The
// game's frame never waits on a voice, and neither does quitting: a voice
// stuck in a request is left behind after STOP_WAIT (stuck() then holds),
// its state kept alive by the thread itself.
class NewestRequest {
public:
    using Work = std::function<void(const std::string& text, bool speak)>;
    static constexpr auto STOP_WAIT = std::chrono::milliseconds(500);

    explicit NewestRequest(Work work) : state_(std::make_shared<State>()) {
        state_->work = std::move(work);
        std::thread([state = state_] { run(*state); }).detach();
    }
    ~NewestRequest() {
        std::unique_lock<std::mutex> l(state_->m);
        state_->quit = true;
        state_->wake.notify_all();
        stuck_ = !state_->done_cv.wait_for(l, STOP_WAIT, [this] { return state_->done; });
    }
    void post(std::string text, bool speak) {
        {
            std::lock_guard<std::mutex> l(state_->m);
            state_->text = std::move(text);
            state_->speak = speak;
            state_->pending = true;
            state_->busy = true;
        }
        state_->wake.notify_all();
    }
    // A request waits or runs.
    bool busy() const { return state_->busy; }
    // Set by the destructor when the thread did not finish in time.
    bool stuck() const { return stuck_; }

private:
    struct State {
        Work work;
        std::mutex m;
        std::condition_variable wake, done_cv;
        std::string text;
        bool speak = false, pending = false, quit = false, done = false;
        std::atomic<bool> busy{false};
    };
    static void run(State& s) {
        std::unique_lock<std::mutex> l(s.m);
        for (;;) {
            s.wake.wait(l, [&] { return s.quit || s.pending; });
            if (s.quit) break;
            std::string text = std::move(s.text);
            bool speak = s.speak;
            s.pending = false;
            l.unlock();
            s.work(text, speak);
            l.lock();
            if (!s.pending) s.busy = false;
        }
        s.done = true;
        s.done_cv.notify_all();
    }

    std::shared_ptr<State> state_;
    bool stuck_ = false;
};

#if QM_HAVE_SPEECHD

// The dispatcher calls back on its own thread and without a pointer of
// ours, so the one connection's state is kept here.
std::atomic<int> g_dispatcher_sounding{0};
std::atomic<int> g_dispatcher_finished{0};

void on_dispatcher_begin(size_t, size_t, SPDNotificationType) { g_dispatcher_sounding = 1; }
void on_dispatcher_end(size_t, size_t, SPDNotificationType type) {
    g_dispatcher_sounding = 0;
    if (type == SPD_EVENT_END) ++g_dispatcher_finished;
}

class DispatcherBackend : public Speech::Backend {
public:
    explicit DispatcherBackend(SPDConnection* connection)
        : connection_(connection), worker_([this](const std::string& text, bool speak) {
              spd_cancel(connection_);
              if (speak && spd_say(connection_, SPD_TEXT, text.c_str()) < 0) g_dispatcher_sounding = 0;
          }) {
        connection_->callback_begin = on_dispatcher_begin;
        connection_->callback_end = on_dispatcher_end;
        connection_->callback_cancel = on_dispatcher_end;
        spd_set_notification_on(connection_, SPD_BEGIN);
        spd_set_notification_on(connection_, SPD_END);
        spd_set_notification_on(connection_, SPD_CANCEL);
    }
    ~DispatcherBackend() override {
        // The worker ends before the line it talks on. A daemon that stopped
        // answering keeps its line: closing it would wait on the daemon too.
        bool stuck = worker_->busy();
        worker_.reset();
        if (!stuck) {
            spd_cancel(connection_);
            spd_close(connection_);
        }
        g_dispatcher_sounding = 0;
    }
    void say(const std::string& text) override {
        // Counted as sounding from the request, so music ducks before the
        // first word rather than under it.
        g_dispatcher_sounding = 1;
        worker_->post(text, true);
    }
    void stop() override {
        g_dispatcher_sounding = 0;
        worker_->post({}, false);
    }
    bool speaking() const override { return g_dispatcher_sounding != 0; }
    std::string name() const override { return "speech-dispatcher"; }
    int finished_count() const override { return g_dispatcher_finished; }

private:
    SPDConnection* connection_;
    std::optional<NewestRequest> worker_;
};

std::unique_ptr<Speech::Backend> open_dispatcher(std::string* why) {
    char* error = nullptr;
    // Threaded, for the begin and end notices. A daemon that is not running
    // is not started: a player with a screen reader has one running, and one
    // without gets the espeak-ng voice rather than a daemon left behind.
    SPDConnection* c = spd_open2("quillmoor", "main", nullptr, SPD_MODE_THREADED, nullptr, 0, &error);
    if (!c) {
        *why = std::string("no speech dispatcher answers") + (error ? std::string(" (") + error + ")" : "");
        free(error);
        return nullptr;
    }
    free(error);
    return std::make_unique<DispatcherBackend>(c);
}

#else

std::unique_ptr<Speech::Backend> open_dispatcher(std::string* why) {
    *why = "this build has no speech-dispatcher support (install libspeechd-dev and configure again)";
    return nullptr;
}

#endif

#if QM_HAVE_ESPEAK

// espeak-ng is one engine per process: every use of it holds this lock.
std::mutex& espeak_lock() {
    static std::mutex m;
    return m;
}

// The sample rate once the library has started, 0 before, -1 when it
// cannot start on this machine.
int espeak_start(std::string* why) {
    static int rate = 0;
    if (rate == 0) {
        rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 100, nullptr, 0);
        if (rate <= 0 || espeak_SetVoiceByName("en") != EE_OK) rate = -1;
    }
    if (rate < 0) *why = "the espeak-ng library did not start (is its voice data, espeak-ng-data, installed?)";
    return rate;
}

// Collects samples for render_espeak, or hands them to the running voice.
struct SynthSink {
    std::vector<short>* samples = nullptr;
    std::function<bool(const short*, int)> chunk;  // false: stop making more
};

int on_samples(short* wav, int count, espeak_EVENT* events) {
    auto* sink = static_cast<SynthSink*>(events ? events->user_data : nullptr);
    if (!sink || !wav || count <= 0) return 0;
    if (sink->samples) sink->samples->insert(sink->samples->end(), wav, wav + count);
    if (sink->chunk && !sink->chunk(wav, count)) return 1;
    return 0;
}

bool synthesize(const std::string& text, SynthSink& sink) {
    espeak_SetSynthCallback(on_samples);
    return espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &sink) ==
           EE_OK;
}

class EspeakBackend : public Speech::Backend {
public:
    explicit EspeakBackend(int rate)
        : rate_(rate), worker_([this](const std::string& text, bool speak) {
              if (speak) synthesize_now(text);
          }) {
        // A device of its own: the mixer's is busy with music and effects,
        // and a queue of samples is all a voice needs.
        if (SDL_WasInit(SDL_INIT_AUDIO)) {
            SDL_AudioSpec want{}, have{};
            want.freq = rate;
            want.format = AUDIO_S16SYS;
            want.channels = 1;
            want.samples = 512;
            device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
            if (device_) SDL_PauseAudioDevice(device_, 0);
        }
    }
    ~EspeakBackend() override {
        ++generation_;
        worker_.reset();
        if (device_) SDL_CloseAudioDevice(device_);
    }
    void say(const std::string& text) override {
        {
            std::lock_guard<std::mutex> l(m_);
            asked_ = std::chrono::steady_clock::now();
            latency_ = -1;
            heard_until_ = asked_;
        }
        // The line being made stops at its next piece.
        ++generation_;
        if (device_) SDL_ClearQueuedAudio(device_);
        worker_->post(text, true);
    }
    void stop() override {
        ++generation_;
        if (device_) SDL_ClearQueuedAudio(device_);
        {
            std::lock_guard<std::mutex> l(m_);
            heard_until_ = {};
        }
        worker_->post({}, false);
    }
    bool speaking() const override {
        if (worker_->busy()) return true;
        if (device_) return SDL_GetQueuedAudioSize(device_) > 0;
        // Without a sound device the voice counts as sounding for as long
        // as its samples would play, so the music ducks the same.
        std::lock_guard<std::mutex> l(m_);
        return std::chrono::steady_clock::now() < heard_until_;
    }
    std::string name() const override { return "espeak-ng"; }
    double last_start_latency() const override {
        std::lock_guard<std::mutex> l(m_);
        return latency_;
    }

private:
    // On the worker: the samples go to the device piece by piece as they
    // are made, so the first words sound while the rest is still coming.
    void synthesize_now(const std::string& text) {
        unsigned generation = generation_;
        SynthSink sink;
        sink.chunk = [this, generation](const short* wav, int count) {
            if (generation != generation_) return false;
            {
                std::lock_guard<std::mutex> g(m_);
                if (latency_ < 0)
                    latency_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - asked_).count();
                heard_until_ += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                    std::chrono::duration<double>(static_cast<double>(count) / rate_));
            }
            if (device_) SDL_QueueAudio(device_, wav, static_cast<Uint32>(count) * sizeof(short));
            return true;
        };
        std::lock_guard<std::mutex> e(espeak_lock());
        synthesize(text, sink);
    }

    int rate_;
    SDL_AudioDeviceID device_ = 0;
    mutable std::mutex m_;
    std::chrono::steady_clock::time_point heard_until_{};
    std::atomic<unsigned> generation_{0};
    std::chrono::steady_clock::time_point asked_{};
    double latency_ = -1;
    std::optional<NewestRequest> worker_;
};

std::unique_ptr<Speech::Backend> open_espeak(std::string* why) {
    int rate;
    {
        std::lock_guard<std::mutex> l(espeak_lock());
        rate = espeak_start(why);
    }
    if (rate <= 0) return nullptr;
    return std::make_unique<EspeakBackend>(rate);
}

#else

std::unique_ptr<Speech::Backend> open_espeak(std::string* why) {
    *why = "this build has no espeak-ng support (install libespeak-ng-dev and configure again)";
    return nullptr;
}

#endif

}  // namespace

std::unique_ptr<Speech::Backend> Speech::open_here(Kind kind, std::string& reason) {
    std::string* why = &reason;
    if (kind == Kind::Dispatcher) return open_dispatcher(why);
    if (kind == Kind::Espeak) return open_espeak(why);
    std::string dispatcher_why;
    if (auto b = open_dispatcher(&dispatcher_why)) return b;
    if (auto b = open_espeak(why)) return b;
    *why = dispatcher_why + "; " + *why;
    return nullptr;
}

bool Speech::render_espeak(const std::string& text, std::vector<short>* samples, int* sample_rate,
                           std::string* why) {
#if QM_HAVE_ESPEAK
    std::lock_guard<std::mutex> l(espeak_lock());
    int rate = espeak_start(why);
    if (rate <= 0) return false;
    SynthSink sink;
    sink.samples = samples;
    if (!synthesize(text, sink)) {
        *why = "espeak-ng refused the text";
        return false;
    }
    *sample_rate = rate;
    return true;
#else
    (void)text;
    (void)samples;
    (void)sample_rate;
    *why = "this build has no espeak-ng support (install libespeak-ng-dev and configure again)";
    return false;
#endif
}

}  // namespace qm
