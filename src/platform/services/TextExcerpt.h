#pragma once
// Text that comes from outside the game (a damaged file, another program) made safe to show in a
// message: nothing in it can move the cursor, change colours or reorder the line on a terminal.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// True when `text` is well-formed UTF-8: no stray or missing continuation bytes, no overlong forms,
// no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text);

// How much of a path a message shows.
inline constexpr std::size_t kPathExcerptLength = 160;

// `text` in double quotes (or in `quote`), for a message. Printable ASCII and printable UTF-8
// characters stand as they are; the quote and a backslash get a backslash; newline, carriage return
// and tab are \n \r \t; every other byte (control bytes, DEL, C1 controls, invisible direction
// marks, invalid UTF-8) is \xHH. Shows at most `maxCharacters` characters of `text` (an escape
// counts as one), then "...".
std::string QuotedExcerpt(std::string_view text, std::size_t maxCharacters = 40, char quote = '"');

// The same without quotes (a path at the end of "cannot keep the preferences in"): quotes stand as
// they are.
std::string Excerpt(std::string_view text, std::size_t maxCharacters);

// A path in a message: in single quotes, at most kPathExcerptLength characters.
inline std::string QuotedPath(std::string_view path) { return QuotedExcerpt(path, kPathExcerptLength, '\''); }

// The whole of `text` with only what a terminal would act on or hide (control bytes, DEL, C1
// controls, invisible direction marks, invalid UTF-8) as \xHH.
std::string PrintableText(std::string_view text);

// How long a line of a message is at most, in characters: room for a sentence around a cut path.
inline constexpr std::size_t kMessageLineLength = 400;

// One line of a message as it is shown, the last guard of every line the game writes to standard
// error: PrintableText, and past kMessageLineLength characters cut, with "...".
std::string MessageLine(std::string_view text);

}  // namespace platform
