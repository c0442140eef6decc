// Running a script or a replay from the native entry points' files and streams (ReplayApp.h); apart
// from ReplayApp.cpp, so that the browser build, which links what a replay starts from, links no
// streams.
#include "app/ReplayApp.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string_view>

#include "app/GameScriptHost.h"
#include "app/GameSession.h"
#include "app/ReplayPosition.h"
#include "app/Warn.h"
#include "platform/services/TextExcerpt.h"
#include "platform/Json.h"
#include "platform/script/ScriptDriver.h"
#include "platform/script/ReplayLink.h"
#include "platform/script/ScriptState.h"
#include "platform/script/StreamText.h"
#include "scene/GameConfig.h"

namespace {

// A file read through its descriptor, at most platform::kReplayBytesMax bytes: a named pipe with nobody
// writing to it is opened without waiting for a writer (and read as empty), one with a writer is
// read as it writes, and a device that never ends stops at the cap.
class ReplayFileBuffer : public std::streambuf {
public:
    explicit ReplayFileBuffer(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
        if (fd_ < 0) return;
        const int flags = ::fcntl(fd_, F_GETFL);
        if (flags >= 0) ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);  // from now on reads wait for data
    }
    ~ReplayFileBuffer() override {
        if (fd_ >= 0) ::close(fd_);
    }
    ReplayFileBuffer(const ReplayFileBuffer&) = delete;
    ReplayFileBuffer& operator=(const ReplayFileBuffer&) = delete;
    bool IsOpen() const { return fd_ >= 0; }
    // Whether the file went on past the cap.
    bool Cut() const { return cut_; }

protected:
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        if (fd_ < 0 || read_ >= platform::kReplayBytesMax) {
            cut_ = fd_ >= 0;
            return traits_type::eof();
        }
        ssize_t got = 0;
        do {
            got = ::read(fd_, buffer_, sizeof buffer_);
        } while (got < 0 && errno == EINTR);
        if (got <= 0) return traits_type::eof();
        read_ += static_cast<std::size_t>(got);
        setg(buffer_, buffer_, buffer_ + got);
        return traits_type::to_int_type(*gptr());
    }

private:
    int fd_ = -1;
    std::size_t read_ = 0;
    bool cut_ = false;
    char buffer_[1 << 16];
};

// The bytes read already (to tell a link from a recording), then the rest of the stream.
class HeadThenStream final : public platform::CharSource {
public:
    HeadThenStream(std::string_view head, std::istream& in) : head_(head), rest_(in) {}
    bool Good() const override { return !head_.empty() || rest_.Good(); }
    std::size_t Read(char* bytes, std::size_t room) override {
        if (head_.empty()) return rest_.Read(bytes, room);
        const std::size_t count = head_.copy(bytes, room);
        head_.remove_prefix(count);
        return count;
    }
    void Ended(bool midLine) override { rest_.Ended(midLine); }

private:
    std::string_view head_;
    platform::StreamSource rest_;
};

// Reads the file at `path`: a recording's lines, or the link's replay when it holds a link, each
// into `replay` with the game's rules (and its text into `recordingText`, when asked).
bool ReadReplayFile(const std::string& path, platform::Replay& replay, std::string& error,
                    std::string* recordingText) {
    auto buffer = std::make_unique<ReplayFileBuffer>(path);
    if (!buffer->IsOpen()) {
        error = "cannot open the replay " + platform::QuotedPath(path);
        return false;
    }
    std::istream file(buffer.get());
    std::string head(16, '\0');
    file.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(file.gcount()));
    file.clear();
    const std::string shown = platform::QuotedPath(path);
    if (platform::LooksLikeReplayLink(head)) {
        std::string link = head;
        char chunk[1 << 16];
        while (link.size() <= platform::kReplayLinkMax + 1024 &&
               file.read(chunk, sizeof chunk).gcount() > 0) {
            link.append(chunk, static_cast<std::size_t>(file.gcount()));
        }
        std::string text;
        std::uint64_t watchFrom = 0;
        if (!platform::DecodeReplayLink(link, text, watchFrom, error)) {
            error = shown + ": " + error;
            return false;
        }
        platform::TextSource source(text);
        if (!platform::ReadReplay(source, replay, error, GameReplayRules())) {
            error = shown + ": the link's game: " + error;
            return false;
        }
        if (recordingText != nullptr) *recordingText = std::move(text);
        return true;
    }
    std::string kept;
    std::istream* from = &file;
    std::istringstream again;
    if (recordingText != nullptr) {
        // The whole recording is needed as text (for its link): read within the replay's cap.
        kept = head;
        char chunk[1 << 16];
        while (file.read(chunk, sizeof chunk).gcount() > 0) kept.append(chunk, static_cast<std::size_t>(file.gcount()));
        again.str(kept.substr(head.size()));
        from = &again;
    }
    HeadThenStream source(head, *from);
    if (!platform::ReadReplay(source, replay, error, GameReplayRules())) {
        error = shown + ": " + error;
        return false;
    }
    if (buffer->Cut()) {
        error = shown + ": a replay longer than " + std::to_string(platform::kReplayBytesMax >> 20) + " MiB";
        return false;
    }
    if (recordingText != nullptr) *recordingText = std::move(kept);
    return true;
}

}  // namespace

