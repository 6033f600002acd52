/*
 * Saves a file by writing a temporary next to it, flushing, closing and renaming it over the
 * target, so up to the rename the old file is untouched. TempFile owns the temporary on that path
 * and cleans it up on an early return. store_value and load_value put ValueCodec on top of
 * write_atomic and read_all, whose failures come back as a false or empty result with a message.
 * Damaged files can be moved aside, and temporaries left by ended processes swept up.
 */
#include "platform/files/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>
#include <regex>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/FileCalls.h"
#include "platform/files/Portable.h"
#include "platform/files/ValueCodec.h"

namespace qm {

namespace {

void set_error(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

std::string errno_text(int err) { return std::strerror(err); }

// Closes the descriptor and removes the temporary file unless released, so
// every early return cleans up after itself.
class TempFile {
public:
    TempFile(int fd, std::filesystem::path path) : fd_(fd), path_(std::move(path)) {}
    // A copy would close the same descriptor twice.
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() {
        // Closed before it is removed, since some systems refuse to delete an open file.
        if (fd_ >= 0) ::close(fd_);
        if (!released_) file_calls::remove(path_);
    }
    int fd() const { return fd_; }
    const std::filesystem::path& path() const { return path_; }
    // Closes now and reports the result, which can carry a late write error.
    int close_now() {
        int rc = ::close(fd_);
        // Cleared even if close failed: the number may soon belong to another file, which the
        // destructor must not close.
        fd_ = -1;
        return rc;
    }
    void release() { released_ = true; }

private:
    int fd_;
    std::filesystem::path path_;
    bool released_ = false;
};

// A name no other writer uses: pid, a per-process counter and a random part.
std::filesystem::path temp_name_for(const std::filesystem::path& dir, const std::filesystem::path& target) {
    static std::atomic<unsigned> counter{0};
    static thread_local std::mt19937 random{std::random_device{}()};
    // For save1.dat this gives a name like .save1.dat.4711-0-52345.tmp. remove_stale_temporaries
    // reads the process id back out of it, so both must keep the same form.
    return dir / path_from_utf8("." + path_to_utf8(target.filename()) + "." + std::to_string(process_id()) + "-" +
                                std::to_string(counter++) + "-" + std::to_string(random() % 1000000) + ".tmp");
}

// write may take part of the data: if 60 of 100 bytes go through, the loop goes on with the other
// 40. On failure err holds the errno of that write, saved before a later call can change it.
bool write_fully(int fd, std::string_view bytes, int& err) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

std::function<void(std::string_view)>& step_observer() {
    static std::function<void(std::string_view)> observer;
    return observer;
}

// Tells the observer, if one is set, which step is about to run; calling an empty std::function
// would throw.
void step(std::string_view name) {
    if (step_observer()) step_observer()(name);
}

std::function<int(const std::filesystem::path&)>& open_refusal() {
    static std::function<int(const std::filesystem::path&)> refusal;
    return refusal;
}

// A nonzero code from the refusal hook is passed on through errno with -1, so read_all treats it
// like a failed open.
int open_for_reading(const std::filesystem::path& path) {
    if (open_refusal())
        if (int err = open_refusal()(path); err != 0) {
            errno = err;
            return -1;
        }
    return file_calls::open_read(path);
}

}  // namespace

void AtomicFile::set_step_observer(std::function<void(std::string_view)> observer) {
    step_observer() = std::move(observer);
}

void AtomicFile::set_open_refusal(std::function<int(const std::filesystem::path&)> refusal) {
    open_refusal() = std::move(refusal);
}

bool AtomicFile::write_atomic(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
    const std::string shown = path_to_utf8(path);
    if (!path.has_filename()) {
        set_error(error, "Cannot save \"" + shown + "\": the path names no file. Give a file name such as save1.dat.");
        return false;
    }
    // The temporary goes in the target's own folder because a rename cannot cross file systems.
    std::filesystem::path dir = path.parent_path();
    if (dir.empty()) dir = ".";

    int fd = -1;
    std::filesystem::path temp;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = temp_name_for(dir, path);
        fd = file_calls::create_new(temp);
        // A taken name is worth another try with a new one; other errors end the loop.
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        int err = errno;
        set_error(error, "Cannot save \"" + shown + "\": no temporary file can be made in \"" + path_to_utf8(dir) +
                             "\" (" + errno_text(err) + "). Check that the folder exists and can be written to.");
        return false;
    }
    TempFile file(fd, temp);

