#pragma once
// Builds the border around the field, once: the two top ends, the side walls, the corners and the
// bottom wall. The top stays open.
#include "platform/Component.h"
#include "platform/Scene.h"

class BoarderTile;

class DrawBoarder : public platform::Component {
public:
    std::string_view TypeName() const override { return "DrawBoarder"; }
    void Reflect(platform::Reflection& reflection) override;

    void SetField();

    platform::Prefab GO_pref_boarderTile;
    platform::SceneObject* GO_boarder = nullptr;
    BoarderTile* tileBoard = nullptr;

private:
    void Place(platform::Vec3 position, void (BoarderTile::*setSprite)());
};
