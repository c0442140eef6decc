// Fuzzes the replay reader: any bytes, read as a replay file with the game's rules (its
// preferences, its positions). What it takes is played on a freshly started game on the replay's
// board, as --replay plays it (positions put on the game, commands run by the driver), with the
// frames capped per input so that a "frames 1000000000" does not stall the fuzzer. Reading and
// playing must go without a crash or a sanitizer report; a replay it refuses ends the input.
//
//   build/fuzz/replay_fuzzer -max_total_time=600 -dict=tests/fuzz/replay.dict tests/fuzz/corpus/replay
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "app/GameScriptHost.h"
#include "app/GameSession.h"
#include "app/ReplayApp.h"
#include "app/ReplayPosition.h"
#include "platform/Engine.h"
#include "platform/script/Replay.h"
#include "platform/script/ScriptState.h"
#include "platform/script/ScriptDriver.h"
#include "fuzz/CappedFrames.h"
#include "support/SharedContent.h"

namespace {

// The boards a fuzzed replay is played on: the game's own and small ones (a large board is read,
// but building its scene for every input would slow the fuzzer down to a crawl).
constexpr int kCellsToPlay = 40 * 40;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const GameContent& content = SharedGameContent();
    std::istringstream text(std::string(reinterpret_cast<const char*>(data), size));
    platform::Replay replay;
    std::string error;
    if (!platform::ReadReplay(text, replay, error, GameReplayRules())) return 0;
    config::BoardSize board;
    if (!ReplayBoard(replay.start, board, error) || board.columns * board.rows > kCellsToPlay) return 0;

    const std::unique_ptr<platform::MemoryPreferenceStore> store = ReplayPreferences(replay.start);
    platform::RecordingOsServices os;
    os.systemLanguage = replay.start.systemLanguage;
    GameSession session(platform::EngineServices{store.get(), &os, nullptr}, replay.start.seed, content, board);
    platform::Engine& engine = session.GetEngine();
    GameScriptHost host;
    CappedFrames frames(engine);
    platform::ReplayChecker checker(engine, host, frames, replay);
    std::ostringstream out;
    std::ostringstream err;
    platform::ScriptDriver driver(engine, host, checker, out, err);
    for (const platform::ReplayLine& line : replay.lines) {
        if (line.command.empty() && !PanelProblem(engine, line.Position()).empty()) return 0;  // refused, as --replay does
    }
    for (const platform::ReplayLine& line : replay.lines) {
        if (os.QuitRequested()) break;
        if (line.command.empty()) {
            host.ApplyPosition(engine, line.Position());
        } else if (!driver.Execute(line.command, error)) {
            break;  // as --replay stops at a line the driver cannot run (a joystick when none is in use)
        }
    }
    (void)platform::CompareReplayEnd(replay, engine.Clock().frame, platform::json::Line(host.FieldJson()),
                                     platform::json::Line(platform::ScriptStateJson(engine, host)));
    return 0;
}
