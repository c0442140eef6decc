// The headless game's speed: whole games played by a bot (frames per second, and the nanoseconds of
// a frame in play, in the settling after a clearing and in the menu), on boards of every size, and
// the cost of `print state`. Run by bench/headless.sh (docs/performance.md), or alone:
//
//   build/release/stackfall_bench --benchmark_filter='Headless'
//
// The bot plays through the keyboard as a player does: for each new figure it picks the column
// where the figure, dropped as it is, leaves the flattest stack with the fewest holes (clearing rows
// whenever it can), taps the side keys to get there and holds the fast fall.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "app/GameScriptHost.h"
#include "app/GameSession.h"
#include "core/CellCode.h"
#include "core/GameManager.h"
#include "core/Global.h"
#include "flow/GameOver.h"
#include "flow/MainMenu.h"
#include "platform/script/ScriptState.h"
#include "support/SharedContent.h"

namespace {

constexpr float kFrame = 1.0f / 30.0f;
using Clock = std::chrono::steady_clock;

struct Cell {
    int x;
    int y;
};

class Bot {
public:
    // The key presses for this frame (queued before it runs).
    void BeforeFrame(platform::Keyboard& keys) {
        const std::vector<Cell> falling = Falling();
        int top = Global::sizeY;
        for (const Cell& c : falling) top = std::min(top, c.y);
        // A figure placed at the top: the last one has landed (the new one comes in the same frame).
        const bool fresh = top < lastTop_;
        lastTop_ = falling.empty() ? Global::sizeY : top;
        if (falling.empty() || fresh) {
            if (holding_) keys.QueueUp(platform::Key::S);
            if (tapUp_) keys.QueueUp(lastKey_);
            holding_ = planned_ = tapUp_ = false;
            return;
        }
        if (!planned_) {
            shift_ = BestShift(falling);
            planned_ = true;
            tapUp_ = false;
        }
        if (tapUp_) {  // every tap is a press and, the frame after, a release
            keys.QueueUp(lastKey_);
            tapUp_ = false;
            return;
        }
        if (shift_ != 0) {
            lastKey_ = shift_ < 0 ? platform::Key::A : platform::Key::D;
            keys.QueueDown(lastKey_);
            shift_ += shift_ < 0 ? 1 : -1;
            tapUp_ = true;
        } else if (!holding_) {
            keys.QueueDown(platform::Key::S);
            holding_ = true;
        }
    }
    void Reset() {
        holding_ = planned_ = tapUp_ = false;
        lastTop_ = Global::sizeY;
    }

private:
    static std::vector<Cell> Falling() {
        std::vector<Cell> cells;
        for (int y = 0; y < Global::sizeY; ++y) {
            for (int x = 0; x < Global::sizeX; ++x) {
                if (cell::IsFalling(Global::field(x, y))) cells.push_back({x, y});
            }
        }
        return cells;
    }

    static bool Blocked(int x, int y) { return y >= Global::sizeY || cell::IsStatic(Global::field(x, y)); }

    // The shift whose drop leaves the best stack: rows cleared first, then fewest holes, then lowest.
    static int BestShift(const std::vector<Cell>& cells) {
        int left = Global::sizeX, right = 0;
        for (const Cell& c : cells) {
            left = std::min(left, c.x);
            right = std::max(right, c.x);
        }
        int best = 0;
        double bestScore = -1e18;
        for (int dx = -left; dx < Global::sizeX - right; ++dx) {
            int drop = 0;
            while (std::none_of(cells.begin(), cells.end(),
                                [&](const Cell& c) { return Blocked(c.x + dx, c.y + drop + 1); })) {
                ++drop;
            }
            int rows = 0, holes = 0, lowest = 0;
            for (const Cell& c : cells) {
                const int x = c.x + dx, y = c.y + drop;
                lowest += y;
                if (y + 1 < Global::sizeY && !cell::IsStatic(Global::field(x, y + 1))) {
                    const bool own = std::any_of(cells.begin(), cells.end(),
                                                 [&](const Cell& o) { return o.x + dx == x && o.y + drop == y + 1; });
                    if (!own) ++holes;
                }
            }
            for (const Cell& c : cells) {
                const int y = c.y + drop;
                int filled = 0;
                for (int x = 0; x < Global::sizeX; ++x) {
                    const bool own = std::any_of(cells.begin(), cells.end(),
                                                 [&](const Cell& o) { return o.x + dx == x && o.y + drop == y; });
                    filled += own || cell::IsStatic(Global::field(x, y)) ? 1 : 0;
                }
                rows += filled == Global::sizeX ? 1 : 0;
            }
            const double score = rows * 1000.0 - holes * 50.0 + lowest;
            if (score > bestScore) {
                bestScore = score;
                best = dx;
            }
        }
        return best;
    }

