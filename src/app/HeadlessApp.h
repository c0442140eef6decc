#pragma once
#include "app/AppOptions.h"

// Runs the game with no window, driven by script commands; returns the exit code.
int RunHeadless(const AppOptions& options);
