/*
 * Each function picks its Windows, browser or POSIX branch at compile time, so a change in
 * behaviour usually has to be made once per branch. On Windows the environment functions go
 * through the UTF-8/UTF-16 pair near the top, whose empty result means either empty or malformed
 * text, and the callers tell the two apart where it matters. Failures the functions detect come
 * back as an empty path, nullopt or false. In the browser the process id is drawn once, and the
 * running check compares against that same number.
 */
#include "platform/files/Portable.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <process.h>
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>
#else
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#endif

namespace qm {

namespace fs = std::filesystem;

fs::path path_from_utf8(std::string_view text) {
    // The char8_t type is what tells std::filesystem the bytes are UTF-8; a plain char string
    // would be read in the system's narrow encoding.
    return fs::path(std::u8string(reinterpret_cast<const char8_t*>(text.data()), text.size()));
}

std::string path_to_utf8(const fs::path& path) {
    std::u8string text = path.u8string();
    return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

#ifdef _WIN32
std::wstring utf8_to_wide(std::string_view text) {
    if (text.empty()) return {};
    // The first call only measures, the second fills. The length is passed explicitly, so n counts
    // no terminator: the three bytes of "₱" give n = 1. Malformed input makes the call return 0.
    int n = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (n <= 0) return {};
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), out.data(), n);
    return out;
}

std::string wide_to_utf8(std::wstring_view text) {
    if (text.empty()) return {};
    int n = ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                  nullptr, nullptr);
    if (n <= 0) return {};
    std::string out(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), out.data(), n,
                          nullptr, nullptr);
    return out;
}

fs::path windows_folder(WindowsFolder which) {
    const KNOWNFOLDERID& id = which == WindowsFolder::RoamingAppData ? FOLDERID_RoamingAppData
                              : which == WindowsFolder::LocalAppData ? FOLDERID_LocalAppData
                                                                     : FOLDERID_Profile;
    // Stays null if the shell sets nothing; CoTaskMemFree accepts null, so one free below covers
    // success and failure.
    PWSTR found = nullptr;
    fs::path dir;
    // The shell hands the folder as UTF-16: it becomes a path without any
    // conversion through a code page.
    if (SUCCEEDED(::SHGetKnownFolderPath(id, KF_FLAG_DONT_VERIFY, nullptr, &found)) && found) dir = fs::path(found);
    ::CoTaskMemFree(found);
    return dir;
}
#endif

std::optional<std::string> get_env(const std::string& name) {
#ifdef _WIN32
    // The narrow getenv gives the ANSI code page, which has no "₱" and
    // turns a profile named "Zoë" into bytes that are not UTF-8.
    std::wstring wide_name = utf8_to_wide(name);
    if (wide_name.empty()) return std::nullopt;
    if (const wchar_t* value = ::_wgetenv(wide_name.c_str())) return wide_to_utf8(value);
#else
    if (const char* value = std::getenv(name.c_str())) return std::string(value);
#endif
    return std::nullopt;
}

bool set_env(const std::string& name, const std::string& value, bool overwrite) {
    // A variable kept because it already exists counts as success, even when its value differs.
    if (!overwrite && get_env(name)) return true;
#ifdef _WIN32
    std::wstring wide_name = utf8_to_wide(name), wide_value = utf8_to_wide(value);
    // An empty wide value is accepted only if the caller's value was empty too. Otherwise the
    // conversion failed, and passing "" on would remove the variable instead of reporting the
    // failure.
    if (wide_name.empty() || (wide_value.empty() && !value.empty())) return false;
    return ::_wputenv_s(wide_name.c_str(), wide_value.c_str()) == 0;
#else
    // The overwrite question is settled above, so setenv may always replace.
    return ::setenv(name.c_str(), value.c_str(), 1) == 0;
#endif
}

void unset_env(const std::string& name) {
#ifdef _WIN32
    if (std::wstring wide_name = utf8_to_wide(name); !wide_name.empty()) ::_wputenv_s(wide_name.c_str(), L"");
#else
    ::unsetenv(name.c_str());
#endif
}

fs::path make_temp_dir(const fs::path& base, const std::string& prefix) {
#ifdef _WIN32
    static const char LETTERS[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device seed;
    std::mt19937 random(seed());
    // Six characters out of 36 give about 2.2 billion endings, so a clash is rare and 100 tries
    // are ample; the limit keeps the loop finite.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = prefix;
        for (int i = 0; i < 6; ++i) name += LETTERS[random() % (sizeof LETTERS - 1)];
        fs::path dir = base / path_from_utf8(name);
        // CreateDirectoryW fails on a name that exists: the claim is exclusive.
        if (::CreateDirectoryW(dir.c_str(), nullptr)) return dir;
        // Only a taken name is worth another try; a missing base folder, say, would fail the same
        // way each time.
        if (::GetLastError() != ERROR_ALREADY_EXISTS) return {};
    }
    return {};
#else
    // mkdtemp needs exactly these six X's at the end and overwrites them in place, hence a
    // writable string of our own.
    std::string pattern = path_to_utf8(base / (prefix + "XXXXXX"));
    if (char* made = ::mkdtemp(pattern.data())) return path_from_utf8(made);
    return {};
#endif
}

