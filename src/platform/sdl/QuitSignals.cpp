#include "platform/sdl/QuitSignals.h"

#include <signal.h>

#include <atomic>

namespace platform::sdl {

namespace {

std::atomic<bool> signalled{false};
static_assert(std::atomic<bool>::is_always_lock_free, "noted from a signal handler");

void Note(int /*signal*/) { signalled.store(true, std::memory_order_relaxed); }

}  // namespace

void CatchQuitSignals() {
    struct sigaction action = {};
    action.sa_handler = Note;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART (as SDL's own handlers): a call that waits (a setup read from a pipe nobody
    // writes) is cut short, so that the signal ends the game whatever it waits for.
    action.sa_flags = 0;
    for (const int quit : {SIGTERM, SIGINT, SIGHUP}) {
        // One the game was started to ignore stays ignored (`nohup`, a background job's SIGINT).
        struct sigaction before = {};
        if (sigaction(quit, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        sigaction(quit, &action, nullptr);
    }
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
}

bool QuitSignalled() { return signalled.load(std::memory_order_relaxed); }

}  // namespace platform::sdl
