/*
 * Percent-encodes a path byte by byte for a URL, leaving slashes alone so the folders stay
 * separate.
 */
#include "platform/files/Trash.h"

namespace qm {

std::string Trash::url_escape_path(const std::string& path) {
    static const char* HEX = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '_' || c == '.' || c == '~' || c == '/';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            // The high four bits come first: byte 0xEB gives 14 and 11, hence "%EB".
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 15];
        }
    }
    return out;
}

}  // namespace qm
