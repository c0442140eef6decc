#pragma once
// The JSON of the script driver's output lines: nlohmann-json values whose objects keep their keys
// in the order they were added, written on one line.
#include <string>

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

}  // namespace platform::json
