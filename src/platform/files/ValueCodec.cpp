/*
 * Turns a Value into MessagePack bytes and back. Encoding walks the value recursively and packs
 * what it meets into a string. Decoding lets msgpack's parser call a visitor that keeps a stack of
 * the open containers and hands a finished value to its parent, the outermost one becoming the
 * result. Both directions count nesting against Value::MAX_DEPTH. A failure travels up as false,
 * with the reason kept in the Encoder or the visitor, and encode and decode wrap that reason into
 * the caller's message.
 */
#include "platform/files/ValueCodec.h"

#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>
#include <vector>

#include <msgpack.hpp>

namespace qm {

namespace {

// error may be null, the default in both public functions. It is written on failure alone, so a
// caller that tests the string to detect failure must pass it in empty.
void set_error(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

// What msgpack's packer writes into.
struct StringSink {
    std::string& out;
    void write(const char* data, std::size_t size) { out.append(data, size); }
};

class Encoder {
public:
    explicit Encoder(std::string& out) : sink_{out}, packer_(sink_) {}

    // depth is the level v has if it is a container; encode starts at 1. Scalars return before the
    // depth test, so a number inside a container at level 64 still packs, while a container there
    // would be level 65 and is refused. After false, the output holds a partial encoding that must
    // be dropped.
    bool pack(const Value& v, int depth) {
        switch (v.type()) {
        case Value::Type::Null: packer_.pack_nil(); return true;
        case Value::Type::Bool: v.as_bool() ? packer_.pack_true() : packer_.pack_false(); return true;
        // pack_int64 picks the shortest form that fits, so 5 takes one byte. Numbers of zero and
        // up come back through visit_positive_integer, the others through visit_negative_integer.
        case Value::Type::Int: packer_.pack_int64(v.as_int()); return true;
        case Value::Type::Real: pack_float64(v.as_real()); return true;
        case Value::Type::String: {
            const std::string& s = v.as_string();
            // The length header has 32 bits. Without this test the cast below would cut the length
            // and the body would no longer match it.
            if (s.size() > std::numeric_limits<std::uint32_t>::max()) return fail("a string is longer than 4 GiB");
            packer_.pack_str(static_cast<std::uint32_t>(s.size()));
            packer_.pack_str_body(s.data(), static_cast<std::uint32_t>(s.size()));
            return true;
        }
        case Value::Type::Array:
        case Value::Type::Dict: break;
        }
        // This also ends the recursion for a container that holds itself: the first refusal
        // unwinds through every caller.
        if (depth > Value::MAX_DEPTH)
            return fail("the value nests more than " + std::to_string(Value::MAX_DEPTH) +
                        " arrays and dictionaries deep (does a container hold itself?)");
        if (v.size() > std::numeric_limits<std::uint32_t>::max()) return fail("a container holds over 4 billion entries");
        auto count = static_cast<std::uint32_t>(v.size());
        if (v.is_array()) {
            packer_.pack_array(count);
            for (const auto& element : v.elements())
                if (!pack(element, depth + 1)) return false;
        } else {
            // Keys and values alternate in insertion order, which is how the order survives a
            // round trip. A key goes through pack as well and so keeps its kind.
            packer_.pack_map(count);
            for (const auto& [key, value] : v.items())
                if (!pack(key, depth + 1) || !pack(value, depth + 1)) return false;
        }
        return true;
    }

    const std::string& error() const { return error_; }

private:
    // Always the 8-byte float form. msgpack's own pack_double writes a real
    // with no fraction, such as 2.0, as a whole number, and it would read back
    // as the whole number 2.
    void pack_float64(double d) {
        std::uint64_t bits;
        std::memcpy(&bits, &d, sizeof bits);
        char buf[9];
        buf[0] = static_cast<char>(0xcb);
        // MessagePack wants the highest byte first: i = 0 shifts by 56, i = 7 by 0. The real 2.0
        // has the bits 0x4000000000000000 and is written as cb 40 followed by seven zero bytes.
        for (int i = 0; i < 8; ++i) buf[1 + i] = static_cast<char>((bits >> (56 - 8 * i)) & 0xff);
        sink_.write(buf, sizeof buf);
    }

    bool fail(std::string message) {
        error_ = std::move(message);
        return false;
    }

    // packer_ keeps a reference to sink_, so sink_ must be declared, and thereby built, first.
    // Copying an Encoder would leave the copy's packer writing through the original's sink.
    StringSink sink_;
    msgpack::packer<StringSink> packer_;
    std::string error_;
};

// Builds the Value straight from msgpack's parser events. Containers grow as
// their elements arrive instead of being sized from the count in the data, so
// a forged count cannot make the decoder allocate more than the bytes justify.
//
// Memory is held to a fixed multiple of the input as well: every value made
// is charged about what it costs in memory, and a file whose values would
// cost more than the budget (a few bytes that each become a whole
// dictionary) is refused as damaged.
class DecodeVisitor : public msgpack::null_visitor {
public:
    // For 100 bytes of input the budget is 100 * 32 + 1048576 = 1051776 bytes.
    explicit DecodeVisitor(std::size_t input_bytes)
        : budget_(input_bytes * ValueCodec::MEMORY_PER_INPUT_BYTE + ValueCodec::MEMORY_FLOOR) {}

    bool visit_nil() { return emit(Value()); }
    bool visit_boolean(bool b) { return emit(Value(b)); }
    bool visit_positive_integer(std::uint64_t u) {
        // The cast below would turn anything above the signed maximum into a negative number.
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return fail("a whole number is larger than a 64-bit signed number can hold");
        return emit(Value(static_cast<std::int64_t>(u)));
    }
    bool visit_negative_integer(std::int64_t i) { return emit(Value(i)); }
    bool visit_float32(float f) { return emit(Value(static_cast<double>(f))); }
    bool visit_float64(double d) { return emit(Value(d)); }
    bool visit_str(const char* data, std::uint32_t size) {
        return emit(size ? Value(std::string(data, size)) : Value(std::string()));
    }
    bool visit_bin(const char*, std::uint32_t) { return fail("it holds binary data, which value files never contain"); }
    bool visit_ext(const char*, std::uint32_t) { return fail("it holds extension data, which value files never contain"); }

    // The charge comes before the container is made, so nothing is built once the budget is gone.
    // The container is charged again as a value slot when it closes and passes through emit.
    bool start_array(std::uint32_t) { return charge(ARRAY_COST) && open(Value::array()); }
    bool end_array() { return close(); }
    bool start_map(std::uint32_t) { return charge(DICT_COST) && open(Value::dict()); }
    bool end_map() { return close(); }
    // The parser calls this inside a map, so the top frame is that map's. While the flag is set,
    // emit stores a scalar as the key and open refuses containers.
    bool start_map_key() {
        stack_.back().reading_key = true;
        return true;
    }
    bool end_map_key() {
        stack_.back().reading_key = false;
        return true;
    }

    // Here, as in fail, the first reason recorded wins, so a later and vaguer one cannot replace
    // it.
    void parse_error(std::size_t, std::size_t error_offset) {
        if (error_.empty()) error_ = "byte " + std::to_string(error_offset) + " does not start any MessagePack value";
    }
    void insufficient_bytes(std::size_t, std::size_t) {
        if (error_.empty()) error_ = "the data ends in the middle of a value (cut short?)";
    }

    // Moves the result out, so call it once, after a successful parse.
    Value take_result() { return std::move(result_); }
    const std::string& error() const { return error_; }

private:
    // A container still being filled, with the key that waits for its value. It joins its parent
    // when it ends, not when it starts.
    struct Frame {
        Value container;
        Value key;
        bool reading_key = false;
    };

    bool open(Value container) {
        if (!stack_.empty() && stack_.back().reading_key)
            return fail("a dictionary key is an array or a dictionary; keys must be scalars");
        // The stack size is the number of open containers: with 64 open, the next is refused. This
        // is the same limit the Encoder keeps, so nesting that encode accepts also decodes.
        if (stack_.size() >= static_cast<std::size_t>(Value::MAX_DEPTH))
            return fail("it nests more than " + std::to_string(Value::MAX_DEPTH) + " arrays and dictionaries deep");
        stack_.push_back(Frame{std::move(container), Value(), false});
        return true;
    }

    // The frame must be popped before emit runs, since emit stores into the top of the stack,
    // which has to be the parent by then.
    bool close() {
        Value done = std::move(stack_.back().container);
        stack_.pop_back();
        return emit(std::move(done));
    }

    // Rough memory costs: a value slot, a string's characters, a container's
    // own block, and a dictionary entry's index node.
    static constexpr std::size_t VALUE_COST = sizeof(Value) + 8;
    static constexpr std::size_t ARRAY_COST = 64;
    static constexpr std::size_t DICT_COST = 192;
    static constexpr std::size_t ENTRY_COST = 96;

    // Charges add up over the whole decode and are not given back. A refusal returns false, which
    // stops the parser.
    bool charge(std::size_t cost) {
        spent_ += cost;
        if (spent_ <= budget_) return true;
        return fail("its values would take more memory than a file of its size can justify (crafted or damaged)");
    }

    // Scalars and closed containers all arrive here and go to one of four places: the result when
    // nothing is open, the end of an array, the pending key, or the dictionary under that key.
    bool emit(Value v) {
        std::size_t cost = VALUE_COST + (v.is_string() ? v.as_string().size() : 0);
        // The entry cost is added with the value and not with the key, so an entry pays it once.
        if (!stack_.empty() && stack_.back().container.is_dict() && !stack_.back().reading_key) cost += ENTRY_COST;
        if (!charge(cost)) return false;
        if (stack_.empty()) {
            result_ = std::move(v);
            return true;
        }
        Frame& top = stack_.back();
        if (top.container.is_array()) {
            top.container.push_back(std::move(v));
        } else if (top.reading_key) {
            top.key = std::move(v);
        } else {
            // The test must come before set, which could not report the repeat. The whole number 1
            // and the real 1.0 are different keys and may both appear.
            if (top.container.has(top.key))
                return fail("the dictionary key " + top.key.to_text() + " appears twice");
            top.container.set(top.key, std::move(v));
        }
        return true;
    }

    bool fail(std::string message) {
        if (error_.empty()) error_ = std::move(message);
        return false;
    }

    std::vector<Frame> stack_;
    Value result_;
    std::string error_;
    std::size_t budget_;
    std::size_t spent_ = 0;
};

}  // namespace

std::string ValueCodec::encode(const Value& value, std::string* error) {
    std::string out;
    Encoder encoder(out);
    if (!encoder.pack(value, 1)) {
        set_error(error, "Cannot encode the value: " + encoder.error() + ".");
        return {};
    }
    return out;
}

Value ValueCodec::decode(std::string_view bytes, std::string* error) {
    // Even null takes one byte in MessagePack, so empty input cannot be an encoding and gets a
    // message of its own.
    if (bytes.empty()) {
        set_error(error, "The data is empty; a value file always holds one value.");
        return {};
    }
    // Building strings and containers can throw, for example std::bad_alloc. The handlers below
    // turn that into null and a message.
    try {
        DecodeVisitor visitor(bytes.size());
        std::size_t offset = 0;
        bool ok = msgpack::parse(bytes.data(), bytes.size(), offset, visitor);
        if (!ok) {
            std::string why = visitor.error().empty() ? std::string("it is not MessagePack") : visitor.error();
            set_error(error, "The data holds no readable value: " + why + ".");
            return {};
        }
        // The parser stops after one value and leaves offset just past it. The bytes c0 c0 hold a
        // null that ends at offset 1, so one byte is left over and the data is refused.
        if (offset != bytes.size()) {
            set_error(error, "The data holds no readable value: " + std::to_string(bytes.size() - offset) +
                                 " stray bytes follow the value at byte " + std::to_string(offset) + ".");
            return {};
        }
        return visitor.take_result();
    } catch (const std::exception& e) {
        set_error(error, std::string("The data holds no readable value: ") + e.what() + ".");
    } catch (...) {
        set_error(error, "The data holds no readable value.");
    }
    return {};
}

}  // namespace qm
