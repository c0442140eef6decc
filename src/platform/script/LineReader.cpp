#include "platform/script/LineReader.h"

namespace platform {

bool LineReader::Next(std::string& line) {
    line.clear();
    tooLong_ = false;
    if (at_ == end_ && !in_.Good()) return false;
    bool any = false;
    std::size_t limit = commandLength_;
    bool comment = false;
    for (;;) {
        if (at_ == end_) {
            at_ = 0;
            end_ = in_.Read(buffer_, sizeof buffer_);
            if (end_ == 0) {
                in_.Ended(any);
                if (!any) return false;
                break;
            }
        }
        const char c = buffer_[at_++];
        any = true;
        if (c == '\n') break;
        if (line.size() == commandLength_ && limit == commandLength_ && !comment) {
            comment = IsComment(line);  // decided once, where a command would end
            if (comment) limit = commentLength_;
        }
        if (line.size() < limit) {
            line.push_back(c);
            continue;
        }
        // Past the limit: a comment is read through to its end, unheld; anything else no further
        // (the input may never end, as /dev/zero does not).
        tooLong_ = true;
        if (!comment) break;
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
