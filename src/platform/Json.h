#pragma once
// The JSON of the script driver's output lines: values whose objects keep their keys in the order
// they were added, written on one line; and JSON read from outside (a replay's lines, the browser's
// preference item, the language packs), read with a limit on its nesting.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform::json {

// One JSON value: null, a boolean, a whole number (signed, or unsigned as a positive one read from
// text), a fraction (a double), a text, a list, or an object whose members keep the order in which
// they were added (a key set again keeps its place). `discarded` marks what a failed read gives.
// The names of its operations are those JSON values commonly have in C++.
class Value {
public:
    enum class value_t : std::uint8_t {
        null,
        object,
        array,
        string,
        boolean,
        number_integer,
        number_unsigned,
        number_float,
        discarded,
    };
    using array_t = std::vector<Value>;
    using member_t = std::pair<std::string, Value>;
    using object_t = std::vector<member_t>;

    // Walks a list's elements, or an object's members' values; nothing for any other value.
    template <class V, class M>
    class Iterator {
    public:
        Iterator() = default;
        Iterator(V* element, M* member) : element_(element), member_(member) {}
        V& operator*() const { return member_ != nullptr ? member_->second : *element_; }
        V* operator->() const { return &**this; }
        Iterator& operator++() {
            if (member_ != nullptr) ++member_;
            if (element_ != nullptr) ++element_;
            return *this;
        }
        // The member's key (an object's iterator only).
        const std::string& key() const { return member_->first; }
        bool operator==(const Iterator& other) const {
            return element_ == other.element_ && member_ == other.member_;
        }
        bool operator!=(const Iterator& other) const { return !(*this == other); }

    private:
        V* element_ = nullptr;
        M* member_ = nullptr;
    };
    using iterator = Iterator<Value, member_t>;
    using const_iterator = Iterator<const Value, const member_t>;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(value_t type);
    Value(bool boolean) : type_(value_t::boolean) { held_.boolean = boolean; }
    template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> &&
                                            !std::is_same_v<T, char>, int> = 0>
    Value(T number) {
        if constexpr (std::is_signed_v<T>) {
            type_ = value_t::number_integer;
            held_.integer = number;
        } else {
            type_ = value_t::number_unsigned;
            held_.whole = number;
        }
    }
    template <class T, std::enable_if_t<std::is_floating_point_v<T>, int> = 0>
    Value(T number) : type_(value_t::number_float) {
        held_.fraction = static_cast<double>(number);
    }
    Value(const char* text) : Value(std::string(text)) {}
    Value(std::string_view text) : Value(std::string(text)) {}
    Value(std::string text);
    Value(array_t elements);
    // A list of the elements' values (texts, numbers).
    template <class T, std::enable_if_t<!std::is_same_v<T, Value>, int> = 0>
    Value(const std::vector<T>& elements) : Value(value_t::array) {
        held_.elements->reserve(elements.size());
        for (const T& element : elements) held_.elements->emplace_back(element);
    }
    Value(const Value& other);
    Value(Value&& other) noexcept : type_(other.type_), held_(other.held_) { other.type_ = value_t::null; }
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value() { Release(); }
    // An object when every element is a list of two whose first is a text ({{"a", 1}, {"b", 2}}),
    // else a list.
    Value(std::initializer_list<Value> elements);

    static Value array(std::initializer_list<Value> elements = {});
    static Value object() { return Value(value_t::object); }

    value_t type() const { return type_; }
    bool is_null() const { return type_ == value_t::null; }
    bool is_boolean() const { return type_ == value_t::boolean; }
    bool is_number() const { return is_number_integer() || type_ == value_t::number_float; }
    bool is_number_integer() const { return type_ == value_t::number_integer || is_number_unsigned(); }
    bool is_number_unsigned() const { return type_ == value_t::number_unsigned; }
    bool is_number_float() const { return type_ == value_t::number_float; }
    bool is_string() const { return type_ == value_t::string; }
    bool is_array() const { return type_ == value_t::array; }
    bool is_object() const { return type_ == value_t::object; }
    bool is_discarded() const { return type_ == value_t::discarded; }

    // A list's elements, an object's members; 0 for null, 1 for any other value.
    std::size_t size() const;
    bool empty() const { return size() == 0; }

    // The value as T (bool, a whole number type, float, double, std::string). A number becomes any
    // number type as a cast would make it; a value of another kind gives T's zero.
    template <class T>
    T get() const {
        if constexpr (std::is_same_v<T, bool>) {
            return is_boolean() && held_.boolean;
        } else if constexpr (std::is_same_v<T, std::string>) {
            return is_string() ? *held_.text : std::string();
        } else {
            static_assert(std::is_arithmetic_v<T>, "a JSON value is read as a number, a boolean or a text");
            switch (type_) {
                case value_t::number_integer: return static_cast<T>(held_.integer);
                case value_t::number_unsigned: return static_cast<T>(held_.whole);
                case value_t::number_float: return static_cast<T>(held_.fraction);
                case value_t::boolean: return static_cast<T>(held_.boolean);
                default: return T{};
            }
        }
    }
    // The text, list or object held, by reference (const std::string&, array_t&, object_t&, or
    // their const forms): the value must be of that kind.
    template <class T>
    T get_ref() {
        return Ref<T>(*this);
    }
    template <class T>
    T get_ref() const {
        return Ref<T>(*this);
    }

