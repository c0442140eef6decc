#pragma once
// The preview of the figure that comes next: a box of four by two tiles above the board, left.
#include "platform/Component.h"
#include "platform/Scene.h"

class GameManager;

class NextFigure : public platform::Component {
public:
    std::string_view TypeName() const override { return "NextFigure"; }
    void Awake() override;
    void Reflect(platform::Reflection& reflection) override;

    void NextFigureTileInit(int nextFigure);
    void DrawNextFigure();
    void SetRandomNextFigure(int nextFigure);

    GameManager* gameManager = nullptr;
    platform::Prefab GO_pref_tile;
    platform::SceneObject* GO_nextFigure = nullptr;
    platform::SceneObject* GO_tile = nullptr;
};
