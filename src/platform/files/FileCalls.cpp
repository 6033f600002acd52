#include "platform/files/FileCalls.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#ifdef _WIN32
#include <io.h>
#include <windows.h>

#include <chrono>
#include <thread>
#else
#include <unistd.h>
#endif
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace qm::file_calls {

#ifdef _WIN32

namespace {

void set_errno_from_last_error(DWORD code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            errno = ENOENT;
            break;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            errno = EEXIST;
            break;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            errno = EACCES;
            break;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            errno = ENOSPC;
            break;
        default:
            errno = EIO;
    }
}

bool is_transient(DWORD code) {
    return code == ERROR_ACCESS_DENIED || code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION;
}

int to_fd(HANDLE h, int flags) {
    if (h == INVALID_HANDLE_VALUE) {
        set_errno_from_last_error(::GetLastError());
        return -1;
    }
    int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(h), flags);
    if (fd < 0) ::CloseHandle(h);
    return fd;
}

}  // namespace

int create_new(const std::filesystem::path& path) {
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    return to_fd(h, _O_WRONLY | _O_BINARY);
}

int open_append(const std::filesystem::path& path) {
    HANDLE h = ::CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    return to_fd(h, _O_WRONLY | _O_APPEND | _O_BINARY);
}

int open_read(const std::filesystem::path& path) {
    // Sharing deletion too lets a writer replace the file while we read it.
    // Backup semantics open a folder as well, so the caller's check finds
    // a folder rather than a refusal that reads like a permission problem.
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    return to_fd(h, _O_RDONLY | _O_BINARY);
}

std::optional<std::uint64_t> regular_file_size(int fd) {
    HANDLE h = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    BY_HANDLE_FILE_INFORMATION info{};
    if (h == INVALID_HANDLE_VALUE || ::GetFileType(h) != FILE_TYPE_DISK || !::GetFileInformationByHandle(h, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    return (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
}

bool flush(int fd) {
    HANDLE h = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    if (h == INVALID_HANDLE_VALUE) {
        errno = EBADF;
        return false;
    }
    if (::FlushFileBuffers(h)) return true;
    set_errno_from_last_error(::GetLastError());
    return false;
}

bool replace(const std::filesystem::path& from, const std::filesystem::path& to) {
    constexpr int TRIES = 20;
    for (int attempt = 1;; ++attempt) {
        if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
        DWORD code = ::GetLastError();
        if (!is_transient(code) || attempt == TRIES) {
            set_errno_from_last_error(code);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

void flush_folder(const std::filesystem::path&) {
    // MOVEFILE_WRITE_THROUGH has already waited for the move to reach the disk.
}

bool remove(const std::filesystem::path& path) {
    if (::DeleteFileW(path.c_str())) return true;
    set_errno_from_last_error(::GetLastError());
    return false;
}

#else

int create_new(const std::filesystem::path& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

int open_append(const std::filesystem::path& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
}

int open_read(const std::filesystem::path& path) {
    // Without blocking: a pipe put in the file's place would hold the open.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd >= 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

std::optional<std::uint64_t> regular_file_size(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return static_cast<std::uint64_t>(st.st_size);
}

bool flush(int fd) {
    while (::fsync(fd) != 0)
        if (errno != EINTR) return false;
    return true;
}

bool replace(const std::filesystem::path& from, const std::filesystem::path& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

void flush_folder(const std::filesystem::path& dir) {
#ifdef __EMSCRIPTEN__
    // The browser keeps files in memory; the page copies them into its
    // lasting storage (IndexedDB) after each change.
    (void)dir;
    EM_ASM({
        if (Module.qmPersist) Module.qmPersist();
    });
#else
    // Some file systems cannot sync a folder; the caller's data is in place
    // either way, so nothing is reported.
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    flush(fd);
    ::close(fd);
#endif
}

bool remove(const std::filesystem::path& path) {
    if (::unlink(path.c_str()) != 0) return false;
#ifdef __EMSCRIPTEN__
    flush_folder(path.parent_path());
#endif
    return true;
}

#endif

void wait_until_stored() {
#ifdef __EMSCRIPTEN__
    // Sleeping hands control to the browser, which finishes the write-back.
    while (EM_ASM_INT({ return Module.qmStoring ? Module.qmStoring() : 0; })) emscripten_sleep(10);
#endif
}

}  // namespace qm::file_calls
