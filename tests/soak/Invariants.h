#pragma once
// What must hold after every frame of a game, whatever the player did: the soak checks it.
//
//   - at most one falling figure: at most four cells of falling codes, all of one figure;
//   - every cell a code of the game: 0, 1..7, 11..17, and the game-over picture's code while the
//     game-over screen shows it;
//   - the score never falls within a game (it starts afresh only when the main menu gives way to
//     the board: New Game, Load);
//   - every tile of the board on the screen shows its cell (nothing, a block in its figure's
//     colour, the skull's look);
//   - every timer, interval and clock finite;
//   - only panels the game's flow shows together: one screen at a time (the main menu, the board,
//     the options, the about screen, the exit question), the title only with the main menu, the
//     countdown and the game-over panel only over the board, one page of the options at a time,
//     play running only on the board with nothing over it.
#include <optional>
#include <string>

class GameManager;

namespace platform {
class Engine;
}

class InvariantChecker {
public:
    // The first invariant that does not hold now, or nothing. Call after every frame (and notice);
    // `everyField` also walks every component's decimal fields for finite values (slower).
    std::optional<std::string> Check(platform::Engine& engine, GameManager& manager, bool everyField);
    // A new session: no score to compare with.
    void Forget() { lastScore_.reset(); }

private:
    std::optional<int> lastScore_;
    bool menuShownBefore_ = true;
};
