// The headless game's speed: whole games played by a bot (frames per second, and the nanoseconds of
// a frame in play, in the settling after a clearing and in the menu), on boards of every size, and
// the cost of `print state`. Run by bench/headless.sh (docs/performance.md), or alone:
//
//   build/release/stackfall_bench --benchmark_filter='Headless'
//
// The bot plays through the keyboard as a player does: for each new figure it picks the turn and the
// column that leave the best stack (rows cleared, low, few holes, even), taps the turn and side keys
// to get there and holds the fast fall.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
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
        if (tapUp_) {  // every tap is a press and, the frame after, a release
            keys.QueueUp(lastKey_);
            tapUp_ = false;
            return;
        }
        if (!planned_) {
            Plan(falling);
            planned_ = true;
        }
        if (turns_ > 0) {
            Tap(keys, platform::Key::E);
            --turns_;
            return;
        }
        int left = Global::sizeX;
        for (const Cell& c : falling) left = std::min(left, c.x);
        if (left != targetLeft_ && moves_ < 2 * Global::sizeX) {
            Tap(keys, left > targetLeft_ ? platform::Key::A : platform::Key::D);
            ++moves_;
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
    void Tap(platform::Keyboard& keys, platform::Key key) {
        keys.QueueDown(key);
        lastKey_ = key;
        tapUp_ = true;
    }

    static std::vector<Cell> Falling() {
        std::vector<Cell> cells;
        for (int y = 0; y < Global::sizeY; ++y) {
            for (int x = 0; x < Global::sizeX; ++x) {
                if (cell::IsFalling(Global::field(x, y))) cells.push_back({x, y});
            }
        }
        return cells;
    }

    // The figure's cells from its top-left corner, turned clockwise `turns` times (y down).
    static std::vector<Cell> Shape(const std::vector<Cell>& cells, int turns) {
        std::vector<Cell> shape = cells;
        for (int t = 0; t <= turns; ++t) {
            int left = Global::sizeX, top = Global::sizeY;
            for (const Cell& c : shape) {
                left = std::min(left, c.x);
                top = std::min(top, c.y);
            }
            int bottom = 0;
            for (Cell& c : shape) {
                c = {c.x - left, c.y - top};
                bottom = std::max(bottom, c.y);
            }
            if (t == turns) break;
            for (Cell& c : shape) c = {bottom - c.y, c.x};
        }
        return shape;
    }

    // Every turn and column, judged by the usual measures of a stack: rows cleared, the height, the
    // holes and the bumps of the columns after the drop.
    void Plan(const std::vector<Cell>& cells) {
        const int w = Global::sizeX, h = Global::sizeY;
        std::vector<int> height(static_cast<std::size_t>(w), 0);  // of each column's top block
        std::vector<int> filled(static_cast<std::size_t>(h), 0);  // blocks in each row
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (!cell::IsStatic(Global::field(x, y))) continue;
                ++filled[static_cast<std::size_t>(y)];
                height[static_cast<std::size_t>(x)] = std::max(height[static_cast<std::size_t>(x)], h - y);
            }
        }
        double best = -1e18;
        for (int turns = 0; turns < 4; ++turns) {
            const std::vector<Cell> shape = Shape(cells, turns);
            int width = 0;
            for (const Cell& c : shape) width = std::max(width, c.x + 1);
            for (int left = 0; left + width <= w; ++left) {
                // The drop: the figure's lowest cell of each column rests on that column's top.
                int rest = h;
                for (const Cell& c : shape) rest = std::min(rest, h - height[static_cast<std::size_t>(left + c.x)] - 1 - c.y);
                if (rest < 0) continue;
                std::vector<int> tops = height;
                int rows = 0;
                for (const Cell& c : shape) {
                    const int y = rest + c.y;
                    int& top = tops[static_cast<std::size_t>(left + c.x)];
                    top = std::max(top, h - y);
                    int inRow = filled[static_cast<std::size_t>(y)];
                    for (const Cell& o : shape) inRow += rest + o.y == y ? 1 : 0;
                    rows += inRow == w ? 1 : 0;
                }
                int holes = 0;
                for (const Cell& c : shape) {
                    const int x = left + c.x;
                    const int y = rest + c.y;
                    for (int below = y + 1; below < h && below < h - height[static_cast<std::size_t>(x)]; ++below) {
                        const bool own = std::any_of(shape.begin(), shape.end(),
                                                     [&](const Cell& o) { return left + o.x == x && rest + o.y == below; });
                        holes += own ? 0 : 1;
                    }
                }
                int total = 0, bumps = 0;
                for (int x = 0; x < w; ++x) {
                    total += tops[static_cast<std::size_t>(x)];
                    if (x > 0) bumps += std::abs(tops[static_cast<std::size_t>(x)] - tops[static_cast<std::size_t>(x - 1)]);
                }
                const double score = 0.76 * rows - 0.51 * total - 0.36 * holes * 4 - 0.18 * bumps;
                if (score > best) {
                    best = score;
                    turns_ = turns;
                    targetLeft_ = left;
                }
            }
        }
        moves_ = 0;
    }

    bool holding_ = false;
    bool planned_ = false;
    bool tapUp_ = false;
    int turns_ = 0;
    int targetLeft_ = 0;
    int moves_ = 0;
    int lastTop_ = 0;
    platform::Key lastKey_ = platform::Key::A;
};

struct Phases {
    std::int64_t frames[3] = {0, 0, 0};  // play, settling, menu
    double seconds[3] = {0, 0, 0};
    std::int64_t rows = 0;
    std::int64_t games = 0;
};

// Whole games on one board, each on a seed of its own: a new game from the menu, played by the bot to
// the game over (on the larger boards, for a budget of frames), the tap back to the menu and a while in it.
void BM_HeadlessGames(benchmark::State& state) {
    const config::BoardSize board{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
    const int games = static_cast<int>(state.range(2));
    // On a larger board the bot keeps a game going for millions of frames: there, one game for this many.
    const std::int64_t budget = state.range(3);
    Phases phases;
    for (auto _ : state) {
        double total = 0.0;
        for (int game = 0; game < games; ++game) {
            // Each game a run of its own, with its own seed (1, 2, ...).
            GameSession session(platform::EngineServices{}, static_cast<std::uint64_t>(game + 1), SharedGameContent(),
                                board);
            platform::Engine& engine = session.GetEngine();
            GameManager& manager = session.Manager();
            Bot bot;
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
    ->Args({20, 40, 1, 30000})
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
