#pragma once
// The system's voice, for a game that reads itself aloud. Speech::say hands a
// text to one backend and cuts off whatever it was saying, so the player
// always hears the newest thing and never a queue of old ones. Each system
// has its own backends (Speech.linux.cpp: the speech dispatcher a screen
// reader uses, falling back to the espeak-ng library; Speech.windows.cpp:
// SAPI; Speech.web.cpp: the browser's speech synthesis). Headless runs and
// tests use the recording backend, which keeps what would have been said.
// All calls come from the main thread; backends that speak on threads of
// their own only report back through speaking().
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace qm {

class Speech {
public:
    class Backend {
    public:
        virtual ~Backend() = default;
        // Stops what is being said and starts `text` (UTF-8, plain).
        virtual void say(const std::string& text) = 0;
        virtual void stop() = 0;
        // A voice is sounding (or about to: the text is on its way).
        virtual bool speaking() const = 0;
        virtual std::string name() const = 0;
        // Seconds from the last say() to its first sound, once known; a
        // negative number until then or where the system does not tell.
        virtual double last_start_latency() const { return -1; }
        // How many texts the voice has said to their end, where the system
        // tells; -1 where it does not.
        virtual int finished_count() const { return -1; }
    };

    // Keeps every text in order; speaking() holds for a moment after each
    // say, roughly as long as a voice would take, so music ducking shows in
    // headless runs too.
    class Recorder : public Backend {
    public:
        void say(const std::string& text) override;
        void stop() override;
        bool speaking() const override;
        std::string name() const override { return "recording"; }
        std::vector<std::string> spoken;

    private:
        std::chrono::steady_clock::time_point until_{};
    };

    enum class Kind {
        System,      // the best this system offers
        Dispatcher,  // Linux: speech-dispatcher only
        Espeak,      // Linux: the espeak-ng library only
    };
    // A backend of that kind, or null with the reason in `why` (library
    // missing from this build, no daemon answers, no voice installed).
    static std::unique_ptr<Backend> open(Kind kind, std::string* why);

    // The backend in use; set_backend replaces it (null: none, say does
    // nothing). The recording one is made on first use when none was set.
    static void set_backend(std::unique_ptr<Backend> backend);
    static Backend* backend();
    static Recorder* recorder();  // the backend, when it is the recording one
    // A backend was set on purpose (by the game or a test), rather than the
    // recording one made on first use.
    static bool backend_chosen();

    static void say(const std::string& text);
    static void stop();
    static bool speaking();

    // espeak-ng rendering a text to samples, without playing them: for
    // checks that the voice works. False with the reason when the library
    // is missing from this build or fails.
    static bool render_espeak(const std::string& text, std::vector<short>* samples, int* sample_rate,
                              std::string* why);

private:
    // The system's side of open; `why` is never null here.
    static std::unique_ptr<Backend> open_here(Kind kind, std::string& why);
};

}  // namespace qm
