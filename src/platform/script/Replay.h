#pragma once
// Replays: a game's input written down as it is played, as a script the driver runs again to the
// same end, frame for frame.
//
// A replay file is a script (docs/headless.md) whose lines starting with "#@" say what the game
// started from and where it went; the driver skips them as comments:
//
//   # A Stackfall replay: stackfall --replay FILE [--headless]
//   #@ replay 1
//   #@ seed 8143001
//   #@ system-language "German"
//   #@ board 20x40                                the board's columns and rows
//   #@ pref ["bestResult","int",1500]           one line per stored preference at the start
//   #@ pref ["timeMoveDelay","float",0.75]
//   frames 3 0.0334201                           the frames with each one's step in seconds
//   key LeftArrow down                           the input between them, in the order it came
//   pointer down 540.5 884 1
//   #@ check 150 5c1e9d0f3a2b7764                the whole state's fingerprint after frame 150
//   app background
//   #@ end 2212                                  the last frame, then what the game showed then
//   #@ end-field {"field":[[0,0,...]]}
//   #@ end-state {"isPause":true,...}
//
// The recorder hears the engine's input queue (keys, pointers, other queued input such as a
// script's joystick pushes, the background notices) and the frames, so any backend records by
// attaching one: the desktop game with --record, a browser build with a sink that keeps the text.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Engine.h"
#include "platform/PreferenceStore.h"
#include "platform/script/ScriptDriver.h"

namespace platform {

// What a game starts from besides its input.
struct ReplayStart {
    std::uint64_t seed = 1;
    std::string systemLanguage;
    std::vector<std::pair<std::string, PreferenceValue>> preferences;  // the store before the scene is built
    // The board as "COLUMNSxROWS" (e.g. "20x40"), which the game reads; empty in a replay written
    // before the board could be chosen (the game's own board).
    std::string board;
};

// A replay file read back.
struct Replay {
    ReplayStart start;
    std::string script;                           // the whole file: the driver runs it as it is
    std::map<std::uint64_t, std::string> checks;  // frame -> fingerprint after it
    std::optional<std::uint64_t> endFrame;
    std::string endField;  // the JSON lines `print field` and `print state` gave at the end, when recorded
    std::string endState;
};

// False with `error` set when `in` is no replay or a "#@" line cannot be read.
bool ReadReplay(std::istream& in, Replay& replay, std::string& error);

// A short fingerprint of everything `print field` and `print state` show.
std::string StateFingerprint(Engine& engine, ScriptHost& host);

class ReplayRecorder final : public InputObserver {
public:
    // Receives the replay's text a line at a time (each ends with "\n").
    using Sink = std::function<void(const std::string& line)>;
    // The state's fingerprint is written after every this many frames.
    static constexpr std::uint64_t kCheckEvery = 150;

    // Writes the start at once and hears `engine` from now on.
    ReplayRecorder(Engine& engine, ScriptHost& host, const ReplayStart& start, Sink sink);
    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // A script's line about to run on the recorded game (a desktop setup's, a page's script; see
    // ScriptDriver::ListenToLines). What a `frames`, `key`, `pointer`, `joystick`, `app` or `canvas`
    // line does reaches the game through the frames, the input queue, the background notices or the
    // canvas's height, where the recorder hears it as it hears a player's input: such a line is
    // recorded by what it did (the frames that ran before the game was closed, the height the
    // window took), so that what the window and the player do meanwhile keeps its place between the
    // frames. Any other line acts on the game outside the queue and is written as it is; a
    // screenshot's (which a replay does not take) as a comment.
    void ScriptLineRunning(const std::string& line);
    // Writes the frames not yet written, the last frame and what the game shows now; then hears
    // nothing more. Safe to call twice.
    void End();

    void FrameStarting(float deltaTime) override;
    void FrameEnded() override;
    void KeyQueued(Key key, bool down) override;
    void PointerQueued(const PointerEvent& event) override;
    void InputQueued(const std::string& scriptLine) override;
    void ApplicationPauseNotified(bool isEnabled) override;
    void CanvasHeightChanged(float height) override;

private:
    void WritePendingFrames();
    void Write(const std::string& line);

    Engine& engine_;
    ScriptHost& host_;
    Sink sink_;
    bool ended_ = false;
    int pendingFrames_ = 0;
    float pendingStep_ = 0.0f;
};

// Runs a replay's frames one at a time through another runner and compares the state after each
// frame the replay holds a fingerprint of; the first difference is kept.
class ReplayChecker final : public FrameRunner {
public:
    ReplayChecker(Engine& engine, ScriptHost& host, FrameRunner& frames, const Replay& replay);
    void RunFrames(int count, float deltaTime) override;
    bool Screenshot(const std::string& path, std::string& error) override;
    void ShapeScreen(int width, int height, Engine& engine) override;

    // "after frame F the state differs from the recorded one", once a check failed.
    const std::optional<std::string>& Divergence() const { return divergence_; }

private:
    Engine& engine_;
    ScriptHost& host_;
    FrameRunner& frames_;
    const Replay& replay_;
    std::optional<std::string> divergence_;
};

// Compares the end of a replayed game (its field and state lines) with the recorded end; empty
// when they agree (or nothing was recorded), else what differs.
std::string CompareReplayEnd(const Replay& replay, std::uint64_t frame, const std::string& field,
                             const std::string& state);

}  // namespace platform
