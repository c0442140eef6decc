/*
 * Lets the script driver and the replay reader run on standard streams by wrapping each stream as
 * a byte source or a text sink. The overloads that take a stream hold no logic of their own: they
 * build the wrapper and hand it to the overload that does the work.
 */
#include "platform/script/StreamText.h"

#include <algorithm>
#include <istream>
#include <memory>
#include <ostream>
#include <streambuf>

#include "platform/script/Replay.h"
#include "platform/script/ScriptDriver.h"

namespace platform {

bool StreamSource::Good() const { return in_.rdbuf() != nullptr && in_.good(); }

// Needs a stream with a buffer, which Good checks. Reading the buffer directly leaves the stream's
// state flags alone, so Ended sets them afterwards.
std::size_t StreamSource::Read(char* bytes, std::size_t room) {
    std::streambuf* buffer = in_.rdbuf();
    // What the stream's buffer holds, without waiting; else one byte, waiting for it.
    if (const std::streamsize ready = buffer->in_avail(); ready > 0) {
        const auto wanted = static_cast<std::streamsize>(std::min<std::size_t>(room, static_cast<std::size_t>(ready)));
        return static_cast<std::size_t>(buffer->sgetn(bytes, wanted));
    }
    using Traits = std::streambuf::traits_type;
    const Traits::int_type next = buffer->sbumpc();
    if (Traits::eq_int_type(next, Traits::eof())) return 0;
    bytes[0] = Traits::to_char_type(next);
    return 1;
}

// Input ending in "b" without a line end sets eof only; input ending in "b\n" sets fail too.
void StreamSource::Ended(bool midLine) { in_.setstate(midLine ? std::ios::eofbit : std::ios::eofbit | std::ios::failbit); }

void StreamSink::Write(std::string_view text) { out_.write(text.data(), static_cast<std::streamsize>(text.size())); }

void StreamSink::Flush() { out_.flush(); }

ScriptDriver::ScriptDriver(Engine& engine, ScriptHost& host, FrameRunner& runner, std::ostream& out, std::ostream& err)
    : ScriptDriver(engine, host, runner, std::make_unique<StreamSink>(out), std::make_unique<StreamSink>(err)) {}

int ScriptDriver::Run(std::istream& in) {
    StreamSource source(in);
    return Run(source);
}

bool ReadReplay(std::istream& in, Replay& replay, std::string& error, const ReplayRules& rules) {
    StreamSource source(in);
    return ReadReplay(source, replay, error, rules);
}

}  // namespace platform
