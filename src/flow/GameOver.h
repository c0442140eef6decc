#pragma once
// The end of a game: the board shows the skull picture under the game-over panel, the saved game
// is marked finished and a better score becomes the best result. A tap anywhere on the panel
// returns to the main menu and wipes the saved game.
#include "platform/scene/Component.h"

class GameManager;

class GameOver : public platform::Component {
public:
    std::string_view TypeName() const override { return "GameOver"; }
    void Awake() override;
    void Reflect(platform::Reflection& reflection) override;

    void GameEnd();
    void Button_ReturnToMainMenu();

    GameManager* gameManager = nullptr;
};
