#pragma once
// The native entry points' streams as the script driver's and the replay reader's text
// (`script/TextChannels.h`): a script or a replay read from a stream, lines printed to one.
#include <iosfwd>

#include "platform/script/TextChannels.h"

namespace platform {

// The bytes of a stream, read as they come (a pipe's line is run before the next is written); the
// stream's end marked on it as reading a line to its end would (eof, and fail with no line left).
class StreamSource final : public CharSource {
public:
    explicit StreamSource(std::istream& in) : in_(in) {}
    bool Good() const override;
    std::size_t Read(char* bytes, std::size_t room) override;
    void Ended(bool midLine) override;

private:
    std::istream& in_;
};

// Text written to a stream, flushed when the driver flushes.
class StreamSink final : public TextSink {
public:
    explicit StreamSink(std::ostream& out) : out_(out) {}
    void Write(std::string_view text) override;
    void Flush() override;

private:
    std::ostream& out_;
};

}  // namespace platform