    int err = 0;
    step("write");
    if (!write_fully(file.fd(), bytes, err)) {
        set_error(error, "Cannot save \"" + shown + "\": writing failed (" + errno_text(err) +
                             "). Free some disk space or check the disk; the old file is unchanged.");
        return false;
    }
    step("flush");
    // Flushed before the rename, or a power cut could leave the new name on a file whose content
    // never reached the disk.
    if (!file_calls::flush(file.fd())) {
        err = errno;
        set_error(error, "Cannot save \"" + shown + "\": the data could not be flushed to disk (" + errno_text(err) +
                             "). Check the disk; the old file is unchanged.");
        return false;
    }
    if (file.close_now() != 0) {
        err = errno;
        set_error(error, "Cannot save \"" + shown + "\": closing the temporary file failed (" + errno_text(err) +
                             "). Check the disk; the old file is unchanged.");
        return false;
    }
    step("rename");
    if (!file_calls::replace(file.path(), path)) {
        err = errno;
        set_error(error, "Cannot save \"" + shown + "\": it cannot be replaced (" + errno_text(err) +
                             "). Check that the path names a file, not a folder; the old file is unchanged.");
        return false;
    }
    file.release();

    // The rename is the commit; syncing the folder makes it survive a power
    // cut. Some file systems cannot sync a folder, and the new content is in
    // place either way, so a failure here does not turn the save into a failure.
    step("flush folder");
    file_calls::flush_folder(dir);
    return true;
}

// Writes straight to the file, unlike write_atomic: a failure part-way can leave some of the new
// bytes at its end.
bool AtomicFile::append(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
    int fd = file_calls::open_append(path);
    if (fd < 0) {
        set_error(error, "Cannot open \"" + path_to_utf8(path) + "\" (" + errno_text(errno) + "). Check its permissions.");
        return false;
    }
    int err = 0;
    bool ok = write_fully(fd, bytes, err);
    // close stands first so it runs even after a failed write; its own error counts when the write
    // went well.
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) set_error(error, "Cannot write \"" + path_to_utf8(path) + "\" (" + errno_text(err) + ").");
    return ok;
}

// Returns the whole content, or nothing with a message. io_failed becomes true when the system
// would not open or read the file; a missing file, a folder, another wrong kind or too large a
// size leaves it false, which lets load_value tell refusal from damage.
std::optional<std::string> AtomicFile::read_all(const std::filesystem::path& path, std::string* error,
                                                std::uint64_t max_bytes, bool* io_failed) {
    const std::string shown = path_to_utf8(path);
    if (io_failed) *io_failed = false;
    // A named pipe or a device in place of the file would block the open
    // itself: look first (and open_read does not block either, in case it
    // changes between the look and the open).
    std::error_code look_ec;
    std::filesystem::file_status before = std::filesystem::status(path, look_ec);
    // A missing file or a failed look goes on to the open, whose errno gives the message.
    if (!look_ec && std::filesystem::exists(before) && !std::filesystem::is_regular_file(before)) {
        set_error(error, "\"" + shown + "\" is not a regular file. Give the path of a file.");
        return std::nullopt;
    }
    int fd = open_for_reading(path);
    if (fd < 0) {
        int err = errno;
        if (err == ENOENT) {
            set_error(error, "There is no file \"" + shown + "\".");
        } else {
            set_error(error, "Cannot open \"" + shown + "\" (" + errno_text(err) + "). Check its permissions.");
            // A folder opened for reading fails with EISDIR: that is a
            // wrong kind of file, not a refusal.
            if (io_failed && err != EISDIR) *io_failed = true;
        }
        return std::nullopt;
    }
    // Asked of the open descriptor, so the answer is about the very file being read even if the
    // path has changed since the first look.
    std::optional<std::uint64_t> size = file_calls::regular_file_size(fd);
    if (!size) {
        ::close(fd);
        set_error(error, "\"" + shown + "\" is not a regular file. Give the path of a file.");
        return std::nullopt;
    }
    // Checked before reserve, so an oversized file costs no memory.
    if (*size > max_bytes) {
        ::close(fd);
        set_error(error, "\"" + shown + "\" is " + std::to_string(*size) + " bytes, more than the " +
                             std::to_string(max_bytes) + " a file of this kind can hold; it is treated as damaged.");
        return std::nullopt;
    }
    std::string content;
    content.reserve(static_cast<std::size_t>(*size));
    char buf[65536];
    for (;;) {
        // Reads to the end rather than counting to size, since the file may have grown or shrunk
        // meanwhile.
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            set_error(error, "Reading \"" + shown + "\" failed (" + errno_text(err) + "). Check the disk.");
            if (io_failed) *io_failed = err != EISDIR;
            return std::nullopt;
        }
        if (n == 0) break;
        content.append(buf, static_cast<std::size_t>(n));
        // A file that grows while it is read is held to the same limit.
        if (content.size() > max_bytes) {
            ::close(fd);
            set_error(error, "\"" + shown + "\" grew past " + std::to_string(max_bytes) +
                                 " bytes while it was read; it is treated as damaged.");
            return std::nullopt;
        }
    }
    ::close(fd);
    return content;
}

