#include "platform/files/OS.h"

#include <optional>

#include <SDL.h>
#include <fcntl.h>
#include <linux/close_range.h>
#include <malloc.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <vector>

namespace qm {

namespace {

struct OsState {
    bool headless = false;
    std::string last_link;
    std::string link_opener = "xdg-open";
    std::uint64_t heap_peak = 0;
    OS::MessageSink sink;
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

// Reads a "Name:   1234 kB" line of /proc/self/status as bytes.
std::uint64_t proc_status_kb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::size_t len = std::strlen(field);
    while (std::getline(in, line)) {
        if (line.compare(0, len, field) == 0 && line.size() > len && line[len] == ':') {
            try {
                return static_cast<std::uint64_t>(std::stoull(line.substr(len + 1))) * 1024u;
            } catch (const std::exception&) {
                return 0;
            }
        }
    }
    return 0;
}

std::filesystem::path find_program(const std::string& program) {
    if (program.find('/') != std::string::npos) return program;
    const char* path_env = std::getenv("PATH");
    std::string dirs = path_env ? path_env : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        if (!dir.empty()) {
            std::filesystem::path candidate = std::filesystem::path(dir) / program;
            if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        start = end + 1;
    }
    return {};
}

void write_all(int fd, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
}

}  // namespace

std::string OS::name() { return SDL_GetPlatform(); }

OS::DateTime OS::local_datetime() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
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
    std::filesystem::path program = find_program(state().link_opener);
    if (program.empty()) {
        message("Cannot open links: \"" + state().link_opener +
                "\" was not found on PATH. Install xdg-utils to open links in the browser.");
        return false;
    }
    std::string error;
    if (!launch(program, url, &error)) {
        message("Cannot open the link \"" + url + "\": " + error);
        return false;
    }
    state().last_link = url;
    return true;
}

bool OS::launch(const std::filesystem::path& program, const std::string& url, std::string* error) {
    // Everything the children need is built before fork: after it, only
    // calls that are safe in a forked copy of a threaded program are made.
    std::string program_text = program.string();
    std::vector<char*> argv{program_text.data(), const_cast<char*>(url.c_str()), nullptr};
    const int max_fd = static_cast<int>(std::clamp(::sysconf(_SC_OPEN_MAX), 256L, 65536L));

    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        *error = std::string("pipe failed: ") + std::strerror(errno);
        return false;
    }
    pid_t child = ::fork();
    if (child < 0) {
        int e = errno;
        ::close(report[0]);
        ::close(report[1]);
        *error = std::string("fork failed: ") + std::strerror(e);
        return false;
    }
    if (child == 0) {
        // A grandchild runs the opener, so the game never has to reap it
        // and a browser that stays open never becomes our zombie.
        ::setsid();
        pid_t grandchild = ::fork();
        if (grandchild < 0) {
            int e = errno;
            write_all(report[1], &e, sizeof e);
            ::_exit(1);
        }
        if (grandchild > 0) ::_exit(0);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        // The opener must not inherit the window's, audio's or save files'
        // descriptors.
        if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
            for (int fd = 3; fd < max_fd; ++fd) {
                int flags = ::fcntl(fd, F_GETFD);
                if (flags >= 0) ::fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
            }
        }
        ::execv(argv[0], argv.data());
        int e = errno;
        write_all(report[1], &e, sizeof e);
        ::_exit(127);
    }
    ::close(report[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The pipe closes empty when exec succeeded; otherwise it carries errno.
    int child_errno = 0;
    ssize_t got;
    do {
        got = ::read(report[0], &child_errno, sizeof child_errno);
    } while (got < 0 && errno == EINTR);
    ::close(report[0]);
    if (got > 0) {
        *error = "could not start " + program_text + ": " + std::strerror(child_errno);
        return false;
    }
    return true;
}

const std::string& OS::last_opened_link() { return state().last_link; }

void OS::set_link_opener(std::string program) { state().link_opener = std::move(program); }

void OS::set_headless(bool headless) { state().headless = headless; }

bool OS::is_headless() { return state().headless; }

std::uint64_t OS::current_rss_bytes() { return proc_status_kb("VmRSS"); }

std::uint64_t OS::peak_rss_bytes() { return proc_status_kb("VmHWM"); }

std::uint64_t OS::static_memory_bytes() {
    struct mallinfo2 info = ::mallinfo2();
    std::uint64_t used = static_cast<std::uint64_t>(info.uordblks) + static_cast<std::uint64_t>(info.hblkhd);
    if (used > state().heap_peak) state().heap_peak = used;
    return used;
}

std::uint64_t OS::static_memory_peak_bytes() {
    static_memory_bytes();
    return state().heap_peak;
}

double OS::process_cpu_seconds() {
    timespec ts{};
    if (::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts) != 0) return 0;
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void OS::set_message_sink(MessageSink sink) { state().sink = std::move(sink); }

void OS::message(const std::string& text) {
    if (state().sink)
        state().sink(text);
    else
        std::cerr << text << '\n';
}

}  // namespace qm
