#pragma once
// The mouse pointer's picture. The game sets its own cursor image once at
// start; a headless run has no pointer, so there it only checks the file.
#include <string>

struct SDL_Cursor;

namespace qm {

class Cursor {
public:
    // Makes the picture (PNG or SVG, relative to the resource folder) the
    // pointer, with its hot spot at (hot_x, hot_y). False, with a developer
    // message, when the file is missing or unreadable; the pointer then
    // stays as it was.
    static bool set_image(const std::string& resource_path, int hot_x = 0, int hot_y = 0);
    // Back to the system's arrow.
    static void reset();
    static bool has_custom_image() { return cursor_ != nullptr; }

private:
    static SDL_Cursor* cursor_;
};

}  // namespace qm
