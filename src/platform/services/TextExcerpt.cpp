/*
 * Turns bytes of unknown quality into text fit for a message by decoding one UTF-8 sequence at a
 * time. Utf8SequenceAt is the decoder behind the validity check and both output loops: the check
 * stops at the first malformed byte, while the loops escape that byte and go on with the next.
 * ExcerptIn gives newline, tab, carriage return and backslash short escapes; PrintableUpTo leaves
 * a backslash alone and writes a newline as \x0A. No state is kept between calls.
 */
#include "platform/services/TextExcerpt.h"

#include <cstdint>
#include <cstdio>

namespace platform {

namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 sequence at `at` and its code point; 0 when it is not one.
std::size_t Utf8SequenceAt(std::string_view text, std::size_t at, std::uint32_t& codePoint) {
    // `at` must be below text.size(). The cast matters where char is signed: 0xE2 would otherwise
    // be negative and fail the range tests.
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    // The least code point that needs this many bytes; anything below it is an overlong form, such
    // as E0 80 80, which decodes to 0.
    std::uint32_t smallest = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        // C0 and C1 are left out of this range because they could only begin overlong forms: C1 BF
        // would be 0x7F.
        length = 2;
        smallest = 0x80;
        codePoint = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        smallest = 0x800;
        codePoint = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        smallest = 0x10000;
        codePoint = lead & 0x07u;
    } else {
        return 0;
    }
    // Written as a subtraction because `at` is within the text, so it cannot wrap.
    if (text.size() - at < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[at + i]);
        if (!IsContinuation(byte)) return 0;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        codePoint = (codePoint << 6) | (byte & 0x3Fu);
    }
    const bool isSurrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    // On a 0 return codePoint may hold a partial value, so callers test the length first.
    if (codePoint < smallest || codePoint > 0x10FFFF || isSurrogate) return 0;
    return length;
}

// Characters a terminal acts on or hides rather than shows: C0 and C1 controls, DEL, the marks
// and embeddings that reorder text, line and paragraph separators, the byte-order mark.
bool IsInvisibleOrControl(std::uint32_t codePoint) {
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F) || codePoint == 0x061C ||
           (codePoint >= 0x200B && codePoint <= 0x200F) || (codePoint >= 0x2028 && codePoint <= 0x202E) ||
           (codePoint >= 0x2066 && codePoint <= 0x2069) || codePoint == 0xFEFF;
}

// Works on bytes, not characters, so U+202E comes out as \xE2\x80\xAE.
void AppendHexEscapes(std::string& out, std::string_view bytes) {
    for (const char byte : bytes) {
        char escape[5];
        // Going through unsigned char keeps a negative char from being sign-extended to eight hex
        // digits, which would not fit in `escape`.
        std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(static_cast<unsigned char>(byte)));
        out += escape;
    }
}

// One character of the excerpt (a whole UTF-8 sequence, or one byte that is not part of one);
// `quote` 0: no quotes around it.
void AppendShown(std::string& out, std::string_view character, std::uint32_t codePoint, char quote) {
    // Without the test for 0, a NUL character in the text would match the "no quotes" value and be
    // copied out raw.
    if (quote != 0 && codePoint == static_cast<unsigned char>(quote)) {
        out += '\\';
        out += quote;
        return;
    }
    switch (codePoint) {
        case '\\': out += "\\\\"; return;
        case '\n': out += "\\n"; return;
        case '\r': out += "\\r"; return;
        case '\t': out += "\\t"; return;
        default: break;
    }
    if (IsInvisibleOrControl(codePoint)) {
        AppendHexEscapes(out, character);
    } else {
        out += character;
    }
}

std::string ExcerptIn(std::string_view text, std::size_t maxCharacters, char quote) {
    std::string out;
    if (quote != 0) out += quote;
    std::size_t at = 0;
    std::size_t shown = 0;
    while (at < text.size() && shown < maxCharacters) {
        std::uint32_t codePoint = 0;
        const std::size_t length = Utf8SequenceAt(text, at, codePoint);
        if (length == 0) {
            // Only one byte is consumed, so a good character after a broken sequence survives: E2
            // 41 gives \xE2 and then A.
            AppendHexEscapes(out, text.substr(at, 1));
            ++at;
        } else {
            AppendShown(out, text.substr(at, length), codePoint, quote);
            at += length;
        }
        ++shown;
    }
    if (quote != 0) out += quote;
    // The dots go after the closing quote, which marks them as not part of the text: abcd cut at 2
    // gives "ab"...
    if (at < text.size()) out += "...";
    return out;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        std::uint32_t codePoint = 0;
        const std::size_t length = Utf8SequenceAt(text, at, codePoint);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

std::string QuotedExcerpt(std::string_view text, std::size_t maxCharacters, char quote) {
    return ExcerptIn(text, maxCharacters, quote);
}

std::string Excerpt(std::string_view text, std::size_t maxCharacters) { return ExcerptIn(text, maxCharacters, 0); }

namespace {

std::string PrintableUpTo(std::string_view text, std::size_t maxCharacters) {
    std::string out;
    std::size_t at = 0;
    std::size_t shown = 0;
    while (at < text.size() && shown < maxCharacters) {
        ++shown;
        std::uint32_t codePoint = 0;
        const std::size_t length = Utf8SequenceAt(text, at, codePoint);
        const std::size_t taken = length == 0 ? 1 : length;
        // The length is tested first because codePoint means nothing for a malformed byte.
        if (length == 0 || IsInvisibleOrControl(codePoint)) {
            AppendHexEscapes(out, text.substr(at, taken));
        } else {
            out += text.substr(at, taken);
        }
        at += taken;
    }
    if (at < text.size()) out += "...";
    return out;
}

}  // namespace

// A character takes at least one byte, so a limit equal to the byte count never cuts anything.
std::string PrintableText(std::string_view text) { return PrintableUpTo(text, text.size()); }

std::string MessageLine(std::string_view text) { return PrintableUpTo(text, kMessageLineLength); }

}  // namespace platform
