#pragma once
#include "app/AppOptions.h"

// Starts the game in the browser page (its canvas is the module's): live play with the page's input,
// WebGL, Web Audio and localStorage, and the page's test hook. Returns at once, with the game
// running on the page's animation frames; 1 when it cannot start (no WebGL).
int StartWebGame(const AppOptions& options);
