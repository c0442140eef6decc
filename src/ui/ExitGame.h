#pragma once
// Leaving the game asks first: Yes saves and quits, No returns to the main menu with a fresh look
// of the sad face drawn in tiles.
#include <vector>

#include "platform/scene/Component.h"
#include "platform/Math.h"
#include "platform/draw/SpriteView.h"

class GameManager;

class ExitGame : public platform::Component {
public:
    std::string_view TypeName() const override { return "ExitGame"; }
    void Awake() override;
    void Start() override;
    void Reflect(platform::Reflection& reflection) override;

    // One colour for the whole face, drawn once; a fresh tile picture for each of its tiles.
    void DrawSadSmileTiles();
    void Button_Yes();
    void Button_No();

    GameManager* gameManager = nullptr;
    // Set in the scene.
    std::vector<platform::SpriteId> sprt_figures;
    std::vector<platform::SpriteView*> sr_smileTiles;
    std::vector<platform::Color> colors_sadSmileTiles;
};
