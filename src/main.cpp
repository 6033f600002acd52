// quillmoor: the game, its headless runs and its developer commands.
// SDL.h comes first: on Windows it turns main into the SDL_main that SDL's
// own WinMain starts.
#include <SDL.h>

#include "app/Main.h"

int main(int argc, char** argv) { return qm::game_main(argc, argv); }
