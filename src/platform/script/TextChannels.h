#pragma once
// Text into the script driver and the replay reader, and text out of the driver, without streams:
// the browser build hands in a text it holds and keeps what is printed, and links no iostreams
// (their locale machinery is a large part of its module). The native entry points adapt their
// streams to these (`script/StreamText.h`).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Where the lines of a script or a replay come from.
class CharSource {
public:
    virtual ~CharSource() = default;
    // Whether anything may be read at all (a stream already failed cannot).
    virtual bool Good() const { return true; }
    // The next bytes, at most `room` (at least 1), into `bytes`: how many, 0 at the end of the input.
    // A source waits for one byte at most and hands on what it holds (a pipe's line is run before
    // the next is written).
    virtual std::size_t Read(char* bytes, std::size_t room) = 0;
    // Told once the end is met: `midLine` when the line being read had a byte (a last line
    // without its "\n").
    virtual void Ended(bool /*midLine*/) {}
};

// The bytes of a text held elsewhere (it outlives the source).
class TextSource final : public CharSource {
public:
    explicit TextSource(std::string_view text) : text_(text) {}
    std::size_t Read(char* bytes, std::size_t room) override {
        const std::size_t count = text_.copy(bytes, room);
        text_.remove_prefix(count);
        return count;
    }

private:
    std::string_view text_;
};

// Where the driver's lines go: printed JSON lines, the message of a bad line.
class TextSink {
public:
    virtual ~TextSink() = default;
    virtual void Write(std::string_view text) = 0;
    // What was written is passed on now (a stream is flushed).
    virtual void Flush() {}
};

// Everything written, kept in `text`.
class TextKept final : public TextSink {
public:
    void Write(std::string_view more) override { text.append(more); }
    std::string text;
};

// The words of `text` as a stream's `>>` reads them: split at spaces, tabs, line ends, vertical
// tabs and form feeds.
std::vector<std::string> Words(std::string_view text);

}  // namespace platform
