#pragma once
// Figures for the benchmark program: how long the game takes to read and
// check its three story tables from disk, without the shared cache.
#include <filesystem>

namespace qm {

// Reads Story1.txt to Story3.txt afresh from `story_dir` (the game's
// data/story when empty), checks their references, and returns the
// milliseconds it took; a negative number when a table cannot be read.
double bench_story_load_ms(const std::filesystem::path& story_dir = {});

}  // namespace qm
