/*
 * Loads a picture into an SDL cursor and keeps that cursor in a static pointer, so it can be
 * replaced or freed later; a failure at any step leaves the previous pointer in use.
 */
#include "platform/draw/Cursor.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/files/OS.h"
#include "platform/files/Portable.h"
#include "platform/files/Resources.h"

namespace qm {

SDL_Cursor* Cursor::cursor_ = nullptr;

bool Cursor::set_image(const std::string& resource_path, int hot_x, int hot_y) {
    if (!Resources::exists(resource_path)) {
        OS::message("Cursor picture \"" + resource_path + "\" is missing from the resource folder " +
                    path_to_utf8(Resources::dir()) + ". Add it or fix the path.");
        return false;
    }
    // The file check above runs headless too. cursor_ stays null here, so has_custom_image() is
    // false although the call succeeds.
    if (OS::is_headless()) return true;
    SDL_Surface* picture = IMG_Load(path_to_utf8(Resources::path(resource_path)).c_str());
    if (!picture) {
        OS::message("Cursor picture \"" + resource_path + "\" cannot be read: " + IMG_GetError() + ".");
        return false;
    }
    SDL_Cursor* made = SDL_CreateColorCursor(picture, hot_x, hot_y);
    // SDL copies the pixels into the cursor, so the surface can go whether or not that worked.
    SDL_FreeSurface(picture);
    if (!made) {
        OS::message("Cursor picture \"" + resource_path + "\" cannot become the pointer: " + SDL_GetError() + ".");
        return false;
    }
    SDL_SetCursor(made);
    // The old cursor is freed only once it is no longer the one in use.
    if (cursor_) SDL_FreeCursor(cursor_);
    cursor_ = made;
    return true;
}

void Cursor::reset() {
    if (!cursor_) return;
    SDL_SetCursor(SDL_GetDefaultCursor());
    SDL_FreeCursor(cursor_);
    cursor_ = nullptr;
}

}  // namespace qm