bool LoadReplay(const std::string& path, platform::Replay& replay, std::string& error) {
    return ReadReplayFile(path, replay, error, nullptr);
}

bool ReplayLinkOf(const std::string& path, std::string& link, std::string& error) {
    platform::Replay replay;
    std::string text;
    if (!ReadReplayFile(path, replay, error, &text)) return false;
    std::string payload;
    if (!platform::EncodeReplayLink(text, 0, payload, error)) {
        error = platform::QuotedPath(path) + ": " + error;
        return false;
    }
    link = std::string(config::kWatchPageUrl) + std::string(platform::kWatchFragment) + payload;
    return true;
}

int RunRecordedScript(std::istream& script, GameSession& session, platform::FrameRunner& frames,
                      platform::ReplayRecorder* recorder, std::ostream& out, std::ostream& err) {
    GameScriptHost host;
    platform::ScriptDriver driver(session.GetEngine(), host, frames, out, err);
    if (recorder != nullptr) {
        driver.ListenToLines([recorder](const std::string& line) {
            if (const std::string why = recorder->ScriptLineRunning(line); !why.empty()) Warn(why);
        });
    }
    return driver.Run(script);
}

int PlayReplay(const platform::Replay& replay, GameSession& session, platform::FrameRunner& frames) {
    platform::Engine& engine = session.GetEngine();
    GameScriptHost host;
    platform::ReplayChecker checker(engine, host, frames, replay);
    platform::ScriptDriver driver(engine, host, checker, std::cout, std::cerr);
    for (const platform::ReplayLine& line : replay.lines) {
        if (const std::string why = line.command.empty() ? PanelProblem(engine, line.Position()) : ""; !why.empty()) {
            Warn("replay line " + std::to_string(line.number) + ": a position the game cannot take: " + why + ": " +
                 platform::QuotedExcerpt("#@ position " + line.position, 80, '\''));
            return 2;
        }
    }
    for (const platform::ReplayLine& line : replay.lines) {
        std::string error;
        if (line.command.empty()) {
            host.ApplyPosition(engine, line.Position());
        } else if (!driver.Execute(line.command, error)) {
            Warn("replay line " + std::to_string(line.number) + ": " + error + ": " +
                 platform::QuotedExcerpt(line.command, 80, '\''));
            return 2;
        }
        if (engine.Os().QuitRequested() || frames.StoppedByWatcher()) break;  // no later line runs
    }

    const std::string field = platform::json::Line(host.FieldJson());
    const std::string state = platform::json::Line(platform::ScriptStateJson(engine, host));
    std::cout << field << "\n" << state << "\n";
    std::cout.flush();
    if (checker.Divergence()) {
        Warn("the replay went another way than the recorded game: " + *checker.Divergence());
        return 3;
    }
    if (frames.StoppedByWatcher()) {
        // Closed while it was watched: no divergence, only an end not reached.
        Warn("the replay was stopped after frame " + std::to_string(engine.Clock().frame) +
             (replay.endFrame ? " of " + std::to_string(*replay.endFrame) : std::string()) +
             "; it went as the recorded game did until then");
        return 0;
    }
    if (const std::string difference = platform::CompareReplayEnd(replay, engine.Clock().frame, field, state);
        !difference.empty()) {
        Warn("the replay went another way than the recorded game: " + difference);
        return 3;
    }
    return 0;
}
