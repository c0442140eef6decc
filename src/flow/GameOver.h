#pragma once
// The end of a game: the board shows the skull picture under the game-over panel, the saved game
// is marked finished and a better score becomes the best result. A tap anywhere on the panel
// returns to the main menu and wipes the saved game; a tap on the share icon in its corner (shown
// where the game is recorded, or replays a recorded one) hands the game's link on instead.
#include <cstdint>
#include <functional>

#include "platform/scene/Component.h"

class GameManager;

namespace platform {
class SceneObject;
}

class GameOver : public platform::Component {
public:
    std::string_view TypeName() const override { return "GameOver"; }
    void Awake() override;
    void Reflect(platform::Reflection& reflection) override;

    void GameEnd();
    void Button_ReturnToMainMenu();
    void Button_ShareTheGame();

    GameManager* gameManager = nullptr;
    // The share icon, a child of the panel: hidden unless the session shows it (a recorded game and
    // its replays, so that the same tap does the same in both).
    platform::SceneObject* shareIcon = nullptr;
    // Set by the session: what shares the game's link, watched from the frame its game started
    // (empty: nothing is shared, as in a replay).
    std::function<void(std::uint64_t startFrame)> shareGame;
    // The frame the game on the board started (a new game, a game loaded).
    std::uint64_t gameStartFrame = 0;
};
