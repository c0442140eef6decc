#pragma once
// The JSON of the script driver's output lines: nlohmann-json values whose objects keep their keys
// in the order they were added, written on one line; and JSON read from outside (a replay's lines,
// the browser's preference item), read with a limit on its nesting.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform::json {

using Value = nlohmann::ordered_json;

// The shortest decimal text that reads back as the same single-precision float (0.8f is 0.8), a
// whole value as a whole number (100), and null for a value that is not finite.
Value Number(float value);

// The shortest decimal text that reads back (strtof) as the same float: "0.8", "1", "1e+30";
// "nan", "inf" or "-inf" for a value that is not finite.
std::string ShortestText(float value);

// The value on one line, with no spaces; a text's bytes that are not UTF-8 are replaced.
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
