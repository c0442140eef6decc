#pragma once
// Every key the game keeps in the preference store, named once. These are the names under which
// players' settings, best results and saved games are stored on their devices: a name changed here
// would lose what was stored under the old one.
#include <string_view>

namespace pref {

// The settings and the best result (their first-start defaults: KeyLoader).
inline constexpr std::string_view kLanguage = "language";      // text: a language code, "EN", "DE", ...
inline constexpr std::string_view kControl = "control";        // int: the control scheme, 0 to 5
inline constexpr std::string_view kIsMusic = "isMusic";        // int: 1 music on, 0 off
inline constexpr std::string_view kIsSound = "isSound";        // int: 1 sound effects on, 0 off
inline constexpr std::string_view kBestResult = "bestResult";  // int: the best score so far
// Where the system can vibrate (a phone's browser): 1 a short vibration at rows cleared and at the
// game's end, 0 none.
inline constexpr std::string_view kIsVibration = "isVibration";

// The saved game (SaveGame, LoadGame).
inline constexpr std::string_view kIsGameProcess = "isGameProcess";  // int: 1 while the last game begun goes on
inline constexpr std::string_view kBoard = "board";                  // text: the board it is played on, "20x40"
inline constexpr std::string_view kCurrentScore = "currentScore";    // int
inline constexpr std::string_view kTimeMoveDelay = "timeMoveDelay";  // float: the fall interval in seconds
inline constexpr std::string_view kNextFigure = "nextFigure";        // int: a figure index
// Each board cell's code under this prefix, then its column and row: SaveGame::CellKey.
inline constexpr std::string_view kCellPrefix = "field_";

}  // namespace pref
