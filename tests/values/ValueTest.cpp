/*
 * Pins down how Value behaves in memory. Arrays and dictionaries are handles to shared content, so
 * a change through one holder shows in the others until a deep copy separates them. Reads are
 * forgiving and fall back to a default, while writes into the wrong kind throw. Kinds are kept
 * strictly apart in keys and in comparisons, and dictionaries keep the order of insertion. Tests
 * that make a container hold itself take that entry out again, since shared ownership would
 * otherwise keep it alive.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/files/Value.h"

using qm::Value;

namespace {

// Uses the text form of each key, so a string comes with its quotes and cannot be mistaken for a
// number.
std::vector<std::string> key_texts(const Value& dict) {
    std::vector<std::string> out;
    for (const auto& key : dict.keys()) out.push_back(key.to_text());
    return out;
}

}  // namespace

TEST(Value, DictionaryHandedToTwoHoldersIsOneDictionary) {
    Value goals = Value::dict();
    Value save = Value::dict({{"progress", Value::dict()}});
    save["progress"].set("goals", goals);
    Value roster_goals = save.get("progress").get("goals");

    roster_goals.set(1, Value::dict({{"budget", 50000}}));
    goals.set(2, "from the first holder");

    EXPECT_TRUE(same_object(goals, roster_goals));
    // One entry was added through each handle, so a count of 2 at the stored place proves that all
    // three see the same dictionary.
    EXPECT_EQ(save["progress"]["goals"].size(), 2u);
    EXPECT_EQ(goals.get(1).get("budget").as_int(), 50000);
    EXPECT_EQ(roster_goals.get(2).as_string(), "from the first holder");
}

TEST(Value, ArrayHandedOnIsSharedAndDeepCopyIsNot) {
    Value seen = Value::array({"first"});
    Value record = Value::dict({{"seen", seen}});
    // Copied before the second push, so the copy keeps one element while the record follows the
    // original to two.
    Value copy = record.deep_copy();

    seen.push_back("second");

    EXPECT_EQ(record.get("seen").size(), 2u);
    EXPECT_EQ(copy.get("seen").size(), 1u);
    EXPECT_FALSE(same_object(copy.get("seen"), seen));
    // Plain numbers have no shared content, so even equal ones are not the same object.
    EXPECT_FALSE(same_object(Value(1), Value(1)));
}

TEST(Value, DeepCopyKeepsInnerSharingAndSelfReference) {
    Value shared = Value::dict({{"n", 1}});
    Value outer = Value::array({shared, shared});
    Value loop = Value::dict();
    loop.set("self", loop);
    outer.push_back(loop);

    Value copy = outer.deep_copy();

    // A copy that simply walked the tree would make two dictionaries out of the one held twice,
    // and would never finish on the loop. Each container is copied once, and later meetings lead
    // to that same copy.
    EXPECT_TRUE(same_object(copy.at(0), copy.at(1)));
    EXPECT_FALSE(same_object(copy.at(0), shared));
    EXPECT_TRUE(same_object(copy.at(2).get("self"), copy.at(2)));
    EXPECT_FALSE(same_object(copy.at(2), loop));
    EXPECT_EQ(copy.at(0), shared);
    // Containers that hold themselves are never freed otherwise.
    loop.erase("self");
    // This handle shares the copied dictionary, so erasing through it breaks the loop inside the
    // copy as well.
    Value copied_loop = copy.at(2);
    copied_loop.erase("self");
}

TEST(Value, DictionaryKeepsInsertionOrderThroughErasesAndOverwrites) {
    Value d = Value::dict();
    for (const char* k : {"a", "b", "c", "d"}) d.set(k, k);
    d.set("b", "again");  // an overwrite keeps the place
    EXPECT_TRUE(d.erase("a"));
    EXPECT_FALSE(d.erase("missing"));
    d.set("a", "back at the end");

    // From a, b, c, d the erase leaves b, c, d, and setting "a" again counts as a new entry at the
    // end.
    EXPECT_EQ(key_texts(d), (std::vector<std::string>{"\"b\"", "\"c\"", "\"d\"", "\"a\""}));
    // Lookups still find the right entries after the positions shifted.
    EXPECT_EQ(d.get("b").as_string(), "again");
    EXPECT_EQ(d.get("c").as_string(), "c");
    EXPECT_EQ(d.get("d").as_string(), "d");
    EXPECT_EQ(d.get("a").as_string(), "back at the end");
    EXPECT_TRUE(d.erase("c"));
    EXPECT_EQ(d.get("d").as_string(), "d");
    EXPECT_EQ(d.size(), 3u);
}

TEST(Value, EntryReferenceSurvivesAddingEntries) {
    // The assignment holds a reference to this entry while new ones are added, so entries must not
    // move in memory as the dictionary grows. The long text makes a stale reference more likely to
    // show.
    Value d = Value::dict({{"source", "a text long enough to live on the heap, not in the string itself"}});
    // The right side is read first; the left side then adds an entry.
    for (int i = 0; i < 100; ++i) d[i] = d["source"];
    for (int i = 0; i < 100; ++i) EXPECT_EQ(d.get(i), d.get("source")) << i;
}

TEST(Value, KeysKeepTheirKind) {
    Value d = Value::dict();
    d.set(1, "whole number");
    d.set("1", "string");
    d.set(1.0, "real");
    d.set(true, "boolean");
    d.set(Value(), "null");

    EXPECT_EQ(d.size(), 5u);
    EXPECT_EQ(d.get(1).as_string(), "whole number");
    EXPECT_EQ(d.get("1").as_string(), "string");
    EXPECT_EQ(d.get(1.0).as_string(), "real");
    EXPECT_EQ(d.get(true).as_string(), "boolean");
    // A null key is a key like the others, and nullptr finds the entry set with an empty Value.
    EXPECT_EQ(d.get(nullptr).as_string(), "null");
    EXPECT_FALSE(d.has(2));
    EXPECT_TRUE(d.get(2).is_null());
    EXPECT_EQ(d.get(2, "fallback").as_string(), "fallback");
}

TEST(Value, EqualityMindsKindsAndOrder) {
    struct Case {
        const char* name;
        Value a, b;
        bool equal;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN equals NaN here, unlike for plain doubles, so that a stored value can be compared with
    // what is read back.
    const std::vector<Case> cases = {
        {"int and real", Value(1), Value(1.0), false},
        {"int and string", Value(1), Value("1"), false},
        {"bool and int", Value(true), Value(1), false},
        {"null and empty dict", Value(), Value::dict(), false},
        {"empty array and empty dict", Value::array(), Value::dict(), false},
        {"same ints", Value(std::int64_t{1} << 40), Value(std::int64_t{1} << 40), true},
        {"NaN and NaN", Value(nan), Value(nan), true},
        {"nested equal", Value::dict({{"a", Value::array({1, 2.5, "x"})}}),
         Value::dict({{"a", Value::array({1, 2.5, "x"})}}), true},
        {"nested kind differs", Value::dict({{"a", Value::array({1})}}), Value::dict({{"a", Value::array({1.0})}}),
         false},
        {"order differs", Value::dict({{"a", 1}, {"b", 2}}), Value::dict({{"b", 2}, {"a", 1}}), false},
        {"key kind differs", Value::dict({{1, "x"}}), Value::dict({{"1", "x"}}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a == c.b, c.equal);
        // Compared both ways round, since equality must not depend on which side comes first.
        EXPECT_EQ(c.b == c.a, c.equal);
    }
}

TEST(Value, ValuesThatHoldThemselvesCompareWithoutEndlessRecursion) {
    Value a = Value::dict();
    a.set("self", a);
    Value b = Value::dict();
    b.set("self", b);
    EXPECT_TRUE(a == a);
    EXPECT_FALSE(a == b);  // equal only up to any depth a file could hold
    a.erase("self");
    b.erase("self");
}

TEST(Value, ReadsOfTheWrongKindGiveTheDefault) {
    EXPECT_EQ(Value("12").as_int(-1), -1);
    // Reals are cut towards zero, so 2.9 gives 2 and -2.9 gives -2, not -3.
    EXPECT_EQ(Value(2.9).as_int(), 2);
    EXPECT_EQ(Value(-2.9).as_int(), -2);
    // Too large for a 64-bit integer, where a plain cast would be undefined, so the default comes
    // back.
    EXPECT_EQ(Value(1e300).as_int(-1), -1);
    EXPECT_EQ(Value(std::numeric_limits<double>::quiet_NaN()).as_int(-1), -1);
    EXPECT_EQ(Value(3).as_real(), 3.0);
    EXPECT_TRUE(Value(3).as_real() == 3.0 && Value(3).is_number() && !Value(3).is_real());
    EXPECT_EQ(Value(1).as_bool(true), true);
    // This row shows that numbers are not turned into booleans: a conversion would give false for
    // 0, but the default true comes back.
    EXPECT_EQ(Value(0).as_bool(true), true);
    EXPECT_EQ(Value(7).as_string(), "");
    EXPECT_TRUE(Value::array({1}).at(5).is_null());
    EXPECT_TRUE(Value("text").at(0).is_null());
    EXPECT_TRUE(Value::array({1}).get("key").is_null());
    EXPECT_EQ(Value(5).size(), 0u);
    EXPECT_FALSE(Value::array({1}).erase_at(3));
}

TEST(Value, WritingIntoTheWrongKindThrowsAndNullBecomesAContainer) {
    Value list;
    list.push_back(1);
    EXPECT_TRUE(list.is_array());
    Value record;
    // Null turns into a dictionary at each step: first the record itself, then the new "week"
    // entry.
    record["week"]["end"] = true;
    EXPECT_TRUE(record.get("week").get("end").as_bool());

    Value text("words");
    EXPECT_THROW(text.push_back(1), std::logic_error);
    EXPECT_THROW(text.set("k", 1), std::logic_error);
    Value d = Value::dict();
    EXPECT_THROW(d.set(Value::array(), 1), std::logic_error);
    EXPECT_THROW(d[Value::dict()], std::logic_error);
    // Asking for a key that cannot exist is just answered with no; only writing with it throws.
    EXPECT_FALSE(d.has(Value::array()));
    Value a = Value::array({1});
    EXPECT_THROW(a.set_at(1, 2), std::out_of_range);
    // With one element, positions 0 and 1 are open for inserting, 1 being the end, while replacing
    // can only reach 0.
    EXPECT_THROW(a.insert_at(2, 2), std::out_of_range);
    EXPECT_THROW(a["zero"], std::out_of_range);
}

TEST(Value, ArrayEditsKeepOrder) {
    Value a = Value::array({"b", "d"});
    // The list grows from b, d to a, b, d, then a, b, c, d, and the insert at 4 appends e. Two
    // replacements and the erase leave a, B, c, D.
    a.insert_at(0, "a");
    a.insert_at(2, "c");
    a.insert_at(4, "e");
    a.set_at(1, "B");
    a[3] = "D";
    EXPECT_TRUE(a.erase_at(4));
    std::string joined;
    for (const auto& element : a.elements()) joined += element.as_string();
    EXPECT_EQ(joined, "aBcD");
}

TEST(Value, ToTextShowsKeyKinds) {
    Value d = Value::dict();
    d.set(1, "one");
    d.set("1", 1);
    d.set(2.0, Value::array());
    d.set("nested", Value::dict({{"x", nullptr}, {"y", true}, {"z", Value::array({0.5, -3, "\"q\"\n"})}}));
    d.set("empty", Value::dict());
    d.set("₱", 1e20);

    // The quotes tell the key "1" from the number 1, and a whole real keeps its ".0". Empty
    // containers stay on one line.
    EXPECT_EQ(d.to_text(),
              "{\n"
              "  1: \"one\",\n"
              "  \"1\": 1,\n"
              "  2.0: [],\n"
              "  \"nested\": {\n"
              "    \"x\": null,\n"
              "    \"y\": true,\n"
              "    \"z\": [\n"
              "      0.5,\n"
              "      -3,\n"
              "      \"\\\"q\\\"\\n\"\n"
              "    ]\n"
              "  },\n"
              "  \"empty\": {},\n"
              "  \"₱\": 1.0e+20\n"
              "}");
}

TEST(Value, ToTextMarksAContainerThatHoldsItself) {
    Value d = Value::dict();
    d.set("self", d);
    // The inner mention is replaced by a marker, as printing it in full would never end.
    EXPECT_EQ(d.to_text(), "{\n  \"self\": {<holds itself>}\n}");
    d.erase("self");
}
