#pragma once
// The developer's look into a value file: `quillmoor --dump FILE` prints the
// value a save, settings or counters file holds, in the readable form of
// Value::to_text, so one can see what the game has stored and with which kinds.
#include <iosfwd>
#include <string>

namespace qm {

// Prints the file's value on out and returns 0. A file that is missing, cannot
// be read or holds no readable value gets a message on err saying so, and the
// result 1.
int dump_value_file(const std::string& path, std::ostream& out, std::ostream& err);

}  // namespace qm
