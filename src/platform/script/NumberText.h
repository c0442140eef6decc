#pragma once
// Numbers read from a script's or a replay's words: the whole word one number in decimal, nothing
// before or after it, within what the value holds.
#include <cstdint>
#include <string>

namespace platform {

// A whole number in int's range (a sign allowed).
bool ParseInt(const std::string& text, int& value);
// A finite decimal: no infinity, no not-a-number (every timer and place the game keeps would stay
// so for good), nothing past a float's range (which reads as infinity).
bool ParseFloat(const std::string& text, float& value);
// Digits only (no sign), at most 20 of them, from 0 to 2^64-1.
bool ParseWhole(const std::string& text, std::uint64_t& value);

}  // namespace platform
