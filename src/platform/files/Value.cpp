/*
 * Implements a value whose kind is known only at run time: scalars sit directly in `data_`, while
 * arrays and dictionaries are held through shared pointers. Copying a Value therefore copies a
 * handle, and a change to a container through one handle shows in the others until deep_copy
 * separates them. Readers answer a wrong kind with a default, an empty container or null. Writers
 * go through array_for_writing or dict_for_writing, which turn null into a new container and throw
 * on other kinds. Equality, hashing and the text form are built on the same readers, and
 * dictionary lookup needs the first two to agree.
 */
#include "platform/files/Value.h"

#include "platform/base/TextEscape.h"
#include "platform/files/Portable.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <unordered_map>

namespace qm {

namespace {

// Accessors that return references hand these out when there is nothing to show, since a reference
// to a local would dangle.
const std::string EMPTY_STRING;
const std::vector<Value> EMPTY_ELEMENTS;
const std::deque<Value::Entry> EMPTY_ENTRIES;
const Value NULL_VALUE;

// Reals that compare equal must hash alike: -0.0 joins 0.0 and every NaN
// joins one NaN.
double canonical_real(double d) {
    if (std::isnan(d)) return std::numeric_limits<double>::quiet_NaN();
    if (d == 0.0) return 0.0;
    return d;
}

// Must stay in step with canonical_real. With plain == a NaN would not equal itself, so an entry
// stored under a NaN key could not be found again.
bool same_real(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

struct KeyHash {
    std::size_t operator()(const Value& key) const {
        std::size_t h = 0;
        switch (key.type()) {
        case Value::Type::Null: h = 0; break;
        case Value::Type::Bool: h = std::hash<bool>{}(key.as_bool()); break;
        case Value::Type::Int: h = std::hash<std::int64_t>{}(key.as_int()); break;
        case Value::Type::Real: h = std::hash<double>{}(canonical_real(key.as_real())); break;
        case Value::Type::String: h = std::hash<std::string>{}(key.as_string()); break;
        case Value::Type::Array:
        case Value::Type::Dict: break;  // never keys
        }
        // Mixing in the type spreads out keys such as null and false, whose own hashes may both be
        // 0. It cannot split equal keys, because values of different types are never equal.
        return h * 31 + static_cast<std::size_t>(key.type());
    }
};

// Keys are scalars, so deep equality is also cheap key equality.
struct KeyEqual {
    bool operator()(const Value& a, const Value& b) const { return a == b; }
};

void require_scalar_key(const Value& key, const char* operation) {
    if (!key.is_scalar())
        throw std::logic_error(std::string("Value::") + operation + ": a dictionary key must be null, a boolean, "
                               "a number or a string, not " + Value::type_name(key.type()) +
                               ". Use a string or whole-number key instead.");
}

}  // namespace

// Entries in insertion order, with an index from key to position for lookups.
// A deque, because adding an entry must not move the others: operator[] hands
// out references that an assignment such as d["a"] = d["b"] still holds while
// the next entry is added.
struct Value::DictData {
    std::deque<Entry> entries;
    // Both members change together: for each pair (k, i) in the index, entries[i].first equals k,
    // and the two have the same size.
    std::unordered_map<Value, std::size_t, KeyHash, KeyEqual> index;

    const Value* find(const Value& key) const {
        auto it = index.find(key);
        return it == index.end() ? nullptr : &entries[it->second].second;
    }

    Value& slot(const Value& key) {
        // entries.size() is read before the entry is added, so it is the position the new entry
        // will get: with two entries present, a new key maps to 2. For a key already there,
        // try_emplace changes nothing and the stored position is used.
        auto [it, inserted] = index.try_emplace(key, entries.size());
        if (inserted) entries.emplace_back(key, Value());
        return entries[it->second].second;
    }

