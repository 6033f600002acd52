// The browser side of Trash: there is no trash in the page's storage, so the
// file is deleted, and the deletion kept.
#include <system_error>

#include "platform/files/FileCalls.h"
#include "platform/files/Portable.h"
#include "platform/files/Trash.h"

namespace qm {

namespace fs = std::filesystem;

fs::path Trash::trash_dir() { return {}; }

// The page's storage has no trash: the file is erased.
const char* Trash::what_deleting_does() { return "The save is erased from this browser\nfor good: it cannot be restored."; }

bool Trash::move_to_trash(const fs::path& file, std::string* error) {
    auto fail = [&](std::string reason) {
        if (error) *error = std::move(reason);
        return false;
    };
    if (file.empty()) return fail("No file was named to move to the trash.");
    std::error_code ec;
    fs::path absolute = fs::absolute(file, ec).lexically_normal();
    const std::string shown = path_to_utf8(absolute);
    fs::file_status status = fs::symlink_status(absolute, ec);
    if (!fs::exists(status)) return fail("Cannot delete " + shown + ": it does not exist.");
    if (fs::is_directory(status)) return fail("Cannot delete " + shown + ": it is a folder, and only files are deleted.");
    if (!file_calls::remove(absolute)) return fail("Cannot delete " + shown + ".");
    return true;
}

}  // namespace qm
