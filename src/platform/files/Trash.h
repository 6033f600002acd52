#pragma once
// Moves a file to the desktop's trash, where the player can restore it. The
// game never deletes a save; this is how a slot is emptied.
//
// On Linux it is the shared trash layout of Linux desktops: the file goes to
// Trash/files/<name> and a Trash/info/<name>.trashinfo records where it
// came from and when. The trash lives in $XDG_DATA_HOME (or
// ~/.local/share). On Windows it is the recycle bin. The browser has no
// trash, so there the file is deleted.
#include <filesystem>
#include <string>

namespace qm {

class Trash {
public:
    // True only when the file has left its place and sits in the trash with
    // its info file. On false the file is where it was, nothing is left
    // behind in the trash, and `error` (when given) says why. Folders are
    // not taken.
    static bool move_to_trash(const std::filesystem::path& file, std::string* error = nullptr);

    // The trash folder in use (holding files/ and info/); empty where the
    // trash is not a folder of ours (Windows, the browser).
    static std::filesystem::path trash_dir();

    // What emptying a slot does to its file on this system, in the words the
    // confirmation box shows the player (two short lines).
    static const char* what_deleting_does();

    // Percent-encodes a path for the Path= line: every byte but letters,
    // digits, "-", "_", ".", "~" and "/".
    static std::string url_escape_path(const std::string& path);
};

}  // namespace qm