    bool erase(const Value& key) {
        auto it = index.find(key);
        if (it == index.end()) return false;
        std::size_t pos = it->second;
        index.erase(it);
        // Unlike adding, erasing from a deque can invalidate references to other entries, so one
        // obtained from operator[] or find must not be kept across an erase.
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(pos));
        // Entries behind the gap have moved down by one. Erasing "b" from a, b, c (positions 0, 1,
        // 2) leaves "c" at 1, so its index must drop from 2 to 1. This visits the whole index, so
        // the cost grows with the dictionary.
        for (auto& [k, i] : index)
            if (i > pos) --i;
        return true;
    }
};

Value Value::array(std::initializer_list<Value> elements) {
    Value v;
    v.data_ = std::make_shared<std::vector<Value>>(elements);
    return v;
}

Value Value::dict(std::initializer_list<Entry> entries) {
    Value v;
    // Created before the loop so that an empty list still yields an empty dictionary and not null.
    v.data_ = std::make_shared<DictData>();
    // A repeated key keeps its first position but takes the last value: a=1, b=2, a=3 becomes a=3,
    // b=2.
    for (const auto& [key, value] : entries) v.set(key, value);
    return v;
}

// The article is part of the text because the exception messages put it straight into a sentence.
const char* Value::type_name(Type type) {
    switch (type) {
    case Type::Null: return "null";
    case Type::Bool: return "a boolean";
    case Type::Int: return "a whole number";
    case Type::Real: return "a real";
    case Type::String: return "a string";
    case Type::Array: return "an array";
    case Type::Dict: return "a dictionary";
    }
    return "an unknown kind";
}

// There is no conversion from other kinds: the whole number 1 yields `def`, not true.
bool Value::as_bool(bool def) const {
    if (auto* b = std::get_if<bool>(&data_)) return *b;
    return def;
}

std::int64_t Value::as_int(std::int64_t def) const {
    if (auto* i = std::get_if<std::int64_t>(&data_)) return *i;
    if (auto* d = std::get_if<double>(&data_)) {
        // 2^63 itself does not fit, so the upper bound is exclusive.
        if (std::isnan(*d) || *d < -9223372036854775808.0 || *d >= 9223372036854775808.0) return def;
        // The cast drops the fraction, so 2.9 gives 2 and -2.9 gives -2. The check above must come
        // first, since casting NaN or an out-of-range double is undefined behaviour.
        return static_cast<std::int64_t>(*d);
    }
    return def;
}

std::int64_t count_plus_one(const Value& count) {
    std::int64_t n = count.as_int();
    // Stays at the maximum, because adding one there would overflow a signed integer, which is
    // undefined behaviour.
    return n == std::numeric_limits<std::int64_t>::max() ? n : n + 1;
}

double Value::as_real(double def) const {
    if (auto* d = std::get_if<double>(&data_)) return *d;
    // Whole numbers beyond 2^53 in size may be rounded, as a double cannot hold all of them
    // exactly.
    if (auto* i = std::get_if<std::int64_t>(&data_)) return static_cast<double>(*i);
    return def;
}

const std::string& Value::as_string() const {
    if (auto* s = std::get_if<std::string>(&data_)) return *s;
    return EMPTY_STRING;
}

// Counts elements or entries only; a string has size 0 whatever its length.
std::size_t Value::size() const {
    if (auto* a = std::get_if<ArrayPtr>(&data_)) return (*a)->size();
    if (auto* d = std::get_if<DictPtr>(&data_)) return (*d)->entries.size();
    return 0;
}

std::vector<Value>& Value::array_for_writing(const char* operation) {
    // Only this handle becomes an array. Copies made while the value was null stay null, whereas
    // copies made afterwards share the new array.
    if (is_null()) data_ = std::make_shared<std::vector<Value>>();
    if (auto* a = std::get_if<ArrayPtr>(&data_)) return **a;
    throw std::logic_error(std::string("Value::") + operation + " needs an array but the value is " +
                           type_name(type()) + ". Check the value's kind with is_array() first.");
}

Value::DictData& Value::dict_for_writing(const char* operation) {
    if (is_null()) data_ = std::make_shared<DictData>();
    if (auto* d = std::get_if<DictPtr>(&data_)) return **d;
    throw std::logic_error(std::string("Value::") + operation + " needs a dictionary but the value is " +
                           type_name(type()) + ". Check the value's kind with is_dict() first.");
}

// Arrays

const Value& Value::at(std::size_t index) const {
    const auto& items = elements();
    return index < items.size() ? items[index] : NULL_VALUE;
}

void Value::set_at(std::size_t index, Value v) {
    // Replaces an existing element and never grows the array, so on a null value every index
    // throws.
    auto& items = array_for_writing("set_at");
    if (index >= items.size())
        throw std::out_of_range("Value::set_at: index " + std::to_string(index) + " is past the end of an array of " +
                                std::to_string(items.size()) + ". Use push_back to add elements.");
    items[index] = std::move(v);
}

void Value::push_back(Value v) { array_for_writing("push_back").push_back(std::move(v)); }

void Value::insert_at(std::size_t index, Value v) {
    auto& items = array_for_writing("insert_at");
    // An index equal to the size is allowed and appends.
    if (index > items.size())
        throw std::out_of_range("Value::insert_at: index " + std::to_string(index) + " is past the end of an array of " +
                                std::to_string(items.size()) + ". Insert at most at the end.");
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(index), std::move(v));
}

