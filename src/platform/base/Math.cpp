/*
 * Parses a hex colour into channels from 0 to 1, reporting failure through an optional flag.
 */
#include "platform/base/Math.h"

namespace qm {

Color Color::from_hex(const std::string& hex, bool* ok) {
    auto fail = [&] {
        if (ok) *ok = false;
        return Color::white();
    };
    std::string h = hex;
    if (!h.empty() && h[0] == '#') h.erase(0, 1);
    if (h.size() != 6 && h.size() != 8) return fail();
    // Alpha stays 255, opaque, when only six digits are given.
    unsigned v[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < h.size() / 2; ++i) {
        unsigned byte = 0;
        for (int k = 0; k < 2; ++k) {
            char c = h[i * 2 + k];
            int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
            if (d < 0) return fail();
            // The first digit is the high one: "80" gives 8 * 16 + 0 = 128, about 0.502 once
            // divided by 255.
            byte = byte * 16 + static_cast<unsigned>(d);
        }
        v[i] = byte;
    }
    if (ok) *ok = true;
    return {v[0] / 255.0, v[1] / 255.0, v[2] / 255.0, v[3] / 255.0};
}

}  // namespace qm
