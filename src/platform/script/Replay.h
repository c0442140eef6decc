#pragma once
// Replays: a game's input written down as it is played, as a script the driver runs again to the
// same end, frame for frame.
//
// A replay file holds only what a played game has: the start (the "#@" header), the frames with
// each one's step, the player's input between them, the game's position where a setup (the
// developer's script run on a recorded game) set it, the state's fingerprints and the end:
//
//   # A Stackfall replay: stackfall --replay FILE [--headless]
//   #@ replay 2
//   #@ seed 8143001
//   #@ system-language "German"
//   #@ board 20x40                                the board's columns and rows
//   #@ vibration                                  the system could vibrate (else no such line)
//   #@ pref ["bestResult","int",1500]           one line per stored preference at the start
//   #@ pref ["timeMoveDelay","float",0.75]
//   #@ position {"field":[[0,...]],"score":120}  what a setup's lines changed of the game, as data
//   frames 3 0.0334201                           the frames with each one's step in seconds
//   key LeftArrow down                           the input between them, in the order it came
//   pointer down 540.5 884 1
//   #@ check 150 5c1e9d0f3a2b7764                the whole state's fingerprint after frame 150
//   app background
//   #@ end 2212                                  the last frame, then what the game showed then
//   #@ end-field {"field":[[0,0,...]]}
//   #@ end-state {"isPause":true,...}
//
// Reading one checks every line and every number in it before anything runs: a line that is none
// of these (a script's `call`, `set`, `print`, `screenshot`, an unknown "#@" line, a second
// header) refuses the whole replay. Other lines starting with "#" are comments.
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
#include "platform/store/PreferenceStore.h"
#include "platform/script/FrameRunner.h"
#include "platform/script/ScriptHost.h"
#include "platform/script/TextChannels.h"

namespace platform {

// What a game starts from besides its input.
struct ReplayStart {
    std::uint64_t seed = 1;
    std::string systemLanguage;
    std::vector<std::pair<std::string, PreferenceValue>> preferences;  // the store before the scene is built
    // The board as "COLUMNSxROWS" (e.g. "20x40"), which the game reads; empty in a replay written
    // before the board could be chosen (the game's own board).
    std::string board;
    // Whether the system could vibrate (a phone's browser): the game shows its switch and vibrates
    // only there, so the replay answers as the recording's system did.
    bool vibration = false;
};

// One line of a replay's body that acts: a script line the driver runs as it is (its words
// checked), or a position.
struct ReplayLine {
    int number = 0;             // in the file, for messages
    std::string command;        // frames, key, pointer, joystick, app or canvas; empty for a position
    std::string position;       // the `#@ position` object's JSON, checked (kept as text: a replay in
                                // memory is no larger than its file)
    // The position's object (null for a command).
    json::Value Position() const;
};

// A replay file read back.
struct Replay {
    ReplayStart start;
    std::vector<ReplayLine> lines;                // the body, in order
    std::map<std::uint64_t, std::string> checks;  // frame -> fingerprint after it
    std::optional<std::uint64_t> endFrame;
    std::string endField;  // the JSON lines `print field` and `print state` gave at the end, when recorded
    std::string endState;
};

// The replay version the recorder writes; version 1 (before positions) is read too, without the
// script lines it could hold.
inline constexpr int kReplayVersion = 2;
// The longest line a replay may hold, a comment or a '#@' line (a position or the end of a game on
// the largest board fits: `print state` on 1000 x 1000 is a line of about 18 MB; a command line is
// kept to the script's kScriptLineLength), and the longest replay (one of a day's play, or of a
// saved game on the largest board, whose stored cells alone take some 35 MB).
inline constexpr std::size_t kReplayLineMax = 32u << 20;
inline constexpr std::size_t kReplayBytesMax = 128u << 20;
// How deep the JSON of a position or of the end may nest (the game's own is at most 4 deep).
inline constexpr int kReplayJsonDepthMax = 16;

// What the game makes of what in a replay is its own: why a stored preference at the
// start cannot stand in a replay, and why a position cannot be played on the replay's start (empty
// when it can). Either may be empty: everything is taken.
struct ReplayRules {
    std::function<std::string(const std::string& key, const PreferenceValue& value)> preference;
    std::function<std::string(const json::Value& position, const ReplayStart& start)> position;
};

// False with `error` set ("replay line N: why: 'the line'") when `in` is no replay or any line of
// it is not one a played game has.
bool ReadReplay(CharSource& in, Replay& replay, std::string& error, const ReplayRules& rules = {});
// The same from a stream (script/StreamText.cpp).
bool ReadReplay(std::istream& in, Replay& replay, std::string& error, const ReplayRules& rules = {});

// A stored preference as a replay's `#@ pref` line holds it: [KEY, TYPE, VALUE].
json::Value PreferenceEntryJson(const std::string& key, const PreferenceValue& value);

// A short fingerprint of everything `print field` and `print state` show.
std::string StateFingerprint(Engine& engine, ScriptHost& host);
// A fingerprint as a check line writes it (16 hexadecimal digits), and back (of a text a check line
// was read from).
std::string FingerprintText(std::uint64_t fingerprint);
std::uint64_t FingerprintValue(const std::string& text);

class ReplayRecorder final : public InputObserver {
public:
    // Receives the replay's text a line at a time (each ends with "\n").
    using Sink = std::function<void(const std::string& line)>;
    // The state's fingerprint is written after every this many frames.
    static constexpr std::uint64_t kCheckEvery = 150;

