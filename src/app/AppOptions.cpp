/*
 * Turns the command line into an AppOptions value, or into one message saying what was wrong with
 * it. Parsing has two stages: a loop reads the arguments from left to right, checking each value
 * by itself, and then a series of checks refuses options that do not go together, whatever order
 * they were given in. The first problem found ends the parse, so the error text describes that one
 * only. Numbers and board sizes are read digit by digit, so a sign, a space or trailing text is
 * refused. The two seed functions work on the parsed result and differ only when no seed was
 * given.
 */
#include "app/AppOptions.h"

#include <chrono>
#include <limits>
#include <random>
#include <string_view>

#include "platform/services/TextExcerpt.h"

namespace {

// A value from the command line as a message shows it: quoted, escaped, cut.
std::string Shown(std::string_view text) { return platform::QuotedExcerpt(text, 40, '\''); }

// Decimal digits only (no sign, no space), at most `largest`.
std::optional<std::uint64_t> WholeNumber(std::string_view text, std::uint64_t largest) {
    // Without this an empty value would skip the loop and be read as 0, so --seed "" would quietly
    // play seed 0.
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying, so that value * 10 + digit can neither pass the limit nor
        // wrap around. With largest 100000, "100001" reaches value 10000 and digit 1: (100000 - 1)
        // / 10 is 9999, less than 10000, so it is refused, while a last digit of 0 gives 10000 and
        // passes. The subtraction needs largest to be at least 9, as both limits used below are.
        if (value > (largest - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

}  // namespace

// The limits and defaults in this text are written out by hand: change kMostFrames, the least
// board size or the seed used by ScriptSeed, and the text must be changed too. The result is a
// string literal, so the caller does not free it.
const char* AppUsage() {
    return "usage: stackfall [--headless | --backend headless|sdl] [--script FILE] [--seed N] [--prefs FILE]\n"
           "                 [--system-language NAME] [--screenshot FILE.png --frames N]\n"
           "                 [--setup FILE] [--record FILE | --replay FILE] [--board WxH] [--vibration]\n"
           "       stackfall --replay-link FILE\n"
           "  --headless            run without a window, reading script commands (docs/headless.md)\n"
           "  --script FILE         read the commands from FILE instead of standard input\n"
           "  --seed N              seed of the random generator, 0 to 18446744073709551615: the same N and\n"
           "                        the same moves play the same game\n"
           "                        (default: a fresh seed for each desktop game played live, 1 for\n"
           "                        --headless, --script and --screenshot runs)\n"
           "  --prefs FILE          the preference store's file\n"
           "  --system-language L   the system language the game is told, e.g. German\n"
           "  --screenshot FILE     desktop: write FILE.png after --frames frames (0 to 100000) in the main\n"
           "                        menu, then quit\n"
           "  --setup FILE          desktop: run FILE's script commands at the start, then play on live\n"
           "                        (e.g. a new game with a position to try by hand)\n"
           "  --record FILE         desktop, played live: write the seed and every input with its frame\n"
           "                        to FILE, a script that --replay plays again (docs/headless.md)\n"
           "  --replay FILE         play a recorded game again, to the same end, frame for frame: in the\n"
           "                        window at its own pace, or with --headless at once (FILE may hold a\n"
           "                        game's link instead)\n"
           "  --replay-link FILE    print the link that lets anyone watch the recorded game in FILE in\n"
           "                        the browser game\n"
           "  --board WxH           play on a board W cells wide and H high (default 10x20, the least;\n"
           "                        a larger board is drawn smaller, in the same place)\n"
           "  --vibration           headless: the system answers that it can vibrate, as a phone's browser\n"
           "                        does (the Vibration switch shows; print state shows the last pattern)\n";
}

std::optional<config::BoardSize> ParseBoardSize(const std::string& text, std::string& error) {
    const auto number = [](std::string_view digits, int& value) {
        // Six digits make at most 999999, which fits an int, so the loop needs no overflow test.
        // Leading zeros are accepted: "020" is 20.
        if (digits.empty() || digits.size() > 6) return false;
        value = 0;
        for (const char c : digits) {
            if (c < '0' || c > '9') return false;
            value = value * 10 + (c - '0');
        }
        return true;
    };
    const std::string_view whole = text;
    // Splits at the first small x. In "20x40x5" the second part is "40x5", which fails as a
    // number, and "20X40" has no separator at all.
    const std::size_t cross = whole.find('x');
    config::BoardSize board;
    // The npos test has to come first: cross + 1 would otherwise wrap to 0 and the whole text
    // would be read as the height.
    if (cross == std::string_view::npos || !number(whole.substr(0, cross), board.columns) ||
        !number(whole.substr(cross + 1), board.rows)) {
        error = "--board needs WIDTHxHEIGHT in cells, e.g. 20x40, not " + Shown(text);
        return std::nullopt;
    }
    if (board.columns < config::kBoardColumns || board.rows < config::kBoardRows ||
        board.columns > config::kBoardColumnsMax || board.rows > config::kBoardRowsMax) {
        // The text is digits, an x and digits here: nothing to escape.
        error = "--board " + text + ": a board is " + std::to_string(config::kBoardColumns) + "x" +
                std::to_string(config::kBoardRows) + " at least and " + std::to_string(config::kBoardColumnsMax) + "x" +
                std::to_string(config::kBoardRowsMax) + " at most";
        return std::nullopt;
    }
    return board;
}

// The error is written only on failure. An option given twice keeps its last value, and --help
// only sets a flag: the rest of the line is still parsed and can still fail.
std::optional<AppOptions> ParseAppOptions(int argc, char** argv, std::string& error) {
    AppOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes the argument after the option and moves i past it, so the loop does not read it
        // again as an option. Whatever follows is taken, even if it begins with dashes: "--script
        // --headless" names a file called --headless. arg still views the option's own text after
        // the step, so later tests and messages can use it.
        const auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return std::nullopt;
            }
            return std::string(argv[++i]);
        };
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--headless") {
            options.backend = AppOptions::Backend::Headless;
        } else if (arg == "--vibration") {
            options.vibration = true;
        } else if (arg == "--backend") {
            const auto name = value();
            if (!name) return std::nullopt;
            if (*name == "headless") {
                options.backend = AppOptions::Backend::Headless;
            } else if (*name == "sdl") {
                options.backend = AppOptions::Backend::Sdl;
            } else {
                error = "unknown backend " + Shown(*name) + " (headless or sdl)";
                return std::nullopt;
            }
        } else if (arg == "--script" || arg == "--prefs" || arg == "--system-language" || arg == "--screenshot" ||
                   arg == "--setup" || arg == "--record" || arg == "--replay" || arg == "--board" ||
                   arg == "--replay-link") {
            // The value is taken once for the whole group, then stored by the one test that
            // matches. A new option of this kind needs its name both in the condition above and in
            // a test here, or its value is dropped.
            const auto text = value();
            if (!text) return std::nullopt;
            if (arg == "--script") options.scriptPath = *text;
            if (arg == "--prefs") options.prefsPath = *text;
            if (arg == "--system-language") options.systemLanguage = *text;
            if (arg == "--screenshot") options.screenshotPath = *text;
            if (arg == "--setup") options.setupPath = *text;
            if (arg == "--record") options.recordPath = *text;
            if (arg == "--replay") options.replayPath = *text;
            if (arg == "--replay-link") options.replayLinkPath = *text;
            if (arg == "--board") {
                options.board = ParseBoardSize(*text, error);
                // ParseBoardSize has already written the error.
                if (!options.board) return std::nullopt;
            }
        } else if (arg == "--seed" || arg == "--frames") {
            const auto text = value();
            if (!text) return std::nullopt;
            const bool seed = arg == "--seed";
            const std::uint64_t largest = seed ? std::numeric_limits<std::uint64_t>::max() : kMostFrames;
            const std::optional<std::uint64_t> number = WholeNumber(*text, largest);
            if (!number) {
                error = std::string(arg) + " needs a whole number from 0 to " + std::to_string(largest) + ", not " +
                        Shown(*text);
                return std::nullopt;
            }
            if (seed) options.seed = *number;
            // The cast cannot overflow, since WholeNumber was held to kMostFrames.
            if (!seed) options.frames = static_cast<int>(*number);
        } else {
            error = "unknown option " + Shown(arg);
            return std::nullopt;
        }
    }
    // Setup, seed, preferences and board options remain allowed with a recording, as does naming
    // the sdl backend. Recording together with --replay is refused here, so the next check need
    // not mention it.
    if (options.recordPath && (options.backend == AppOptions::Backend::Headless || options.scriptPath ||
                               options.screenshotPath || options.replayPath)) {
        error = "--record records a game played live in the window (a script is its own record)";
        return std::nullopt;
    }
    // The backend is left out on purpose of this list: a replay runs either headless or in the
    // window.
    if (options.replayPath && (options.scriptPath || options.setupPath || options.screenshotPath || options.seed ||
                               options.prefsPath || options.systemLanguage || options.board || options.vibration)) {
        error = "--replay plays from what it recorded: the seed, the system language, the preferences, the "
                "board and whether it vibrated; it takes no --script, --setup, --screenshot, --seed, --prefs, "
                "--system-language, --board or --vibration";
        return std::nullopt;
    }
    // Headless has to be asked for by name: --script alone leaves the backend at Default and is
    // refused here. A replay with --vibration has already failed above, with the replay's message.
    if (options.vibration && options.backend != AppOptions::Backend::Headless) {
        error = "--vibration is for --headless runs: the desktop cannot vibrate";
        return std::nullopt;
    }
    // Any explicit backend is refused, even sdl, because only Default shows that none was chosen.
    if (options.replayLinkPath && (options.scriptPath || options.setupPath || options.screenshotPath || options.seed ||
                                   options.prefsPath || options.systemLanguage || options.board || options.vibration ||
                                   options.recordPath || options.replayPath || options.backend != AppOptions::Backend::Default)) {
        error = "--replay-link only turns a recorded game into its link; it takes no other option";
        return std::nullopt;
    }
    return options;
}

// The seed is optional, so --seed 0 is kept as 0 and not mistaken for a missing one.
std::uint64_t ScriptSeed(const AppOptions& options) { return options.seed.value_or(1); }

std::uint64_t LiveSeed(const AppOptions& options) {
    if (options.seed) return *options.seed;
    // The system's entropy, and the clock in case that source is a fixed sequence (some are).
    std::random_device device;
    // The device gives 32 bits a call, so two calls fill the high and low halves. The cast comes
    // before the shift, because shifting a 32-bit value by 32 is undefined.
    const std::uint64_t entropy = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return entropy ^ static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}