std::optional<PlainFile> plain_file(const fs::path& path) {
    // The browser's C++ library has no conversion from the system clock to
    // the file clock; there (and on Windows) the slower portable calls serve.
#if defined(_WIN32) || defined(__EMSCRIPTEN__)
    std::error_code ec;
    // symlink_status looks at the link itself, so a link to a plain file is turned away here,
    // before the calls below, which would follow it.
    if (!fs::is_regular_file(fs::symlink_status(path, ec)) || ec) return std::nullopt;
    PlainFile f;
    f.size = fs::file_size(path, ec);
    if (ec) return std::nullopt;
    f.modified = fs::last_write_time(path, ec);
    if (ec) return std::nullopt;
    return f;
#else
    struct stat st{};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    PlainFile f;
    f.size = static_cast<std::uint64_t>(st.st_size);
    // Seconds and nanoseconds are joined before the change of clock: 5 s and 250 ns become
    // 5000000250 ns. from_sys then shifts the epoch, so the result compares with other
    // file_time_type values.
    f.modified = std::chrono::file_clock::from_sys(std::chrono::sys_time<std::chrono::nanoseconds>(
        std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec)));
    return f;
#endif
}

std::tm local_tm(std::time_t when) {
    std::tm tm{};
#ifdef _WIN32
    ::localtime_s(&tm, &when);
#else
    ::localtime_r(&when, &tm);
#endif
    return tm;
}

std::uint64_t process_id() {
#if defined(_WIN32)
    return static_cast<std::uint64_t>(::_getpid());
#elif defined(__EMSCRIPTEN__)
    // Ranges from 1000 to 1000000999, so it is never the 0 that process_is_running rejects.
    static const std::uint64_t id = std::random_device{}() % 1000000000u + 1000;
    return id;
#else
    return static_cast<std::uint64_t>(::getpid());
#endif
}

bool process_is_running(std::uint64_t pid) {
    // To kill, 0 means the caller's own process group, so without this test it would count as
    // running.
    if (pid == 0) return false;
#if defined(_WIN32)
    HANDLE h = ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    // A refusal still proves that the process exists.
    if (!h) return ::GetLastError() == ERROR_ACCESS_DENIED;
    // A process that has ended can still be opened while someone holds a handle to it. Its handle
    // is then signalled, so only a wait of zero time that runs out means it is alive.
    bool running = ::WaitForSingleObject(h, 0) == WAIT_TIMEOUT;
    ::CloseHandle(h);
    return running;
#elif defined(__EMSCRIPTEN__)
    return pid == process_id();
#else
    // A larger number could turn negative in the cast, and kill reads negatives as groups:
    // 4294967295 would become -1, every process it may signal.
    if (pid > static_cast<std::uint64_t>(std::numeric_limits<pid_t>::max())) return false;
    // Signal 0 delivers nothing and only checks the target; EPERM means it exists but belongs to
    // someone else.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
#endif
}

std::string real_to_text(double value) {
#ifdef __EMSCRIPTEN__
    // The fewest digits from 1 to 17 that still read back exactly.
    char buf[64];
    // 0.1 stops at one digit, while a third needs sixteen. Seventeen are enough for every finite
    // double; NaN equals nothing, so it runs through all rounds and keeps the last text.
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, value);
        if (std::strtod(buf, nullptr) == value) break;
    }
    return buf;
#else
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, ec == std::errc() ? end : buf);
#endif
}

bool real_from_text(std::string_view text, double* out) {
    if (text.empty()) return false;
#ifdef __EMSCRIPTEN__
    // strtod alone would take blanks, hexadecimal and "inf" as well.
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return false;
    // from_chars refuses a leading plus where strtod takes it; a plus in the exponent, as in
    // "1e+5", is fine for both.
    if (text[0] == '+') return false;
    // A string_view need not end in a zero byte, which strtod relies on.
    std::string copy(text);
    char* end = nullptr;
    double value = std::strtod(copy.c_str(), &end);
    // "1.5-2" passes the character test, but strtod stops after "1.5", so it is refused here.
    if (end != copy.c_str() + copy.size()) return false;
    *out = value;
    return true;
#else
    // For "1.5x" this stores 1.5 in *out and the function still returns false; use *out only after
    // true.
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
    return ec == std::errc() && ptr == text.data() + text.size();
#endif
}

}  // namespace qm
