#include "platform/files/OS.h"

#include <optional>

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <ctime>

#include "platform/files/Portable.h"
#include "platform/files/RunLog.h"

namespace qm {

namespace {

struct OsState {
    bool headless = false;
    std::string last_link;
    std::string link_opener = "xdg-open";
    OS::MessageSink sink;
    OS::MessageBoxHook box_hook;
};

OsState& state() {
    static OsState s;
    return s;
}

std::uint64_t clock_seed() {
    auto wall = std::chrono::system_clock::now().time_since_epoch().count();
    auto mono = std::chrono::steady_clock::now().time_since_epoch().count();
    return static_cast<std::uint64_t>(wall) ^ (static_cast<std::uint64_t>(mono) << 17);
}

#ifndef _WIN32
// Breaks each line at the last blank before `width` bytes; a word longer
// than that stays whole.
std::string wrapped(const std::string& text, std::size_t width) {
    std::string out;
    std::size_t line_start = 0, last_blank = std::string::npos;
    for (char c : text) {
        out += c;
        if (c == '\n') {
            line_start = out.size();
            last_blank = std::string::npos;
        } else if (c == ' ') {
            last_blank = out.size() - 1;
        }
        if (out.size() - line_start > width && last_blank != std::string::npos) {
            out[last_blank] = '\n';
            line_start = last_blank + 1;
            last_blank = std::string::npos;
        }
    }
    return out;
}
#endif

}  // namespace

std::string OS::name() { return SDL_GetPlatform(); }

OS::DateTime OS::local_datetime() {
    std::tm tm = local_tm(std::time(nullptr));
    DateTime d;
    d.year = tm.tm_year + 1900;
    d.month = tm.tm_mon + 1;
    d.day = tm.tm_mday;
    d.hour = tm.tm_hour;
    d.minute = tm.tm_min;
    d.second = tm.tm_sec;
    d.weekday = tm.tm_wday;
    return d;
}

std::int64_t OS::unix_time() { return static_cast<std::int64_t>(std::time(nullptr)); }

std::mt19937_64& OS::rng() {
    static std::mt19937_64 generator(clock_seed());
    return generator;
}

void OS::seed_rng(std::uint64_t seed) { rng().seed(seed); }

namespace {
std::optional<std::uint64_t>& fixed_seed() {
    static std::optional<std::uint64_t> seed;
    return seed;
}
}  // namespace

void OS::fix_seed(std::optional<std::uint64_t> seed) {
    fixed_seed() = seed;
    if (seed) rng().seed(*seed);
}

void OS::randomize() { rng().seed(fixed_seed() ? *fixed_seed() : clock_seed()); }

std::uint32_t OS::randi() { return static_cast<std::uint32_t>(rng()() >> 32); }

double OS::randf() { return std::uniform_real_distribution<double>(0.0, 1.0)(rng()); }

double OS::rand_range(double a, double b) {
    if (a > b) std::swap(a, b);
    if (a == b) return a;
    return a + (b - a) * randf();
}

bool OS::is_safe_link(const std::string& url) {
    constexpr std::size_t MAX_LINK = 8192;
    if (url.size() > MAX_LINK) return false;
    std::size_t scheme_end = 0;
    // The scheme is compared without regard to case, as browsers do.
    auto starts_with = [&](const char* prefix) {
        std::size_t n = std::strlen(prefix);
        if (url.size() < n) return false;
        for (std::size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        scheme_end = n;
        return true;
    };
    if (!starts_with("https://") && !starts_with("http://")) return false;
    // A host must follow; "http:///etc/passwd" is not an address.
    if (scheme_end >= url.size() || url[scheme_end] == '/') return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

bool OS::open_link(const std::string& url) {
    if (!is_safe_link(url)) {
        message("Refused to open the link \"" + url +
                "\": only http:// and https:// addresses without blanks or control characters are opened.");
        return false;
    }
    if (state().headless) {
        state().last_link = url;
        return true;
    }
    std::string error;
    if (!open_in_browser(url, &error)) {
        message("Cannot open the link \"" + url + "\": " + error);
        return false;
    }
    state().last_link = url;
    return true;
}

const std::string& OS::last_opened_link() { return state().last_link; }

void OS::set_link_opener(std::string program) { state().link_opener = std::move(program); }

const std::string& OS::link_opener() { return state().link_opener; }

void OS::set_headless(bool headless) { state().headless = headless; }

bool OS::is_headless() { return state().headless; }

void OS::set_message_sink(MessageSink sink) { state().sink = std::move(sink); }

void OS::message(const std::string& text) {
    if (state().sink)
        state().sink(text);
    else
        RunLog::warn(text);
}

void OS::set_message_box_hook(MessageBoxHook hook) { state().box_hook = std::move(hook); }

void OS::fatal_error(const std::string& text) {
    RunLog::warn(text);
    // A box shows a screenful; a long list (every error of a broken story
    // table) is cut, and the log keeps all of it.
    constexpr int LINES_SHOWN = 8;
    std::string shown = "Quillmoor cannot go on.\n\n";
    std::size_t at = 0;
    int lines = 0;
    for (; at < text.size() && lines < LINES_SHOWN; ++lines) {
        std::size_t end = std::min(text.find('\n', at), text.size());
        shown += text.substr(at, end - at) + "\n";
        at = end + 1;
    }
    if (at < text.size()) {
        int rest = static_cast<int>(std::count(text.begin() + static_cast<std::ptrdiff_t>(at), text.end(), '\n')) +
                   (text.back() == '\n' ? 0 : 1);
        // Plain dots: the X11 box's font has no ellipsis.
        shown += "... and " + std::to_string(rest) + " more lines.\n";
    }
    if (!RunLog::file().empty())
        shown += "\nThe whole message and the earlier warnings of the run are in " + path_to_utf8(RunLog::file()) + ".";
    if (state().box_hook) {
        state().box_hook("Quillmoor", shown);
        return;
    }
    if (state().headless) return;
#ifndef _WIN32
    // SDL's own box on X11 sets each line on one row however long it is;
    // Windows' box wraps by itself.
    shown = wrapped(shown, 100);
#endif
    // SDL shows the system's own box, before SDL_Init too; where there is
    // no desktop it fails at once and standard error has the message.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Quillmoor", shown.c_str(), nullptr);
}

}  // namespace qm
