/*
 * Checks that values survive the way to bytes and back, and that bytes which do not form one
 * complete, acceptable value are refused. A failed encode gives an empty string and a failed
 * decode gives null, each with an error text when the caller asks for one. Since null is also a
 * value that can be stored, the error text is what tells a refusal from a decoded null. The
 * helpers build nested arrays, a realistic save and raw byte strings, which the tests then encode,
 * cut, damage or forge.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "platform/files/ValueCodec.h"

using qm::Value;
using qm::ValueCodec;

namespace {

// Builds arrays inside each other from the outside in, and relies on copies of a container sharing
// its content: pushing into `inner` also changes what `top` holds. With 3 levels the loop runs
// twice and gives [[[]]]; with 1 it does not run and gives [].
Value nested_arrays(int levels) {
    Value inner = Value::array();
    Value top = inner;
    for (int i = 1; i < levels; ++i) {
        Value next = Value::array();
        inner.push_back(next);
        // Moves the handle on to the new innermost array; the one it pointed to before stays in
        // place inside `top`.
        inner = next;
    }
    return top;
}

// A slot as the office leaves it: week keys as whole numbers beside the
// string key "goals", null fields, targets in a set order, non-ASCII text.
Value sample_save() {
    // "monster2" goes in before "customer1", so a codec that sorted its keys would be caught.
    Value targets = Value::dict();
    targets.set("monster2", Value::dict({{"amount", 12000}, {"rate", 0.35}, {"collateral", nullptr}}));
    targets.set("customer1", Value::dict({{"amount", nullptr}, {"rate", 2.0}, {"collateral", "ring"}}));
    Value goals = Value::dict();
    // Five billion does not fit into 32 bits, so the budget also tests the wide integer form.
    goals.set(1, Value::dict({{"budget", std::int64_t{5'000'000'000}}, {"targets", targets}, {"end", false}}));
    Value progress = Value::dict();
    progress.set(1, Value::dict({{"customer1", Value::dict({{"customer1_intro", 3}})}}));
    progress.set("goals", goals);
    return Value::dict({{"progress", progress}, {"savetitle", "SEP-9-2024-7-5-3 ₱"}});
}

// Takes ints because values above 127 would not fit a signed char in a braced list. The result may
// contain zero bytes, which a plain literal would end at.
std::string bytes(std::initializer_list<int> list) {
    std::string out;
    for (int b : list) out += static_cast<char>(b);
    return out;
}

}  // namespace

TEST(ValueCodec, EveryKindComesBackExactly) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The kinds sit at the edges where a codec could mix them up: 7 beside 7.0 and "7", the keys 1
    // and "1", and integers just past 32 bits. The text with a zero byte is given its length, or
    // it would end at "a".
    const std::vector<std::pair<const char*, Value>> cases = {
        {"null", Value()},
        {"true", Value(true)},
        {"false", Value(false)},
        {"zero", Value(0)},
        {"small negative", Value(-33)},
        {"byte edge", Value(128)},
        {"above 2^32", Value((std::int64_t{1} << 32) + 5)},
        {"below -2^32", Value(-(std::int64_t{1} << 32) - 5)},
        {"int64 max", Value(std::numeric_limits<std::int64_t>::max())},
        {"int64 min", Value(std::numeric_limits<std::int64_t>::min())},
        {"whole real", Value(2.0)},
        {"negative zero", Value(-0.0)},
        {"huge real", Value(1e300)},
        {"tiny real", Value(5e-324)},
        {"infinity", Value(std::numeric_limits<double>::infinity())},
        {"NaN", Value(nan)},
        {"empty string", Value("")},
        {"non-ASCII string", Value("₱ 1,000 — Übermut 夜")},
        {"string with a zero byte", Value(std::string("a\0b", 3))},
        {"long string", Value(std::string(70000, 'x'))},
        {"empty array", Value::array()},
        {"empty dict", Value::dict()},
        {"array of every kind", Value::array({nullptr, true, 7, 7.0, "7", Value::array(), Value::dict()})},
        {"mixed keys in order", Value::dict({{"b", 1}, {1, "b"}, {"1", 2}, {1.5, 3}, {false, 4}, {nullptr, 5}})},
        {"deepest allowed nesting", nested_arrays(Value::MAX_DEPTH)},
        {"save data", sample_save()},
    };
    for (const auto& [name, value] : cases) {
        SCOPED_TRACE(name);
        std::string error;
        std::string encoded = ValueCodec::encode(value, &error);
        // Even null takes at least one byte, so an empty result can only mean failure.
        ASSERT_FALSE(encoded.empty()) << error;
        Value back = ValueCodec::decode(encoded, &error);
        EXPECT_EQ(back, value) << back.to_text();
        EXPECT_EQ(back.type(), value.type());
        // Encoding the decoded value again has to give the same bytes, which also catches
        // differences that the comparison might let pass.
        EXPECT_EQ(ValueCodec::encode(back), encoded);
    }
    // Negative zero equals zero as a number, so only the sign bit can show that it was kept.
    EXPECT_TRUE(std::signbit(ValueCodec::decode(ValueCodec::encode(-0.0)).as_real()));
}

TEST(ValueCodec, IntegerAndStringKeysStayApart) {
    Value back = ValueCodec::decode(ValueCodec::encode(sample_save()));
    Value progress = back.get("progress");
    ASSERT_EQ(progress.keys().size(), 2u);
    EXPECT_TRUE(progress.keys()[0].is_int());
    EXPECT_TRUE(progress.keys()[1].is_string());
    EXPECT_TRUE(progress.get("goals").keys()[0].is_int());
    // The whole number 1 is a key here, but its text form must not find it.
    EXPECT_FALSE(progress.has("1"));
    Value targets = progress.get("goals").get(1).get("targets");
    EXPECT_EQ(targets.keys()[0].as_string(), "monster2");
    EXPECT_TRUE(targets.get("customer1").get("amount").is_null());
    // The rate is 2.0: a codec that shortened whole reals to integers would fail here.
    EXPECT_TRUE(targets.get("customer1").get("rate").is_real());
}

TEST(ValueCodec, NestingDeeperThanTheLimitIsRefusedBothWays) {
    std::string error;
    // One level more than the deepest nesting that the round-trip test accepts.
    EXPECT_TRUE(ValueCodec::encode(nested_arrays(Value::MAX_DEPTH + 1), &error).empty());
    EXPECT_NE(error.find("nests"), std::string::npos) << error;

    Value loop = Value::dict();
    loop.set("self", loop);
    EXPECT_TRUE(ValueCodec::encode(loop).empty());
    loop.erase("self");  // a container that holds itself is never freed otherwise

    // Hand-made bytes: one-element arrays nested deeper than allowed, once just
    // past the limit and once far past it, where recursion would overflow.
    for (std::size_t levels : {std::size_t(Value::MAX_DEPTH) + 1, std::size_t(200000)}) {
        std::string deep(levels, '\x91');
        // Gives the innermost array its element, so the input is complete and only its depth can
        // be the reason for refusing it.
        deep += '\xc0';
        error.clear();
        EXPECT_TRUE(ValueCodec::decode(deep, &error).is_null());
        EXPECT_FALSE(error.empty());
    }
}

TEST(ValueCodec, EveryCutShortPrefixDecodesToNull) {
    std::string encoded = ValueCodec::encode(sample_save());
    // Makes sure the loop has a fair number of cuts to try; it begins with no bytes at all and
    // ends one byte short of the whole.
    ASSERT_GT(encoded.size(), 50u);
    for (std::size_t n = 0; n < encoded.size(); ++n) {
        std::string error;
        Value v = ValueCodec::decode(std::string_view(encoded).substr(0, n), &error);
        EXPECT_TRUE(v.is_null()) << "prefix of " << n << " bytes decoded to " << v.to_text();
        EXPECT_FALSE(error.empty()) << "prefix of " << n << " bytes gave no error";
    }
}

TEST(ValueCodec, StrayBytesAfterTheValueAreRefused) {
    std::string error;
    EXPECT_TRUE(ValueCodec::decode(ValueCodec::encode(Value::dict({{"a", 1}})) + "x", &error).is_null());
    EXPECT_NE(error.find("stray"), std::string::npos) << error;
}

TEST(ValueCodec, BytesThatAreNotOursAreRefused) {
    // The forged cases claim far more content than the bytes behind them can hold. A decoder that
    // set memory aside for the claim before checking it would ask for billions of entries.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"binary data", bytes({0xc4, 0x01, 0x00})},
        {"extension data", bytes({0xd4, 0x01, 0x00})},
        {"unsigned above int64", bytes({0xcf, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff})},
        {"array as key", bytes({0x81, 0x90, 0x00})},
        {"dict as key", bytes({0x81, 0x80, 0x00})},
        {"repeated key", bytes({0x82, 0x01, 0x01, 0x01, 0x02})},
        {"reserved byte", bytes({0xc1})},
        {"forged array count", bytes({0xdd, 0xff, 0xff, 0xff, 0xff, 0x00})},
        {"forged map count", bytes({0xdf, 0xff, 0xff, 0xff, 0xff, 0x00, 0x00})},
        {"forged string length", bytes({0xdb, 0xff, 0xff, 0xff, 0xff, 0x41})},
        {"nested forged counts", bytes({0xdd, 0xff, 0xff, 0xff, 0xff, 0xdd, 0xff, 0xff, 0xff, 0xff, 0xdd, 0xff, 0xff,
                                        0xff, 0xff})},
    };
    for (const auto& [name, data] : cases) {
        SCOPED_TRACE(name);
        std::string error;
        EXPECT_TRUE(ValueCodec::decode(data, &error).is_null());
        EXPECT_FALSE(error.empty());
    }
    // A 4-byte float from another writer is still a real.
    Value f = ValueCodec::decode(bytes({0xca, 0x3f, 0x80, 0x00, 0x00}));
    EXPECT_TRUE(f.is_real());
    EXPECT_EQ(f.as_real(), 1.0);
}

TEST(ValueCodec, RandomAndDamagedBytesNeverCrash) {
    // A fixed seed gives the same sequence on each run, so a failure can be repeated.
    std::mt19937 random(20240909);
    std::string valid = ValueCodec::encode(sample_save());
    int decoded = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string data;
        if (round % 2 == 0) {
            data.resize(random() % 48);
            for (auto& c : data) c = static_cast<char>(random());
        } else {
            // Between one and four bytes of a valid save are overwritten. That gets deeper into
            // the decoder than pure noise, and a changed byte inside a text can still leave a
            // valid value.
            data = valid;
            for (int flips = 1 + static_cast<int>(random() % 4); flips > 0; --flips)
                data[random() % data.size()] = static_cast<char>(random());
        }
        std::string error;
        Value v = ValueCodec::decode(data, &error);
        // The error text decides here, not null, because random bytes may well decode to a proper
        // null.
        if (!error.empty()) {
            EXPECT_TRUE(v.is_null());
            continue;
        }
        ++decoded;
        std::string again = ValueCodec::encode(v);
        ASSERT_FALSE(again.empty());
        EXPECT_EQ(ValueCodec::decode(again), v);
    }
    // Without this, a decoder that refused everything would pass the loop.
    EXPECT_GT(decoded, 0);
}

TEST(ValueCodec, BytesThatWouldEachBecomeAContainerAreRefusedWhileRealFilesDecode) {
    // An array of four million empty dictionaries: one byte each in the
    // file, hundreds of bytes each in memory.
    const std::size_t n = 4u << 20;
    std::string crafted = "\xdd";
    // Writes the count with its highest byte first: 4194304 is 0x00400000, so the bytes are 00 40
    // 00 00.
    for (int shift : {24, 16, 8, 0}) crafted += static_cast<char>((n >> shift) & 0xff);
    // The body really holds as many entries as the count says, so the input is well formed and
    // only the memory it would take speaks against it.
    crafted.append(n, '\x80');
    std::string error;
    EXPECT_TRUE(qm::ValueCodec::decode(crafted, &error).is_null());
    EXPECT_NE(error.find("more memory"), std::string::npos) << error;

    // A large file of the kind the game writes (seen-scene counters) is fine.
    Value counters = Value::dict();
    for (int i = 0; i < 60000; ++i) counters.set("customer" + std::to_string(i) + "_info_basic_info", i);
    std::string bytes = qm::ValueCodec::encode(counters);
    error.clear();
    EXPECT_EQ(qm::ValueCodec::decode(bytes, &error), counters) << error;
}
