#include "platform/script/Json.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace platform::json {

namespace {

// Whole values up to here are written as whole numbers; beyond it as decimals with an exponent.
constexpr float kLargestWholeNumber = 1e15f;

}  // namespace

std::string ShortestText(float value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    char text[32];
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(text, sizeof text, "%.*g", precision, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    return text;
}

Value Number(float value) {
    if (!std::isfinite(value)) return nullptr;
    if (std::trunc(value) == value && std::fabs(value) < kLargestWholeNumber) {
        return static_cast<std::int64_t>(value);
    }
    // The double read from the float's shortest text is written back as that same text.
    return std::strtod(ShortestText(value).c_str(), nullptr);
}

std::string Line(const Value& value) { return value.dump(-1, ' ', false, Value::error_handler_t::replace); }

}  // namespace platform::json