bool Value::erase_at(std::size_t index) {
    auto* a = std::get_if<ArrayPtr>(&data_);
    if (!a || index >= (*a)->size()) return false;
    (*a)->erase((*a)->begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

const std::vector<Value>& Value::elements() const {
    if (auto* a = std::get_if<ArrayPtr>(&data_)) return **a;
    return EMPTY_ELEMENTS;
}

// Dictionaries

const Value* Value::find(const Value& key) const {
    auto* d = std::get_if<DictPtr>(&data_);
    // An array or dictionary can't be a key, so asking for one is a plain miss here, while set and
    // operator[] throw.
    if (!d || !key.is_scalar()) return nullptr;
    return (*d)->find(key);
}

Value Value::get(const Value& key) const {
    const Value* v = find(key);
    // A container comes back as a shared handle: pushing to an array obtained this way also
    // changes the one in the dictionary. Assigning to the result does not.
    return v ? *v : Value();
}

Value Value::get(const Value& key, const Value& def) const {
    const Value* v = find(key);
    return v ? *v : def;
}

void Value::set(const Value& key, Value v) {
    // Checked before dict_for_writing, so a refused key leaves a null value null.
    require_scalar_key(key, "set");
    dict_for_writing("set").slot(key) = std::move(v);
}

bool Value::erase(const Value& key) {
    auto* d = std::get_if<DictPtr>(&data_);
    if (!d || !key.is_scalar()) return false;
    return (*d)->erase(key);
}

// Returns copies, so a caller can add or erase entries while going through the result, which isn't
// possible while iterating over items().
std::vector<Value> Value::keys() const {
    std::vector<Value> result;
    for (const auto& entry : items()) result.push_back(entry.first);
    return result;
}

const std::deque<Value::Entry>& Value::items() const {
    if (auto* d = std::get_if<DictPtr>(&data_)) return (*d)->entries;
    return EMPTY_ENTRIES;
}

Value& Value::operator[](const Value& key) {
    if (auto* a = std::get_if<ArrayPtr>(&data_)) {
        auto& items = **a;
        if (!key.is_int() || key.as_int() < 0 || static_cast<std::uint64_t>(key.as_int()) >= items.size())
            throw std::out_of_range("Value::operator[]: an array is indexed by a whole number from 0 to size()-1. "
                                    "Use push_back to add elements.");
        return items[static_cast<std::size_t>(key.as_int())];
    }
    require_scalar_key(key, "operator[]");
    // A missing key is added with a null value, so even reading through this operator can grow the
    // dictionary; find and get don't. On a null value it creates the dictionary first.
    return dict_for_writing("operator[]").slot(key);
}

// Copying, comparing, showing

const void* Value::container_id() const {
    if (auto* a = std::get_if<ArrayPtr>(&data_)) return a->get();
    if (auto* d = std::get_if<DictPtr>(&data_)) return d->get();
    return nullptr;
}

bool same_object(const Value& a, const Value& b) {
    const void* id = a.container_id();
    // Scalars have a null id, so without the first test two unrelated scalars would count as the
    // same object.
    return id != nullptr && id == b.container_id();
}

// The memo maps each source container to its copy, so containers shared
// inside the value, and a container that holds itself, come out alike.
Value Value::deep_copy() const {
    std::unordered_map<const void*, Value> copies;
    std::function<Value(const Value&)> copy = [&](const Value& v) -> Value {
        const void* id = v.container_id();
        if (!id) return v;
        if (auto it = copies.find(id); it != copies.end()) return it->second;
        if (v.is_array()) {
            Value out = Value::array();
            // Recorded before the elements are copied, so an array that holds itself finds its own
            // copy here instead of recursing without end. `out` and the memo share one array, so
            // elements added below appear in both.
            copies.emplace(id, out);
            auto& items = out.array_for_writing("deep_copy");
            items.reserve(v.size());
            for (const auto& element : v.elements()) items.push_back(copy(element));
            return out;
        }
        Value out = Value::dict();
        copies.emplace(id, out);
        // Keys are scalars and need no deep copy.
        for (const auto& [key, value] : v.items()) out.set(key, copy(value));
        return out;
    };
    return copy(*this);
}

bool Value::operator==(const Value& other) const { return equal(*this, other, 1); }

// Past any depth a stored value can have, containers are compared by identity
// only, so values that hold themselves cannot recurse for ever.
bool Value::equal(const Value& a, const Value& b, int depth) {
    // No conversion between kinds: the whole number 1 and the real 1.0 are unequal, and so are
    // separate dictionary keys.
    if (a.type() != b.type()) return false;
    switch (a.type()) {
    case Type::Null: return true;
    case Type::Bool: return a.as_bool() == b.as_bool();
    case Type::Int: return a.as_int() == b.as_int();
    case Type::Real: return same_real(a.as_real(), b.as_real());
    case Type::String: return a.as_string() == b.as_string();
    case Type::Array: {
        // Saves the walk, and lets a container that holds itself equal itself without descending.
        if (same_object(a, b)) return true;
        if (depth > 4 * MAX_DEPTH) return false;
        const auto& x = a.elements();
        const auto& y = b.elements();
        if (x.size() != y.size()) return false;
        for (std::size_t i = 0; i < x.size(); ++i)
            if (!equal(x[i], y[i], depth + 1)) return false;
        return true;
    }
    case Type::Dict: {
        if (same_object(a, b)) return true;
        if (depth > 4 * MAX_DEPTH) return false;
        const auto& x = a.items();
        const auto& y = b.items();
        if (x.size() != y.size()) return false;
        // Entries are compared by position, so insertion order counts: a=1, b=2 differs from b=2,
        // a=1.
        for (std::size_t i = 0; i < x.size(); ++i)
            if (!equal(x[i].first, y[i].first, depth + 1) || !equal(x[i].second, y[i].second, depth + 1))
                return false;
        return true;
    }
    }
    return false;
}

namespace {

void append_quoted(std::string& out, const std::string& s) { append_json_quoted(out, s); }

// Shortest text that reads back as the same double, always showing that it is
// a real: 1 becomes "1.0", 1e+20 becomes "1.0e+20".
void append_real(std::string& out, double d) {
    if (std::isnan(d)) { out += "nan"; return; }
    if (std::isinf(d)) { out += d < 0 ? "-inf" : "inf"; return; }
    std::string text = real_to_text(d);
    if (text.find('.') == std::string::npos) {
        auto e = text.find('e');
        text.insert(e == std::string::npos ? text.size() : e, ".0");
    }
    out += text;
}

void append_text(std::string& out, const Value& v, int indent, std::vector<const Value*>& path) {
    switch (v.type()) {
    case Value::Type::Null: out += "null"; return;
    case Value::Type::Bool: out += v.as_bool() ? "true" : "false"; return;
    case Value::Type::Int: out += std::to_string(v.as_int()); return;
    case Value::Type::Real: append_real(out, v.as_real()); return;
    case Value::Type::String: append_quoted(out, v.as_string()); return;
    case Value::Type::Array:
    case Value::Type::Dict: break;
    }
    bool is_array = v.is_array();
    // `path` holds only the containers still open around this one. A container that appears twice
    // side by side is written out in full both times; only one inside itself gets the marker.
    for (const Value* outer : path)
        if (same_object(*outer, v)) {
            out += is_array ? "[<holds itself>]" : "{<holds itself>}";
            return;
        }
    if (v.empty()) {
        out += is_array ? "[]" : "{}";
        return;
    }
    path.push_back(&v);
    // Children sit two blanks deeper than the closing bracket, which goes back to `indent`. At
    // indent 0 the array of 1 and 2 becomes "[", "  1,", "  2", "]" on four lines.
    std::string pad(static_cast<std::size_t>(indent + 2), ' ');
    out += is_array ? "[\n" : "{\n";
    bool first = true;
    auto separate = [&] {
        if (!first) out += ",\n";
        first = false;
        out += pad;
    };
    if (is_array) {
        for (const auto& element : v.elements()) {
            separate();
            append_text(out, element, indent + 2, path);
        }
    } else {
        for (const auto& [key, value] : v.items()) {
            separate();
            append_text(out, key, indent + 2, path);
            out += ": ";
            append_text(out, value, indent + 2, path);
        }
    }
    out += '\n';
    out.append(static_cast<std::size_t>(indent), ' ');
    out += is_array ? ']' : '}';
    // Must match the push above, or a later sibling sharing this container would be reported as
    // holding itself. The early returns all come before the push.
    path.pop_back();
}

}  // namespace

std::string Value::to_text() const {
    std::string out;
    std::vector<const Value*> path;
    append_text(out, *this, 0, path);
    return out;
}

}  // namespace qm
