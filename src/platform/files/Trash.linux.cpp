// The Linux side of Trash: the shared trash folder of Linux desktops.
#include "platform/files/Trash.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>

#include "platform/files/Portable.h"
#include "platform/files/UserDir.h"

namespace qm {

namespace fs = std::filesystem;

namespace {

// The trash folders hold other programs' files too; only their owner may look in.
bool make_private_dir(const fs::path& dir, std::string* why) {
    if (::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST) {
        struct stat st{};
        if (::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
        *why = dir.string() + " is not a folder";
        return false;
    }
    *why = "cannot create " + dir.string() + ": " + std::strerror(errno);
    return false;
}

// "save1.dat", then "save1.2.dat", "save1.3.dat", ...
std::string candidate_name(const fs::path& original, int n) {
    if (n == 1) return original.filename().string();
    return original.stem().string() + "." + std::to_string(n) + original.extension().string();
}

std::string deletion_date() {
    std::tm tm = local_tm(std::time(nullptr));
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &tm);
    return text;
}

bool write_all(int fd, const std::string& text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Copies across file systems, then removes the original. On failure the
// original stays and no copy is left.
bool copy_then_remove(const fs::path& from, const fs::path& to, std::string* why) {
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(from, ec)))
        fs::copy_symlink(from, to, ec);
    else
        fs::copy_file(from, to, fs::copy_options::none, ec);
    if (ec) {
        *why = "copying it across file systems failed: " + ec.message();
        std::error_code ignore;
        if (ec != std::errc::file_exists) fs::remove(to, ignore);
        return false;
    }
    if (!fs::remove(from, ec)) {
        *why = "it was copied, but the original cannot be removed: " + ec.message();
        std::error_code ignore;
        fs::remove(to, ignore);
        return false;
    }
    return true;
}

bool move_into(const fs::path& from, const fs::path& to, std::string* why) {
    // RENAME_NOREPLACE keeps a file that appeared under our name meanwhile.
    int rc = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) rc = ::rename(from.c_str(), to.c_str());
    if (rc == 0) return true;
    if (errno == EXDEV) return copy_then_remove(from, to, why);
    *why = std::strerror(errno);
    return false;
}

}  // namespace

const char* Trash::what_deleting_does() { return "The save goes to the trash,\nwhere it can still be restored."; }

fs::path Trash::trash_dir() {
    fs::path base = UserDir::xdg_data_home();
    return base.empty() ? fs::path{} : base / "Trash";
}

bool Trash::move_to_trash(const fs::path& file, std::string* error) {
    std::string why;
    auto fail = [&](std::string reason) {
        if (error) *error = std::move(reason);
        return false;
    };
    if (file.empty()) return fail("No file was named to move to the trash.");

    std::error_code ec;
    fs::path absolute = fs::absolute(file, ec).lexically_normal();
    if (ec || !absolute.has_filename()) return fail("Cannot move \"" + file.string() + "\" to the trash: not a file name.");
    // The folder's links are resolved for the record; the file's own link,
    // if it is one, is what goes to the trash.
    fs::path parent = fs::weakly_canonical(absolute.parent_path(), ec);
    if (!ec) absolute = parent / absolute.filename();

    fs::file_status status = fs::symlink_status(absolute, ec);
    if (!fs::exists(status)) return fail("Cannot move " + absolute.string() + " to the trash: it does not exist.");
    if (fs::is_directory(status))
        return fail("Cannot move " + absolute.string() + " to the trash: it is a folder, and only files are moved.");

    fs::path trash = trash_dir();
    if (trash.empty()) return fail("No trash folder is known: set HOME or XDG_DATA_HOME.");
    fs::create_directories(trash.parent_path(), ec);
    if (!make_private_dir(trash, &why) || !make_private_dir(trash / "files", &why) ||
        !make_private_dir(trash / "info", &why))
        return fail("Cannot use the trash: " + why + ".");

    const std::string info_text = "[Trash Info]\nPath=" + url_escape_path(absolute.string()) +
                                  "\nDeletionDate=" + deletion_date() + "\n";
    constexpr int MAX_TRIES = 10000;
    for (int n = 1; n <= MAX_TRIES; ++n) {
        std::string name = candidate_name(absolute, n);
        fs::path info = trash / "info" / (name + ".trashinfo");
        fs::path target = trash / "files" / name;
        // The info file is the claim on a name: creating it exclusively
        // means no other program trashing at the same moment takes it.
        int fd = ::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return fail("Cannot write " + info.string() + ": " + std::strerror(errno) + ".");
        }
        if (fs::exists(fs::symlink_status(target, ec))) {
            // A file without its info file still holds the name.
            ::close(fd);
            ::unlink(info.c_str());
            continue;
        }
        bool written = write_all(fd, info_text);
        if (::close(fd) != 0) written = false;
        if (!written) {
            ::unlink(info.c_str());
            return fail("Cannot write " + info.string() + ": " + std::strerror(errno) + ".");
        }
        if (move_into(absolute, target, &why)) return true;
        ::unlink(info.c_str());
        return fail("Cannot move " + absolute.string() + " to the trash: " + why + ".");
    }
    return fail("Cannot move " + absolute.string() + " to the trash: every name from " +
                candidate_name(absolute, 1) + " to " + candidate_name(absolute, MAX_TRIES) + " is taken.");
}

}  // namespace qm
