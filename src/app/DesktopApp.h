#pragma once
#include "app/AppOptions.h"

// Runs the game in a desktop window (SDL2): live, or driven by a script, or for one screenshot.
// Returns the exit code: 1 when there is no display or no window can be made.
int RunDesktop(const AppOptions& options);