    bool holding_ = false;
    bool planned_ = false;
    bool tapUp_ = false;
    int shift_ = 0;
    int lastTop_ = 0;
    platform::Key lastKey_ = platform::Key::A;
};

struct Phases {
    std::int64_t frames[3] = {0, 0, 0};  // play, settling, menu
    double seconds[3] = {0, 0, 0};
    std::int64_t rows = 0;
    std::int64_t games = 0;
};

// Whole games on one board: each a new game from the menu, played by the bot to the game over (on
// the larger boards, for a budget of frames), the tap back to the menu and a while in it.
void BM_HeadlessGames(benchmark::State& state) {
    const config::BoardSize board{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
    const int games = static_cast<int>(state.range(2));
    // A larger board's game lasts hundreds of thousands of frames: there, one game for this many.
    const std::int64_t budget = state.range(3);
    Phases phases;
    for (auto _ : state) {
        GameSession session(platform::EngineServices{}, 1, SharedGameContent(), board);
        platform::Engine& engine = session.GetEngine();
        GameManager& manager = session.Manager();
        Bot bot;
        double total = 0.0;
        for (int game = 0; game < games; ++game) {
            manager.script_mainMenu->Button_NewGame();
            bot.Reset();
            int scoreBefore = Global::score;
            std::int64_t played = 0;
            while (!Global::isPause && (budget == 0 || played++ < budget)) {
                bot.BeforeFrame(engine.Keys());
                const int phase = Global::countOfDeletingRows > 0 ? 1 : 0;
                const auto start = Clock::now();
                engine.RunFrame(kFrame);
                const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
                phases.frames[phase] += 1;
                phases.seconds[phase] += seconds;
                total += seconds;
                if (Global::score != scoreBefore) phases.rows += Global::countOfDeletingRows;
                scoreBefore = Global::score;
            }
            ++phases.games;
            if (!Global::isPause) manager.script_gameOver->GameEnd();
            manager.script_gameOver->Button_ReturnToMainMenu();
            for (int i = 0; i < 60; ++i) {
                const auto start = Clock::now();
                engine.RunFrame(kFrame);
                const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
                phases.frames[2] += 1;
                phases.seconds[2] += seconds;
                total += seconds;
            }
        }
        state.SetIterationTime(total);
    }
    const std::int64_t frames = phases.frames[0] + phases.frames[1] + phases.frames[2];
    const double seconds = phases.seconds[0] + phases.seconds[1] + phases.seconds[2];
    state.counters["frames_per_s"] = static_cast<double>(frames) / seconds;
    const char* names[3] = {"ns_play", "ns_settling", "ns_menu"};
    for (int i = 0; i < 3; ++i) {
        state.counters[names[i]] = phases.frames[i] > 0 ? phases.seconds[i] * 1e9 / static_cast<double>(phases.frames[i]) : 0.0;
    }
    state.counters["frames_per_game"] = static_cast<double>(phases.frames[0] + phases.frames[1]) / static_cast<double>(phases.games);
    state.counters["rows_per_game"] = static_cast<double>(phases.rows) / static_cast<double>(phases.games);
    state.counters["cells"] = board.columns * board.rows;
}

// `print state` in the middle of a game: everything the driver gathers and the JSON it builds.
void BM_HeadlessPrintState(benchmark::State& state) {
    GameSession session(platform::EngineServices{}, 3, SharedGameContent());
    session.Manager().script_mainMenu->Button_NewGame();
    for (int i = 0; i < 100; ++i) session.GetEngine().RunFrame(kFrame);
    GameScriptHost host;
    for (auto _ : state) {
        platform::json::Value json = platform::ScriptStateJson(session.GetEngine(), host);
        benchmark::DoNotOptimize(json);
    }
}

// Building the whole scene and starting it: the start-up of a run, without the content.
void BM_HeadlessSceneStart(benchmark::State& state) {
    const config::BoardSize board{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
    for (auto _ : state) {
        GameSession session(platform::EngineServices{}, 1, SharedGameContent(), board);
        benchmark::DoNotOptimize(&session);
    }
    state.counters["cells"] = board.columns * board.rows;
}

}  // namespace

BENCHMARK(BM_HeadlessGames)
    ->Args({10, 20, 20, 0})
    ->Args({20, 40, 2, 0})
    ->Args({40, 80, 1, 30000})
    ->Args({80, 160, 1, 30000})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessPrintState)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeadlessSceneStart)
    ->Args({10, 20})
    ->Args({20, 40})
    ->Args({40, 80})
    ->Args({80, 160})
    ->Unit(benchmark::kMicrosecond);
