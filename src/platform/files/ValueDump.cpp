/*
 * Prints a value file as readable text: it checks that the path exists, reads the bytes, decodes
 * them and writes the text to out, while a step that fails reports on err and returns 1.
 */
#include "platform/files/ValueDump.h"

#include <filesystem>
#include <ostream>
#include <system_error>

#include "platform/files/AtomicFile.h"
#include "platform/files/Portable.h"
#include "platform/files/ValueCodec.h"

namespace qm {

int dump_value_file(const std::string& path, std::ostream& out, std::ostream& err) {
    // The name is UTF-8 (the command line's, on every system).
    const std::filesystem::path file = path_from_utf8(path);
    // With an error_code, exists returns false on failure instead of throwing.
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        err << "quillmoor --dump: there is no file \"" << path
            << "\". Give the path of a value file, such as the save1.dat in the user data folder.\n";
        return 1;
    }
    std::string why;
    auto bytes = AtomicFile::read_all(file, &why, AtomicFile::MAX_VALUE_FILE_BYTES);
    if (!bytes) {
        err << "quillmoor --dump: " << why << "\n";
        return 1;
    }
    Value value = ValueCodec::decode(*bytes, &why);
    // Null is a legal stored value, so the message, not the result, tells failure from success.
    if (!why.empty()) {
        err << "quillmoor --dump: \"" << path << "\" is corrupt, so the game reads it as empty (null). " << why
            << "\n";
        return 1;
    }
    out << value.to_text() << "\n";
    return 0;
}

}  // namespace qm