bool AtomicFile::store_value(const std::filesystem::path& path, const Value& value, std::string* error) {
    std::string why;
    std::string bytes = ValueCodec::encode(value, &why);
    // An empty encoding stands for failure here, so the existing file is not touched.
    if (bytes.empty()) {
        set_error(error, "Cannot save \"" + path_to_utf8(path) + "\": " + why);
        return false;
    }
    return write_atomic(path, bytes, error);
}

// Sorts the outcomes for the caller: missing sets neither flag, a refused open or read sets
// io_failed, and an unusable or undecodable file sets damaged.
Value AtomicFile::load_value(const std::filesystem::path& path, std::string* error, bool* damaged, bool* io_failed) {
    if (damaged) *damaged = false;
    std::error_code ec;
    // Looks at a link itself, not at its target: a link to nowhere counts as there, so read_all's
    // "no file" is reported as damage.
    auto status = std::filesystem::symlink_status(path, ec);
    bool there = !ec && status.type() != std::filesystem::file_type::not_found;
    bool refused = false;
    auto bytes = read_all(path, error, MAX_VALUE_FILE_BYTES, &refused);
    if (io_failed) *io_failed = refused;
    if (!bytes) {
        // Missing is not damaged, and neither is a file the system will not
        // hand over; anything else that is there but unusable is.
        if (damaged && there && !refused) *damaged = true;
        return {};
    }
    std::string why;
    Value value = ValueCodec::decode(*bytes, &why);
    // Success is judged by the empty message, not by the value, which is returned either way.
    if (!why.empty()) {
        set_error(error, "\"" + path_to_utf8(path) + "\" is corrupt. " + why);
        if (damaged) *damaged = true;
    }
    return value;
}

std::filesystem::path AtomicFile::move_aside_damaged(const std::filesystem::path& path, std::string* error) {
    namespace fs = std::filesystem;
    // The time to the microsecond: names sort by when they were moved aside.
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    long micros = static_cast<long>(
        std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() % 1000000);
    std::tm local = local_tm(seconds);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::error_code ec;
    fs::path aside;
    do {
        // Padded to six digits so that names sort as text: 000042 comes before 000100. If the name
        // is taken the next microsecond is tried, and 999999 wraps to 000000.
        char micro_part[16];
        std::snprintf(micro_part, sizeof micro_part, "%06ld", micros++ % 1000000);
        aside = path.parent_path() / path_from_utf8(path_to_utf8(path.filename()) + ".damaged-" + stamp + "-" + micro_part);
    } while (fs::exists(fs::symlink_status(aside, ec)));
    // The search for a free name comes first because replace overwrites what it finds.
    if (!file_calls::replace(path, aside)) {
        int err = errno;
        set_error(error, "Cannot move the damaged file \"" + path_to_utf8(path) + "\" aside (" + errno_text(err) + ").");
        return {};
    }
    // Only the newest copies stay; the stamp sorts them by time.
    std::vector<fs::path> copies;
    std::string prefix = path_to_utf8(path.filename()) + ".damaged-";
    for (const auto& entry : fs::directory_iterator(path.parent_path(), ec))
        if (path_to_utf8(entry.path().filename()).rfind(prefix, 0) == 0) copies.push_back(entry.path());
    // Newest first, so the loop below deletes from the oldest end. A copy that cannot be deleted
    // is passed over; the move has already succeeded.
    std::sort(copies.begin(), copies.end(), [](const fs::path& a, const fs::path& b) {
        return path_to_utf8(a.filename()) > path_to_utf8(b.filename());
    });
    for (std::size_t i = DAMAGED_COPIES_KEPT; i < copies.size(); ++i) fs::remove(copies[i], ec);
    return aside;
}

// Returns how many files it deleted; a folder that cannot be listed gives 0.
int AtomicFile::remove_stale_temporaries(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    // The names temp_name_for makes: "." NAME "." PID "-" N "-" R ".tmp".
    static const std::regex pattern(R"(^\..+\.([0-9]+)-[0-9]+-[0-9]+\.tmp$)");
    int removed = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        std::string name = path_to_utf8(entry.path().filename());
        std::smatch m;
        if (!std::regex_match(name, m, pattern)) continue;
        std::error_code type_ec;
        if (!entry.is_regular_file(type_ec)) continue;
        std::uint64_t pid = std::strtoull(m[1].str().c_str(), nullptr, 10);
        // A writer that still runs (another copy of the game, or this one)
        // keeps its file.
        if (pid == process_id() || process_is_running(pid)) continue;
        // Counts a file when this call deleted it, not when another process got there first.
        if (fs::remove(entry.path(), type_ec)) ++removed;
    }
    return removed;
}

}  // namespace qm
