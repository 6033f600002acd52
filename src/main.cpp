// quillmoor: the game, its headless runs and its developer commands.
#include "app/Main.h"

int main(int argc, char** argv) { return qm::game_main(argc, argv); }
