#pragma once
// Recording a game and playing it again (--record, --replay), for every backend: what a replay
// starts from, the store it starts with, and the run of its script to the end it recorded.
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "platform/store/PreferenceStore.h"
#include "scene/GameConfig.h"
#include "platform/script/Replay.h"

class GameSession;

namespace platform {
class ScriptDriver;
class TextKept;
}

// What a game about to be built on `store` with `seed` starts from (before the scene's first
// start writes anything).
platform::ReplayStart MakeReplayStart(std::uint64_t seed, const std::string& systemLanguage,
                                      const platform::PreferenceStore& store, config::BoardSize board = {});

// The board the recorded game was played on (10 x 20 for a replay that names none); false with
// `error` set when the replay names a board the game cannot play.
bool ReplayBoard(const platform::ReplayStart& start, config::BoardSize& board, std::string& error);

// Reads the replay at `path` (a recording, or a file holding a game's link or its payload); false
// with `error` set ("cannot open ...", "not a replay ...", "the link holds no game ...").
bool LoadReplay(const std::string& path, platform::Replay& replay, std::string& error);
// The link of the recorded game at `path` (config::kWatchPageUrl with the game in its fragment),
// watched from its start; false with `error` set.
bool ReplayLinkOf(const std::string& path, std::string& link, std::string& error);

// The preferences the recorded game started with, in memory: a replay never touches a player's file.
std::unique_ptr<platform::MemoryPreferenceStore> ReplayPreferences(const platform::ReplayStart& start);

// Runs a script on `session` through `frames` (a --script run, a desktop --setup), printing to `out`
// and saying a bad line on `err`. A game that `recorder` (nullptr: none) records goes on being
// recorded as the lines run: each line as ReplayRecorder::ScriptLineRunning takes it, and whatever
// else reaches the game meanwhile (the window's events, a player's keys) in its place between the
// frames.
// Returns the driver's status: 0, or 2 after a line it cannot run.
int RunRecordedScript(std::istream& script, GameSession& session, platform::FrameRunner& frames,
                      platform::ReplayRecorder* recorder, std::ostream& out, std::ostream& err);

// Runs the replay's script on `session` through `frames`, then prints the field and the state as
// `print field` and `print state` do, and compares the run with the recorded one. Returns 0 when
// it went the same way, 2 for a line the driver cannot run, 3 when it went another way (the reason
// on standard error).
int PlayReplay(const platform::Replay& replay, GameSession& session, platform::FrameRunner& frames);

// A replay watched at its own pace (a game's link in the browser): each RunUntil runs the lines
// whose time has come, the frames one at a time with their recorded steps; the frames before
// `watchFrom` (the menu and the games before the one shared) run at once. A stall (a page in the
// background) does not make it race: the watch goes on from where it stood.
class ReplayWatch {
public:
    // `replay`, `session`, `host` and `frames` outlive the watch.
    ReplayWatch(const platform::Replay& replay, std::uint64_t watchFrom, GameSession& session,
                platform::ScriptHost& host, platform::FrameRunner& frames);
    ~ReplayWatch();
    ReplayWatch(const ReplayWatch&) = delete;
    ReplayWatch& operator=(const ReplayWatch&) = delete;

    // Why the replay cannot be played on this game (a position naming a panel it has not, a line
    // the driver cannot run), empty while it can.
    const std::string& Problem() const { return problem_; }
    // Runs what is due `seconds` after the watch began (seconds of the caller's clock); false once
    // everything ran, or a line could not be run.
    bool RunUntil(double seconds);
    // Whether every line ran.
    bool Ended() const { return next_ >= replay_.lines.size() && framesLeft_ == 0; }

private:
    bool RunLine();

    const platform::Replay& replay_;
    std::uint64_t watchFrom_;
    GameSession& session_;
    platform::ScriptHost& host_;
    platform::FrameRunner& frames_;
    std::unique_ptr<platform::TextKept> out_;
    std::unique_ptr<platform::TextKept> err_;
    std::unique_ptr<platform::ScriptDriver> driver_;
    std::size_t next_ = 0;
    int framesLeft_ = 0;  // of the `frames` line being run
    float step_ = 0.0f;
    double played_ = 0.0;  // seconds of recorded frames run since the watch began
    std::optional<double> began_;
    std::string problem_;
};
