#pragma once
// The command-line options of the stackfall binary.
#include <cstdint>
#include <optional>
#include <string>

struct AppOptions {
    enum class Backend { Default, Headless, Sdl };
    Backend backend = Backend::Default;
    std::optional<std::string> scriptPath;  // headless: commands from this file, else standard input
    std::uint64_t seed = 1;
    std::optional<std::string> prefsPath;
    std::optional<std::string> systemLanguage;
    std::optional<std::string> screenshotPath;  // desktop: write a screenshot after `frames` frames and quit
    int frames = 0;
    std::optional<std::string> setupPath;  // desktop: script commands run once the game has started, then live play
    bool help = false;
};

// Parses argv; on a bad option returns nothing and sets `error`.
std::optional<AppOptions> ParseAppOptions(int argc, char** argv, std::string& error);
const char* AppUsage();
