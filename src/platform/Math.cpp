/*
 * Writes a colour as hex text, two digits per channel with the high one first: 10 gives "0a".
 * Alpha is left out.
 */
#include "platform/Math.h"

namespace platform {

std::string Color::ToHex() const {
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex = "#";
    for (const std::uint8_t channel : {r, g, b}) {
        hex += digits[channel >> 4];
        hex += digits[channel & 0xF];
    }
    return hex;
}

}  // namespace platform
