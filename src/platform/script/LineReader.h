#pragma once
// Lines of a script or a replay read one at a time, each kept to a set length: a longer line is
// never held whole (it is read through and dropped), only its start is kept, for the message.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/script/TextChannels.h"

namespace platform {

// The longest line a script's command may have. The longest real command (a `set pref KEY text`
// with a long text, a `call` with a language code) is well under 200 bytes; a comment may be longer
// (the driver skips it unread).
inline constexpr std::size_t kScriptLineLength = 4096;

class LineReader {
public:
    // Lines of commands kept to `commandLength` bytes, comments ('#' first) to `commentLength`.
    LineReader(CharSource& in, std::size_t commandLength, std::size_t commentLength)
        : in_(in),
          commandLength_(commandLength),
          commentLength_(commentLength < commandLength ? commandLength : commentLength) {}

    // The next line into `line`, without its "\n" (a last line without one counts); false at the end
    // of the input. A line longer than its limit leaves its first bytes, up to the limit, in `line`
    // and TooLong() true; a comment is then read through to its end (unheld), any other line no
    // further (its reader stops there: the input may never end).
    bool Next(std::string& line);
    bool TooLong() const { return tooLong_; }
    // The number of the line last read, from 1.
    std::uint64_t Number() const { return number_; }

private:
    CharSource& in_;
    char buffer_[4096];  // bytes read from `in_` and not yet taken: buffer_[at_, end_)
    std::size_t at_ = 0;
    std::size_t end_ = 0;
    std::size_t commandLength_;
    std::size_t commentLength_;
    bool tooLong_ = false;
    std::uint64_t number_ = 0;
};

// Whether the line is a comment: '#' is its first character that is no blank.
bool IsComment(const std::string& line);

}  // namespace platform
