#pragma once
// What a native run (the desktop's, a headless one) reads before its game starts, opened the same
// way for both: the replay it plays (--replay) or the script it runs (--script), and the store it
// starts with; then the scripted run itself.
#include <fstream>
#include <istream>
#include <memory>
#include <string>

#include "app/AppOptions.h"
#include "app/Preferences.h"
#include "platform/script/FrameRunner.h"
#include "platform/script/Replay.h"
#include "scene/GameConfig.h"

class WiredSession;

struct RunInput {
    bool replayed = false;     // --replay: `replay` holds it
    platform::Replay replay;
    config::BoardSize board;   // the replay's board, else --board, else 10 x 20
    std::ifstream scriptFile;  // --script

    const platform::ReplayStart* ReplayStartOrNull() const { return replayed ? &replay.start : nullptr; }
    // The script's commands: --script's file, else standard input.
    std::istream& Script();
};

// Reads the replay or opens the script; false after saying why on standard error (the run ends
// with exit code 2).
bool OpenRunInput(const AppOptions& options, RunInput& input);

// The run's preference store: a replay's preferences in memory (a replay never touches a player's
// file), else the one OpenPreferences chooses; nullptr with `error` set when the run must not start.
std::unique_ptr<platform::PreferenceStore> OpenRunPreferences(const AppOptions& options, const RunInput& input,
                                                              const FindDefaultPreferencePlace& findDefault,
                                                              std::string& error);

// The replay played, or the script run, on `session` through `frames`; returns the exit code
// (PlayReplay's, or the driver's).
int RunScripted(RunInput& input, WiredSession& session, platform::FrameRunner& frames);
