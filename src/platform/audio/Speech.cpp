/*
 * Routes the static speech calls to one process-wide backend, kept in function-local statics
 * beside two flags. The flags tell a backend that was set from the recorder that backend() makes
 * on demand. say and stop go through backend() and so may create that recorder, while speaking
 * only looks at what is there.
 */
#include "platform/audio/Speech.h"

#include <algorithm>

namespace qm {

namespace {

std::unique_ptr<Speech::Backend>& current() {
    static std::unique_ptr<Speech::Backend> backend;
    return backend;
}
bool& chosen() {
    static bool set = false;
    return set;
}
bool& made_by_default() {
    static bool made = false;
    return made;
}

// About how long a voice takes over a text: a brisk 15 characters a second.
constexpr double RECORDED_SECONDS_PER_CHARACTER = 1.0 / 15;
constexpr double RECORDED_LONGEST_SECONDS = 4.0;

}  // namespace

void Speech::Recorder::say(const std::string& text) {
    spoken.push_back(text);
    // size() counts bytes: 30 of them give 2 seconds, and from 60 on the limit of 4 holds.
    double seconds = std::min(RECORDED_LONGEST_SECONDS, static_cast<double>(text.size()) * RECORDED_SECONDS_PER_CHARACTER);
    until_ = std::chrono::steady_clock::now() +
             std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
}

void Speech::Recorder::stop() { until_ = {}; }

bool Speech::Recorder::speaking() const { return std::chrono::steady_clock::now() < until_; }

std::unique_ptr<Speech::Backend> Speech::open(Kind kind, std::string* why) {
    std::string ignored;
    return open_here(kind, why ? *why : ignored);
}

void Speech::set_backend(std::unique_ptr<Backend> backend) {
    if (current()) current()->stop();
    current() = std::move(backend);
    chosen() = true;
    made_by_default() = false;
}

Speech::Backend* Speech::backend() {
    if (!chosen()) {
        set_backend(std::make_unique<Recorder>());
        // Must follow set_backend, which clears this flag.
        made_by_default() = true;
    }
    return current().get();
}

bool Speech::backend_chosen() { return chosen() && !made_by_default(); }

// Null when another backend, or none, is in use.
Speech::Recorder* Speech::recorder() { return dynamic_cast<Recorder*>(backend()); }

void Speech::say(const std::string& text) {
    if (Backend* b = backend(); b && !text.empty()) b->say(text);
}

void Speech::stop() {
    if (Backend* b = backend()) b->stop();
}

bool Speech::speaking() {
    // Read directly, so that asking never installs the recorder.
    Backend* b = current().get();
    return b && b->speaking();
}

}  // namespace qm
