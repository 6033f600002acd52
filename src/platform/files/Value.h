#pragma once
// The game's dynamic value: null, boolean, whole number (64-bit), real, UTF-8
// string, array or dictionary. It is what the value files hold and what screens
// hand to one another.
//
// Arrays and dictionaries are shared, as references are in a scripting
// language: copying a Value that holds a dictionary gives a second handle on the
// same dictionary, and a change made through either handle is seen through
// both. `deep_copy()` makes an independent copy when one is really wanted. A
// container that holds itself, directly or through others, keeps itself alive:
// break the loop when it is no longer needed.
//
// Dictionaries keep their entries in insertion order. Keys are scalars (null,
// boolean, whole number, real or string) and keep their kind: the whole number
// 1, the real 1.0 and the string "1" are three different keys.
//
// Reading never fails: reading the wrong kind or a missing entry gives the
// default (null, 0, the empty string). Writing into a value of the wrong kind,
// or at an index past the end, is a programming error and throws
// std::logic_error with a message saying what to change. A null value that is
// written into as an array or a dictionary becomes one.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace qm {

class Value {
public:
    enum class Type { Null, Bool, Int, Real, String, Array, Dict };
    using Entry = std::pair<Value, Value>;

    // Deepest nesting of arrays and dictionaries the codec writes and reads; a
    // value at the top counts as level 1.
    static constexpr int MAX_DEPTH = 64;

    Value() noexcept = default;
    Value(std::nullptr_t) noexcept {}
    Value(bool b) noexcept : data_(b) {}
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    Value(T i) noexcept : data_(static_cast<std::int64_t>(i)) {}
    Value(double d) noexcept : data_(d) {}
    Value(const char* s) : data_(std::string(s ? s : "")) {}
    Value(std::string s) : data_(std::move(s)) {}
    Value(std::string_view s) : data_(std::string(s)) {}

    // New, empty containers (or filled from a list, handy in code and tests).
    static Value array(std::initializer_list<Value> elements = {});
    static Value dict(std::initializer_list<Entry> entries = {});

    Type type() const { return static_cast<Type>(data_.index()); }
    static const char* type_name(Type type);
    bool is_null() const { return type() == Type::Null; }
    bool is_bool() const { return type() == Type::Bool; }
    bool is_int() const { return type() == Type::Int; }
    bool is_real() const { return type() == Type::Real; }
    bool is_number() const { return is_int() || is_real(); }
    bool is_string() const { return type() == Type::String; }
    bool is_array() const { return type() == Type::Array; }
    bool is_dict() const { return type() == Type::Dict; }
    bool is_scalar() const { return !is_array() && !is_dict(); }

    // Scalar reads. as_int takes a real too (cut towards zero; def when it does
    // not fit), as_real takes a whole number; as_bool takes only booleans.
    bool as_bool(bool def = false) const;
    std::int64_t as_int(std::int64_t def = 0) const;
    double as_real(double def = 0.0) const;
    const std::string& as_string() const;

    // Element count of an array, entry count of a dictionary, 0 otherwise.
    std::size_t size() const;
    bool empty() const { return size() == 0; }

    // Arrays.
    const Value& at(std::size_t index) const;
    void set_at(std::size_t index, Value v);
    void push_back(Value v);
    void insert_at(std::size_t index, Value v);
    bool erase_at(std::size_t index);
    const std::vector<Value>& elements() const;

    // Dictionaries. get copies the stored value, so a container read with get
    // is still the shared container; find gives a pointer without copying.
    Value get(const Value& key) const;
    Value get(const Value& key, const Value& def) const;
    const Value* find(const Value& key) const;
    bool has(const Value& key) const { return find(key) != nullptr; }
    void set(const Value& key, Value v);
    bool erase(const Value& key);
    std::vector<Value> keys() const;
    const std::deque<Entry>& items() const;

    // On a dictionary: the entry for the key, entered as null when missing; the
    // reference stays valid while entries are added, so d["a"] = d["b"] is
    // safe. On an array: the element at a whole-number index inside it.
    Value& operator[](const Value& key);

    // An independent copy; containers shared inside the value stay shared with
    // one another in the copy, and a container that holds itself is copied once.
    Value deep_copy() const;

    // Deep equality. Kinds matter: the whole number 1 and the real 1.0 differ,
    // as do 1 and "1". Dictionaries are equal when they hold equal entries in
    // the same order. Reals compare by value, except that NaN equals NaN, so a
    // value always equals its own copy. Containers nested deeper than any file
    // can hold are compared by identity, so values that hold themselves are
    // equal only to themselves.
    bool operator==(const Value& other) const;

    // A readable rendering for people: strings quoted, whole numbers bare,
    // reals always with a decimal point, containers indented by two spaces.
    std::string to_text() const;

    friend bool same_object(const Value& a, const Value& b);

private:
    struct DictData;
    using ArrayPtr = std::shared_ptr<std::vector<Value>>;
    using DictPtr = std::shared_ptr<DictData>;

    std::vector<Value>& array_for_writing(const char* operation);
    DictData& dict_for_writing(const char* operation);
    const void* container_id() const;
    static bool equal(const Value& a, const Value& b, int depth);

    std::variant<std::monostate, bool, std::int64_t, double, std::string, ArrayPtr, DictPtr> data_;
};

// Whether both values hold the very same array or dictionary (never true for
// scalars, which are plain values).
bool same_object(const Value& a, const Value& b);

// One more than a stored count (a missing one counts as 0). A count at the top
// of the range stays there: a counter that has gone that far never wraps
// round to a negative number.
std::int64_t count_plus_one(const Value& count);

}  // namespace qm
