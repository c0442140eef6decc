#include "platform/script/LineReader.h"

#include <istream>
#include <streambuf>

namespace platform {

bool LineReader::Next(std::string& line) {
    line.clear();
    tooLong_ = false;
    std::streambuf* buffer = in_.rdbuf();
    if (buffer == nullptr || !in_.good()) return false;
    using Traits = std::streambuf::traits_type;
    bool any = false;
    for (;;) {
        const Traits::int_type next = buffer->sbumpc();
        if (Traits::eq_int_type(next, Traits::eof())) {
            in_.setstate(any ? std::ios::eofbit : std::ios::eofbit | std::ios::failbit);
            if (!any) return false;
            break;
        }
        any = true;
        const char c = Traits::to_char_type(next);
        if (c == '\n') break;
        if (line.size() < maxLength_) {
            line.push_back(c);
        } else {
            tooLong_ = true;
        }
    }
    ++number_;
    return true;
}

bool IsComment(const std::string& line) {
    for (const char c : line) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f') continue;
        return c == '#';
    }
    return false;
}

}  // namespace platform
