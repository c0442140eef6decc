#pragma once
// The title over the main menu, drawn in tiles: it scrolls from right to left one unit a step, each
// step giving every tile a fresh tile picture (the letters shimmer), and each time it has passed its
// end it takes new colours, one per letter, and starts again.
#include <vector>

#include "platform/scene/Component.h"
#include "platform/Math.h"
#include "platform/draw/SpriteView.h"

class GameManager;

class NameGameAnimation : public platform::Component {
public:
    std::string_view TypeName() const override { return "NameGameAnimation"; }
    void Awake() override;
    void Start() override;
    void Reflect(platform::Reflection& reflection) override;

    // One frame of the animation; the frame loop calls it while the main menu is shown.
    void UpdateGameNameAnimation();
    void SetToStartPosition();
    void ChangeFigureColors();
    void ChangeFigureSprites();

    GameManager* gameManager = nullptr;
    // Set in the scene.
    std::vector<platform::SpriteId> sprt_figures;
    std::vector<platform::Color> colors_letter;
    std::vector<std::vector<platform::SpriteView*>> letterGroups;  // one per letter, in reading order
    float startXPos = 0.0f;
    float endXPos = 0.0f;
    float timeAnimaSpeed = 0.0f;
    float timer = 0.0f;
};
