#pragma once
// The game's position as a replay holds it: what a setup (the developer's script run on a recorded
// game) can change of the game and the game goes on from, as data. Its members, each written only
// when the setup's lines changed it:
//
//   "field"        the board's cells, row by row from the top (the falling figure among them)
//   "score", "scoreShown", "next"  the score, the score the board's digits show, the next figure (0 to 6)
//   "shared"       the game's flags and fall intervals (isPause, isGame, timeMoveDelay, ...)
//   "fields"       the running timers and the row clearing's state of the components
//   "shown"        which of the game's panels are shown (the menu, the board, the countdown, ...)
//   "countdown"    whether the 3-2-1 countdown runs (started afresh when it is read)
//   "random", "effectsRandom"  the generators' states, as two 16-digit hexadecimal numbers
//   "prefs"        the stored preferences as [TYPE, VALUE] (null: gone), "savedField" the stored cells
//
// A position is checked whole when the replay is read: every member known, every cell code one of
// the game's, the figure 0 to 6, the score within the eight digits the game shows, the sizes those
// of the replay's board, every number finite and in its range, every preference's key printable
// text.
#include <string>

#include "platform/store/PreferenceStore.h"
#include "platform/Json.h"
#include "platform/script/Replay.h"

namespace platform {
class Engine;
}

// The position of the game running on `engine` (null before its board is built).
platform::json::Value GamePosition(platform::Engine& engine);

// Why `position` cannot be played on a game started from `start`; empty when it can.
std::string PositionProblem(const platform::json::Value& position, const platform::ReplayStart& start);

// Why a stored preference cannot stand in a replay (a key that is no printable text of at most 256
// bytes, a text longer than 4096 bytes); empty when it can. A key the game does not keep, or of
// another type than the game reads, is taken: the game never reads it, or reads it as it reads a
// damaged store's.
std::string PreferenceProblem(const std::string& key, const platform::PreferenceValue& value);

// What a replay's reader checks of what is the game's own (the preferences at the start, the
// positions).
platform::ReplayRules GameReplayRules();

// Why `position` names a panel the game running on `engine` does not have; empty when it names none.
std::string PanelProblem(platform::Engine& engine, const platform::json::Value& position);

// Puts a position (checked by PositionProblem) on the game running on `engine`.
void ApplyGamePosition(platform::Engine& engine, const platform::json::Value& position);

// Whether a position holds the value `set NAME` writes.
bool PositionHolds(const std::string& name);
