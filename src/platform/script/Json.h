#pragma once
// A small JSON writer for the script driver's output lines.
#include <string>
#include <string_view>

namespace platform::json {

std::string Quote(std::string_view text);
std::string Number(float value);  // shortest text that reads back as the same float
std::string Number(int value);
std::string Bool(bool value);

}  // namespace platform::json
