// Fuzzes the script driver's input: any bytes, read as lines of commands, run against a freshly
// started game. Every line the driver takes must run without a crash or a sanitizer report; a line
// it refuses is skipped (the run goes on with the next, to reach further). Frames are capped per
// input so that a "frames 1000000000" does not stall the fuzzer.
//
//   build/fuzz/script_fuzzer -max_total_time=600 tests/fuzz/corpus/script
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "app/GameScriptHost.h"
#include "app/GameSession.h"
#include "platform/Engine.h"
#include "platform/script/ScriptDriver.h"
#include "fuzz/CappedFrames.h"
#include "support/SharedContent.h"

namespace {

constexpr int kLinesPerInput = 400;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const GameContent& content = SharedGameContent();
    platform::MemoryPreferenceStore store;
    platform::RecordingOsServices os;
    os.systemLanguage = "English";
    GameSession session(platform::EngineServices{&store, &os, nullptr}, 1, content);
    GameScriptHost host;
    CappedFrames frames(session.GetEngine());
    std::ostringstream out;
    std::ostringstream err;
    platform::ScriptDriver driver(session.GetEngine(), host, frames, out, err);

    std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
    std::string line;
    std::string error;
    for (int count = 0; count < kLinesPerInput && std::getline(lines, line) && !os.QuitRequested(); ++count) {
        driver.Execute(line, error);
    }
    return 0;
}
