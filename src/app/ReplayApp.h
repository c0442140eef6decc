#pragma once
// Recording a game and playing it again (--record, --replay), for every backend: what a replay
// starts from, the store it starts with, and the run of its script to the end it recorded.
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "platform/store/PreferenceStore.h"
#include "scene/GameConfig.h"
#include "platform/script/Replay.h"

class GameSession;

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
