// The Windows side of Trash: the recycle bin, through the shell.
#include <windows.h>
#include <shellapi.h>

#include <system_error>

#include "platform/files/Portable.h"
#include "platform/files/Trash.h"

namespace qm {

namespace fs = std::filesystem;

fs::path Trash::trash_dir() { return {}; }

const char* Trash::what_deleting_does() { return "The save goes to the Recycle Bin,\nwhere it can still be restored."; }

bool Trash::move_to_trash(const fs::path& file, std::string* error) {
    auto fail = [&](std::string reason) {
        if (error) *error = std::move(reason);
        return false;
    };
    if (file.empty()) return fail("No file was named to move to the trash.");

    std::error_code ec;
    fs::path absolute = fs::absolute(file, ec).lexically_normal();
    const std::string shown = path_to_utf8(absolute);
    if (ec || !absolute.has_filename())
        return fail("Cannot move \"" + path_to_utf8(file) + "\" to the trash: not a file name.");
    fs::file_status status = fs::symlink_status(absolute, ec);
    if (!fs::exists(status)) return fail("Cannot move " + shown + " to the trash: it does not exist.");
    if (fs::is_directory(status))
        return fail("Cannot move " + shown + " to the trash: it is a folder, and only files are moved.");

    // The shell wants a list of names, each ended by a NUL, the list by another.
    std::wstring from = absolute.wstring();
    from.push_back(L'\0');
    SHFILEOPSTRUCTW op{};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    // ALLOWUNDO sends the file to the recycle bin. Where there is no bin (a
    // network drive, a bin too small), WANTNUKEWARNING makes the shell ask
    // the player before anything is destroyed, despite NOCONFIRMATION.
    op.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT | FOF_WANTNUKEWARNING;
    int rc = ::SHFileOperationW(&op);
    if (rc != 0 || op.fAnyOperationsAborted)
        return fail("Cannot move " + shown + " to the recycle bin (the shell reported " +
                    (rc != 0 ? "error " + std::to_string(rc) : std::string("that it was cancelled")) +
                    "). Close any program that has the file open and try again.");
    // The shell may report success for a file it could not take (one held
    // open by another program): only a file that is gone counts.
    if (fs::exists(fs::symlink_status(absolute, ec)))
        return fail("Cannot move " + shown + " to the recycle bin: it is still in its place. "
                    "Close any program that has the file open and try again.");
    return true;
}

}  // namespace qm
