/*
 * Reads numbers with the C library and then checks where reading stopped and whether the result
 * fits. On failure the caller's value is left as it was.
 */
#include "platform/script/NumberText.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace platform {

bool ParseInt(const std::string& text, int& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long long parsed = std::strtoll(text.c_str(), &end, 10);
    // Parsing in the wider type lets 2147483648 be read and then refused, not wrapped.
    if (*end != '\0' || errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX) return false;
    value = static_cast<int>(parsed);
    return true;
}

bool ParseFloat(const std::string& text, float& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    const float parsed = std::strtof(text.c_str(), &end);
    if (*end != '\0' || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

bool ParseWhole(const std::string& text, std::uint64_t& value) {
    if (text.empty() || text.size() > 20) return false;
    // Checked by hand because strtoull takes a minus sign and wraps the result. Twenty digits can
    // still exceed 2^64-1, which ERANGE catches.
    for (const char digit : text) {
        if (digit < '0' || digit > '9') return false;
    }
    errno = 0;
    char* end = nullptr;
    const unsigned long long parsed = std::strtoull(text.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE) return false;
    value = parsed;
    return true;
}

}  // namespace platform
