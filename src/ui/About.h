#pragma once
// The about screen and the way back to the main menu.
#include "platform/Component.h"

class GameManager;

class About : public platform::Component {
public:
    std::string_view TypeName() const override { return "About"; }
    void Awake() override;
    void Reflect(platform::Reflection& reflection) override;

    // Clicks; back to the main menu when the about panel is up.
    void Button_Back();

    GameManager* gameManager = nullptr;
};