    // An object's member by key; on a value that is not const, a null becomes an object and a key
    // it lacks is added (null) at its end. A missing key of a const value reads as null.
    template <class Key, std::enable_if_t<std::is_convertible_v<const Key&, std::string_view>, int> = 0>
    Value& operator[](const Key& key) {
        return Member(std::string_view(key));
    }
    template <class Key, std::enable_if_t<std::is_convertible_v<const Key&, std::string_view>, int> = 0>
    const Value& operator[](const Key& key) const {
        const const_iterator found = find(std::string_view(key));
        return found != end() ? *found : Null();
    }
    // A list's element by index; on a value that is not const, a null becomes a list and a list
    // too short is filled up with nulls. An index past a const list's end reads as null.
    Value& operator[](std::size_t index);
    const Value& operator[](std::size_t index) const {
        return is_array() && index < held_.elements->size() ? (*held_.elements)[index] : Null();
    }

    iterator find(std::string_view key);
    const_iterator find(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key) != end(); }
    // Removes an object's member; returns how many it removed.
    std::size_t erase(std::string_view key);

    iterator begin();
    iterator end();
    const_iterator begin() const;
    const_iterator end() const;
    // An object's members, key and value (`for (const auto& [key, value] : object.items())`); none
    // for any other value.
    const object_t& items() const { return is_object() ? *held_.members : EmptyObject(); }

    // Adds at a list's end (a null becomes a list).
    void push_back(Value element);
    template <class... Args>
    Value& emplace_back(Args&&... args) {
        push_back(Value(std::forward<Args>(args)...));
        return held_.elements->back();
    }

    // Equal kinds and contents (an object's members in the same order); numbers are compared as
    // numbers whatever their kind (1 == 1.0). A discarded value equals nothing.
    friend bool operator==(const Value& a, const Value& b);
    friend bool operator!=(const Value& a, const Value& b) { return !(a == b); }

private:
    friend class Writer;

    template <class T, class Self>
    static T Ref(Self& self) {
        using Plain = std::remove_cv_t<std::remove_reference_t<T>>;
        if constexpr (std::is_same_v<Plain, std::string>) {
            return *self.held_.text;
        } else if constexpr (std::is_same_v<Plain, array_t>) {
            return *self.held_.elements;
        } else {
            static_assert(std::is_same_v<Plain, object_t>, "a JSON value holds a text, a list or an object by reference");
            return *self.held_.members;
        }
    }
    Value& Member(std::string_view key);
    void Release();
    static const Value& Null();
    static const object_t& EmptyObject();

    // A text, a list or an object is held on the heap, so that a value is small.
    union Held {
        bool boolean;
        std::int64_t integer = 0;
        std::uint64_t whole;
        double fraction;
        std::string* text;
        array_t* elements;
        object_t* members;
    };
    value_t type_ = value_t::null;
    Held held_;
};

// The shortest decimal text that reads back as the same single-precision float (0.8f is 0.8), a
// whole value as a whole number (100), and null for a value that is not finite.
Value Number(float value);

// The shortest decimal text that reads back (strtof) as the same float: "0.8", "1", "1e+30";
// "nan", "inf" or "-inf" for a value that is not finite.
std::string ShortestText(float value);

// The value on one line, with no spaces: a fraction in the short digits that read back as the same
// double (with ".0" when it is whole: 100.0, 1e+20), a text's control bytes, quote and backslash
// escaped, and each start of a byte sequence in it that is no UTF-8 character replaced by U+FFFD.
std::string Line(const Value& value);

// How deep lists and objects may lie one in another in JSON read from outside: what the game writes
// needs a few levels. Writing, comparing and copying a value recurse once per level, so a deeper
// value (50,000 levels in a few hundred kilobytes) would overflow the stack there.
constexpr int kOutsideDepth = 64;

enum class OutsideProblem {
    None,
    NotJson,          // not one JSON value, or something after it
    TooDeep,          // JSON nested deeper than the limit
    NumberPastRange,  // JSON, with a number past a double's range (1e400), which no value can hold
    HalfSurrogate,    // JSON, with a text that has half of a UTF-16 surrogate pair ("\ud800"), which UTF-8 cannot hold
};

// True for JSON that no value can hold (NumberPastRange, HalfSurrogate): it is JSON all the same.
bool IsJsonNoValueHolds(OutsideProblem problem);

struct Outside {
    Value value = Value(Value::value_t::discarded);  // discarded unless `problem` is None
    OutsideProblem problem = OutsideProblem::None;

    bool Ok() const { return problem == OutsideProblem::None; }
};

// `text` read as one JSON value (white space and a byte order mark before it are taken) with lists
// and objects at most `maxDepth` levels deep. Nothing here recurses: a deeper text is refused as
// soon as its nesting passes the limit, unread beyond.
Outside ParseOutside(std::string_view text, int maxDepth = kOutsideDepth);

// A few words for a problem, for a message: "it is not JSON", "it is nested deeper than 64 levels".
std::string ProblemText(OutsideProblem problem, int maxDepth = kOutsideDepth);

// One member of a JSON object read from outside: its key, its value as its text stands in the
// object, and that value read on its own (so that one member with a number past a double's range, or
// half a surrogate pair, is only that member's problem, not the whole object's).
struct OutsideMember {
    std::string key;
    std::string_view text;
    Outside value;
};

// A JSON object from outside, member by member in the order of the text (a key may come twice).
// With no problem, `members` holds the object's members, or, when the text is JSON but no object,
// `notAnObject` holds that value; a problem is the whole text's (a key with half a surrogate pair is
// NotJson: a key must be read to be kept).
struct OutsideObject {
    OutsideProblem problem = OutsideProblem::None;
    std::vector<OutsideMember> members;
    Value notAnObject = Value(Value::value_t::discarded);
};
OutsideObject ParseOutsideObject(std::string_view text, int maxDepth = kOutsideDepth);

}  // namespace platform::json
