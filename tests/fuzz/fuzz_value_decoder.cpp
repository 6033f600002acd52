// Fuzz target for the value-file decoder: any bytes must decode to a value or
// to null with a message, without crashing, and whatever decodes must survive
// another encode and decode unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/files/ValueCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    qm::Value value = qm::ValueCodec::decode(bytes, &error);
    if (!error.empty()) {
        if (!value.is_null()) std::abort();  // a failed decode must give null
        return 0;
    }
    std::string again = qm::ValueCodec::encode(value, &error);
    if (again.empty()) std::abort();  // whatever decodes can be encoded
    std::string second_error;
    qm::Value back = qm::ValueCodec::decode(again, &second_error);
    if (!second_error.empty() || !(back == value)) std::abort();
    if (qm::ValueCodec::encode(back) != again) std::abort();
    return 0;
}
