// The Linux side of OS: links through xdg-open in a detached process, and
// the process figures from /proc and the C library.
#include <fcntl.h>
#include <linux/close_range.h>
#include <malloc.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <vector>

#include "platform/files/OS.h"

namespace qm {

namespace {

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

std::uint64_t& heap_peak() {
    static std::uint64_t peak = 0;
    return peak;
}

}  // namespace

namespace {

bool launch(const std::filesystem::path& program, const std::string& url, std::string* error) {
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

}  // namespace

bool OS::open_in_browser(const std::string& url, std::string* error) {
    std::filesystem::path program = find_program(link_opener());
    if (program.empty()) {
        *error = "\"" + link_opener() + "\" was not found on PATH. Install xdg-utils to open links in the browser.";
        return false;
    }
    return launch(program, url, error);
}

std::uint64_t OS::current_rss_bytes() { return proc_status_kb("VmRSS"); }

std::uint64_t OS::peak_rss_bytes() { return resident_memory().peak; }

OS::ResidentMemory OS::resident_memory() {
    ResidentMemory figures;
    std::ifstream in("/proc/self/status");
    std::string line;
    auto read_kb = [&](const char* field, std::uint64_t* out) {
        std::size_t len = std::strlen(field);
        if (line.compare(0, len, field) != 0 || line.size() <= len || line[len] != ':') return;
        try {
            *out = static_cast<std::uint64_t>(std::stoull(line.substr(len + 1))) * 1024u;
        } catch (const std::exception&) {
        }
    };
    while (std::getline(in, line)) {
        read_kb("VmRSS", &figures.current);
        read_kb("VmHWM", &figures.peak);
    }
    if (figures.peak < figures.current) figures.peak = figures.current;
    return figures;
}

void OS::return_large_blocks_promptly() {
    // glibc serves a block of 128 KB or more by mapping pages of its own,
    // given back when it is freed, but once such a block is freed it raises
    // that limit to the block's size: later pictures of that size then come
    // from the heap, whose top is rarely free to be given back, and the
    // process keeps every megabyte it ever held. Setting the limit keeps it.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
}

std::uint64_t OS::static_memory_bytes() {
    struct mallinfo2 info = ::mallinfo2();
    std::uint64_t used = static_cast<std::uint64_t>(info.uordblks) + static_cast<std::uint64_t>(info.hblkhd);
    if (used > heap_peak()) heap_peak() = used;
    return used;
}

std::uint64_t OS::static_memory_peak_bytes() {
    static_memory_bytes();
    return heap_peak();
}

double OS::process_cpu_seconds() {
    timespec ts{};
    if (::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts) != 0) return 0;
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

}  // namespace qm
