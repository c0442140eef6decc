#pragma once
// What the player feels on a phone: a short vibration when rows are cleared (longer and more
// pulses the more rows go at once) and a long one at the game's end. The game decides the
// patterns; the system delivers them where it can vibrate (OsServices::CanVibrate) and the player
// has the switch on (Options → Audio → Vibration). Nothing elsewhere: the desktop, a browser without
// the vibration API, a headless run unless told it vibrates.
#include <vector>

namespace platform {
class Engine;
}

namespace vibration {

// Milliseconds on, off, on, ...: one pulse per row cleared at once (1 to 4; more counts as 4, as
// no figure clears more), each longer the more rows.
std::vector<int> ForRowsCleared(int rows);
// At the game's end: two knocks and a long fall.
std::vector<int> ForGameOver();

// Whether the game vibrates now: the system can, and the player's switch is on.
bool IsOn(platform::Engine& engine);
// Vibrates by `pattern` when IsOn.
void Play(platform::Engine& engine, std::vector<int> pattern);

}  // namespace vibration
