#pragma once
// The program's entry: reads the command line, runs a developer command
// (--dump, --check-story, --export-story) or starts the game.
namespace qm {
int game_main(int argc, char** argv);
}
