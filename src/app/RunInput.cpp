/*
 * Settles what a run plays before its game starts, then plays it. OpenRunInput fills the RunInput
 * that the other functions read, so it has to succeed first. From then on the replayed flag alone
 * decides between replay and script, both for the preference store and for the run itself.
 */
#include "app/RunInput.h"

#include <iostream>

#include "app/ReplayApp.h"
#include "app/SessionWiring.h"
#include "app/Warn.h"
#include "platform/services/TextExcerpt.h"

std::istream& RunInput::Script() { return scriptFile.is_open() ? static_cast<std::istream&>(scriptFile) : std::cin; }

bool OpenRunInput(const AppOptions& options, RunInput& input) {
    input.board = options.board.value_or(config::BoardSize{});
    if (options.replayPath) {
        std::string error;
        // LoadReplay has to come first, since ReplayBoard works from the start it reads; the ||
        // skips ReplayBoard when loading failed, leaving the loader's error to be shown.
        if (!LoadReplay(*options.replayPath, input.replay, error) || !ReplayBoard(input.replay.start, input.board, error)) {
            Warn(error);
            return false;
        }
        input.replayed = true;
    }
    if (options.scriptPath) {
        input.scriptFile.open(*options.scriptPath);
        if (!input.scriptFile) {
            Warn("cannot open script " + platform::QuotedPath(*options.scriptPath));
            return false;
        }
    }
    return true;
}

std::unique_ptr<platform::PreferenceStore> OpenRunPreferences(const AppOptions& options, const RunInput& input,
                                                              const FindDefaultPreferencePlace& findDefault,
                                                              std::string& error) {
    if (input.replayed) return ReplayPreferences(input.replay.start);
    return OpenPreferences(options, findDefault, error);
}

int RunScripted(RunInput& input, WiredSession& session, platform::FrameRunner& frames) {
    // With both a replay and a script given, the replay wins: the script's file was opened but no
    // line of it runs.
    if (input.replayed) return PlayReplay(input.replay, session.Session(), frames);
    return RunRecordedScript(input.Script(), session.Session(), frames, session.Recorder(), std::cout, std::cerr);
}
