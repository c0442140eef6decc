// Reading a replay: the start of a saved game on a large board is a preference a cell (a million on
// 1000 x 1000), each read, checked and looked up among those before it.
//
//   build/release/stackfall_bench --benchmark_filter='ReplayRead'
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "app/ReplayPosition.h"
#include "platform/script/Replay.h"

namespace {

std::string ReplayWithPreferences(int count) {
    std::string text = "#@ replay 2\n#@ seed 1\n";
    for (int i = 0; i < count; ++i) {
        text += "#@ pref [\"field_" + std::to_string(i % 1000) + "_" + std::to_string(i / 1000) + "\",\"int\",0]\n";
    }
    return text + "frames 10\n";
}

void ReplayReadPreferences(benchmark::State& state) {
    const std::string text = ReplayWithPreferences(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::istringstream in(text);
        platform::Replay replay;
        std::string error;
        if (!platform::ReadReplay(in, replay, error, GameReplayRules())) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(replay);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ReplayReadPreferences)->Arg(1000)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace
