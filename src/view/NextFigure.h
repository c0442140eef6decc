#pragma once
// The preview of the figure that comes next: a box of four by two tiles above the board, left.
// When the scene gives the box a centre, the tiles' parent moves so that the shown figure stands
// centred on it whatever its shape (the box itself never moves).
#include <optional>

#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"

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
    std::optional<platform::Vec3> figureCentre;  // set in the scene: world point the figure centres on

private:
    void CentreFigure();
};
