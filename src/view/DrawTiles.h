#pragma once
// Creates the field's tiles and brings them in line with the field; places each new figure.
#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"
#include "view/Tile.h"

class GameManager;

class DrawTiles : public platform::Component {
public:
    std::string_view TypeName() const override { return "DrawTiles"; }
    void Awake() override;
    void Reflect(platform::Reflection& reflection) override;

    void StartDrawGameField();
    void DrawField();
    void DrawStaticBlocks();
    void DrawFieldFallingStaticBlocks(int startYPos);
    void DrawGameOverField();
    void SetFigureOnField();

    GameManager* gameManager = nullptr;
    platform::Prefab GO_pref_tile;
    platform::SceneObject* GO_field = nullptr;
    platform::SceneObject* GO_tile = nullptr;

private:
    LitTiles lit_;
    std::vector<int> emptied_;
};
