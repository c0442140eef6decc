#pragma once
// The signals that ask the desktop game to end: SIGTERM (a system logging out, `kill`), SIGINT
// (Ctrl+C in its terminal) and SIGHUP (its terminal closed). Each is only noted: the frame loop
// ends at its next turn, and the game ends as when its window is closed, with its closing save.
// SDL leaves a signal that already has a handler alone, so caught before SDL starts, these stay
// ours, and a signal that comes while the store is opened or the game saved does not cut either off.
namespace platform::sdl {

// From now on these signals are noted, not fatal; one that is ignored (as under `nohup`) stays
// ignored. SIGPIPE is ignored too: a message written to a
// terminal or pipe that is gone fails, and the game goes on to its closing save.
void CatchQuitSignals();
// True once one of them came.
bool QuitSignalled();

}  // namespace platform::sdl