    // Writes the start at once and hears `engine` from now on; `keepText`: the text is also kept
    // (for SoFar).
    ReplayRecorder(Engine& engine, ScriptHost& host, const ReplayStart& start, Sink sink, bool keepText = false);
    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // A script's line about to run on the recorded game (a desktop setup's, a page's script; see
    // ScriptDriver::ListenToLines). What a `frames`, `key`, `pointer`, `joystick`, `app` or `canvas`
    // line does reaches the game through the frames, the input queue, the background notices or the
    // canvas's height, where the recorder hears it as it hears a player's input, so that what the
    // window and the player do meanwhile keeps its place between the frames. Any other line acts on
    // the game at once: what such lines changed of the game's position (ScriptHost::PositionJson)
    // is written as one `#@ position` line before the next frame or input; the line itself is not.
    // Returns why the replay cannot hold what the line does (a `set` of a value outside the
    // position, such as a link or the store's host), empty when it can or when it does nothing.
    std::string ScriptLineRunning(const std::string& line);
    // Writes the frames not yet written, the last frame and what the game shows now; then hears
    // nothing more. Safe to call twice.
    void End();
    // The replay of the game until the last frame that ended (its frames and an end line, without
    // the field and the state there), while the recording goes on: what a link of the game holds.
    // The input heard since that frame (the tap that asks for it) is not in it. Empty unless the
    // recorder keeps its text; the kept text whole once it ended.
    std::string SoFar() const;

    void FrameStarting(float deltaTime) override;
    void FrameEnded() override;
    void KeyQueued(Key key, bool down) override;
    void PointerQueued(const PointerEvent& event) override;
    void InputQueued(const std::string& scriptLine) override;
    void ApplicationPauseNotified(bool isEnabled) override;
    void CanvasHeightChanged(float height) override;

private:
    void WritePendingFrames();
    void WritePosition();
    void Write(const std::string& line);

    Engine& engine_;
    ScriptHost& host_;
    Sink sink_;
    bool ended_ = false;
    int pendingFrames_ = 0;
    float pendingStep_ = 0.0f;
    // The position before a setup's immediate lines ran, until the next frame or input.
    std::optional<json::Value> positionBefore_;
    // The text kept (keepText), and how it stood when the last frame ended.
    bool keep_ = false;
    std::string kept_;
    std::size_t keptAtFrameEnd_ = 0;
    int pendingAtFrameEnd_ = 0;
    float stepAtFrameEnd_ = 0.0f;
    std::uint64_t frameAtFrameEnd_ = 0;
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
