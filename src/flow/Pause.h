#pragma once
// Stops play and brings up the main menu: on Escape, on the on-screen pause button, and when the
// application goes to the background (which saves the game first). While the game is paused,
// Escape walks back through the menu screens.
#include "platform/scene/Component.h"

class GameManager;

class Pause : public platform::Component {
public:
    std::string_view TypeName() const override { return "Pause"; }
    void Awake() override;
    void OnApplicationPause(bool isEnabled) override;
    void Reflect(platform::Reflection& reflection) override;

    // Every frame, paused or not.
    void PressEscape();
    void Paused();

    GameManager* gameManager = nullptr;

private:
    void EscapeInMenus();
};
