#pragma once
// The main menu: its buttons start a game.
#include "platform/Component.h"

class GameManager;

class MainMenu : public platform::Component {
public:
    std::string_view TypeName() const override { return "MainMenu"; }
    void Awake() override;
    void Reflect(platform::Reflection& reflection) override;

    void Button_NewGame();

    GameManager* gameManager = nullptr;
};
