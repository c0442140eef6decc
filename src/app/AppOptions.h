#pragma once
// The command-line options of the stackfall binary.
#include <cstdint>
#include <optional>
#include <string>

#include "scene/GameConfig.h"

struct AppOptions {
    enum class Backend { Default, Headless, Sdl };
    Backend backend = Backend::Default;
    std::optional<std::string> scriptPath;  // headless: commands from this file, else standard input
    std::optional<std::uint64_t> seed;  // --seed N; without it see ScriptSeed and LiveSeed
    std::optional<std::string> prefsPath;
    std::optional<std::string> systemLanguage;
    std::optional<std::string> screenshotPath;  // desktop: write a screenshot after `frames` frames and quit
    int frames = 0;  // 0 to kMostFrames
    std::optional<std::string> setupPath;  // desktop: script commands run once the game has started, then live play
    std::optional<std::string> recordPath;  // desktop, live: write the game's replay to this file
    std::optional<std::string> replayPath;  // play this replay (headless, or in the window at its pace)
    std::optional<std::string> replayLinkPath;  // print the link of this replay, then end
    std::optional<config::BoardSize> board;  // --board WxH; without it 10 x 20 (a replay: the one it recorded)
    bool vibration = false;  // --vibration, headless: the system answers that it can vibrate
    bool help = false;
};

// The most frames --frames takes (about 55 minutes of game time).
inline constexpr int kMostFrames = 100000;

// Parses argv; on a bad option returns nothing and sets `error`.
std::optional<AppOptions> ParseAppOptions(int argc, char** argv, std::string& error);
const char* AppUsage();
// "WxH" (e.g. "20x40") as a board of at least 10 x 20 and at most config::kBoardColumnsMax x
// config::kBoardRowsMax; else nothing, with `error` saying why.
std::optional<config::BoardSize> ParseBoardSize(const std::string& text, std::string& error);

// Headless and scripted runs (--script, --screenshot) play --seed N, else seed 1, so that a script
// plays the same game every time.
std::uint64_t ScriptSeed(const AppOptions& options);
// Live play takes --seed N, else a fresh seed: a different game every launch.
std::uint64_t LiveSeed(const AppOptions& options);
