#pragma once
// Builds the border around the field, once: the two top ends, the side walls, the corners and the
// bottom wall. The top stays open.
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"
#include "platform/draw/SpriteView.h"

class BoarderTile;

class DrawBoarder : public platform::Component {
public:
    std::string_view TypeName() const override { return "DrawBoarder"; }
    void Reflect(platform::Reflection& reflection) override;

    void SetField();

    platform::Prefab GO_pref_boarderTile;
    platform::SceneObject* GO_boarder = nullptr;
    BoarderTile* tileBoard = nullptr;
    // The sprite view of every border tile placed, in the order they were placed.
    std::vector<platform::SpriteView*> sr_boarderTiles;

private:
    void Place(platform::Vec3 position, void (BoarderTile::*setSprite)());
};
