#pragma once
// The options screen: its button list and the way back to the main menu. (The audio, language
// and control pages come with the settings.)
#include "platform/Component.h"

class GameManager;

class Options : public platform::Component {
public:
    std::string_view TypeName() const override { return "Options"; }
    void Awake() override;
    void Reflect(platform::Reflection& reflection) override;

    // From a page back to the button list; from the button list back to the main menu.
    void Button_Back();

    GameManager* gameManager = nullptr;
};
