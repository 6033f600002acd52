#pragma once
// `quillmoor --contact-sheet DIR`: every drawn picture at once, for a
// reviewer. Renders each scene picture, both first frames of every figure,
// every gallery button and the loose pieces (street shadows, completion
// figures, notification icon), each labelled with its key, into one PNG
// per group in DIR.
#include <filesystem>
#include <ostream>

namespace qm {

int contact_sheet_command(const std::filesystem::path& out_dir, std::ostream& out, std::ostream& err);

}  // namespace qm
