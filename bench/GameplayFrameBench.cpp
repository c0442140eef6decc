// One gameplay frame of the real scene, and the draw list a backend renders for a frame.
//
//   cmake --preset release && cmake --build --preset release
//   build/release/stackfall_bench
//
// Every iteration is a frame of a game in play: when a game ends (the stack reached the top) a new
// one starts outside the timed region.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "app/GameSession.h"
#include "core/GameManager.h"
#include "core/Global.h"
#include "flow/MainMenu.h"
#include "platform/draw/DrawList.h"
#include "support/SharedContent.h"

namespace {

constexpr float kFrame = 1.0f / 30.0f;

// A game in play; `fastFall` holds the down control, so the figure steps every second frame.
class Play {
public:
    Play(std::uint64_t seed, bool fastFall)
        : session_(platform::EngineServices{}, seed, SharedGameContent()), fastFall_(fastFall) {
        NewGame();
    }
    void NewGame() {
        session_.Manager().script_mainMenu->Button_NewGame();
        Global::isPressedDownKey = fastFall_;
        ++games;
    }
    bool IsOver() const { return Global::isPause; }
    platform::Engine& Engine() { return session_.GetEngine(); }
    // Runs frames until the board holds a stack of some height, for a typical picture to draw.
    void PlayFor(int frames) {
        for (int i = 0; i < frames; ++i) {
            Engine().RunFrame(kFrame);
            if (IsOver()) NewGame();
        }
    }

    std::int64_t games = 0;

private:
    GameSession session_;
    bool fastFall_;
};

void GameplayFrame(benchmark::State& state, bool withDrawList) {
    Play play(1, state.range(0) != 0);
    platform::DrawList list;
    std::int64_t landings = 0;
    for (auto _ : state) {
        const int nextBefore = Global::nextFigureNumber;
        play.Engine().RunFrame(kFrame);
        if (withDrawList) {
            platform::BuildDrawList(play.Engine(), list);
            benchmark::DoNotOptimize(list.data());
        }
        landings += Global::nextFigureNumber != nextBefore ? 1 : 0;  // a new next figure: a landing
        if (play.IsOver()) {
            state.PauseTiming();
            play.NewGame();
            state.ResumeTiming();
        }
    }
    state.SetLabel(state.range(0) != 0 ? "fast fall held" : "normal fall");
    state.counters["games"] = static_cast<double>(play.games);
    state.counters["frames_per_landing"] =
        landings > 0 ? static_cast<double>(state.iterations()) / static_cast<double>(landings) : 0.0;
}

void BM_GameplayFrame(benchmark::State& state) { GameplayFrame(state, false); }
void BM_GameplayFrameAndDrawList(benchmark::State& state) { GameplayFrame(state, true); }

// The draw list of a frame in the middle of a game: background, board, border, preview, panels.
void BM_BuildDrawList(benchmark::State& state) {
    Play play(3, true);
    play.PlayFor(150);
    platform::DrawList list;
    for (auto _ : state) {
        platform::BuildDrawList(play.Engine(), list);
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["items"] = static_cast<double>(list.size());
}

}  // namespace

BENCHMARK(BM_GameplayFrame)->Arg(0)->Arg(1);
BENCHMARK(BM_GameplayFrameAndDrawList)->Arg(0)->Arg(1);
BENCHMARK(BM_BuildDrawList);

BENCHMARK_MAIN();
