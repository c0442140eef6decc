#include "app/ReplayApp.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "app/AppOptions.h"
#include "app/GameScriptHost.h"
#include "app/GameSession.h"
#include "app/ReplayPosition.h"
#include "app/Warn.h"
#include "platform/TextExcerpt.h"
#include "platform/script/Json.h"
#include "platform/script/ScriptState.h"

platform::ReplayStart MakeReplayStart(std::uint64_t seed, const std::string& systemLanguage,
                                      const platform::PreferenceStore& store, config::BoardSize board) {
    platform::ReplayStart start;
    start.seed = seed;
    start.systemLanguage = systemLanguage;
    start.preferences = store.Entries();
    start.board = std::to_string(board.columns) + "x" + std::to_string(board.rows);
    return start;
}

bool ReplayBoard(const platform::ReplayStart& start, config::BoardSize& board, std::string& error) {
    board = config::BoardSize{};
    if (start.board.empty()) return true;
    const std::optional<config::BoardSize> recorded = ParseBoardSize(start.board, error);
    if (!recorded) {
        error = "the replay's board: " + error;
        return false;
    }
    board = *recorded;
    return true;
}

bool LoadReplay(const std::string& path, platform::Replay& replay, std::string& error) {
    std::ifstream file(path);
    if (!file) {
        error = "cannot open the replay " + platform::QuotedPath(path);
        return false;
    }
    if (!platform::ReadReplay(file, replay, error, GameReplayRules())) {
        error = platform::QuotedPath(path) + ": " + error;
        return false;
    }
    return true;
}

std::unique_ptr<platform::MemoryPreferenceStore> ReplayPreferences(const platform::ReplayStart& start) {
    auto store = std::make_unique<platform::MemoryPreferenceStore>();
    for (const auto& [key, value] : start.preferences) {
        if (const int* number = std::get_if<int>(&value)) {
            store->SetInt(key, *number);
        } else if (const float* decimal = std::get_if<float>(&value)) {
            store->SetFloat(key, *decimal);
        } else {
            store->SetString(key, std::get<std::string>(value));
        }
    }
    return store;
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
        std::string error;
        if (line.command.empty()) {
            host.ApplyPosition(engine, line.position);
        } else if (!driver.Execute(line.command, error)) {
            Warn("replay line " + std::to_string(line.number) + ": " + error);
            return 2;
        }
        if (engine.Os().QuitRequested()) break;  // the window was closed: no later line runs
    }

    const std::string field = platform::json::Line(host.FieldJson());
    const std::string state = platform::json::Line(platform::ScriptStateJson(engine, host));
    std::cout << field << "\n" << state << "\n";
    std::cout.flush();
    if (checker.Divergence()) {
        Warn("the replay went another way than the recorded game: " + *checker.Divergence());
        return 3;
    }
    if (const std::string difference = platform::CompareReplayEnd(replay, engine.Clock().frame, field, state);
        !difference.empty()) {
        Warn("the replay went another way than the recorded game: " + difference);
        return 3;
    }
    return 0;
}
