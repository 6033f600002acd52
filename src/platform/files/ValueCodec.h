#pragma once
// The byte form of a Value, as the value files hold it: MessagePack. Every kind
// comes back exactly as written: whole numbers as 64-bit whole numbers, reals
// as doubles even when they have no fraction, dictionary keys with their kind
// and their order, strings byte for byte.
//
// Decoding takes any bytes at all, such as a file cut short by a crash or
// damaged on disk. Whatever it is given, it answers with a value or with null
// and a message; it never throws, never crashes and uses memory in proportion
// to the bytes it reads. Binary and extension data, keys that are containers,
// repeated keys, nesting deeper than Value::MAX_DEPTH and bytes left over after
// the value are all refused.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/files/Value.h"

namespace qm {

class ValueCodec {
public:
    // The bytes of the value; empty (never a valid encoding) with *error set
    // when the value nests deeper than Value::MAX_DEPTH, for example because a
    // container holds itself.
    static std::string encode(const Value& value, std::string* error = nullptr);

    // The value the bytes hold, or null with *error set when they hold none.
    static Value decode(std::string_view bytes, std::string* error = nullptr);

    // Decoding never builds values costing more than this many bytes of
    // memory per byte of input, plus the floor (small files of small
    // dictionaries are dear per byte and always fine).
    static constexpr std::size_t MEMORY_PER_INPUT_BYTE = 32;
    static constexpr std::size_t MEMORY_FLOOR = 1u << 20;
};

}  // namespace qm
