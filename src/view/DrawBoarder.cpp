/*
 * Lays the border tile by tile around a field centred on x = 0. SetField works out the positions,
 * and Place creates each tile, records its sprite view, gives it a sprite of its kind and hangs it
 * under GO_boarder.
 */
#include "view/DrawBoarder.h"

#include "core/Global.h"
#include "platform/scene/Reflection.h"
#include "view/BoarderTile.h"

void DrawBoarder::Place(platform::Vec3 position, void (BoarderTile::*setSprite)()) {
    platform::SceneObject& object = GetObject().GetScene().Instantiate(GO_pref_boarderTile, position, "BoarderTile");
    tileBoard = object.GetComponent<BoarderTile>();
    sr_boarderTiles.push_back(object.GetComponent<platform::SpriteView>());
    (tileBoard->*setSprite)();
    object.SetParent(GO_boarder);
}

void DrawBoarder::SetField() {
    const float w = static_cast<float>(Global::sizeX);
    const float h = static_cast<float>(Global::sizeY);
    // Walls stand half a cell beyond the outer columns' edge: with 10 columns they are at -5.5 and
    // 5.5, next to tile centres at -4.5 and 4.5.
    const float left = -w / 2.0f - 0.5f;
    const float right = w / 2.0f + 0.5f;

    Place({left, h / 2.0f, 0.0f}, &BoarderTile::SetBoarderSprite_Up);
    Place({right, h / 2.0f, 0.0f}, &BoarderTile::SetBoarderSprite_Up);
    // With 20 rows this runs from y = 9 down to -9, leaving -10 for the corners.
    for (int i = 1; i <= Global::sizeY - 1; ++i) {
        Place({left, h / 2.0f - static_cast<float>(i), 0.0f}, &BoarderTile::SetBoarderSprite_Vertical);
        Place({right, h / 2.0f - static_cast<float>(i), 0.0f}, &BoarderTile::SetBoarderSprite_Vertical);
    }
    Place({left, -h / 2.0f, 0.0f}, &BoarderTile::SetBoarderSprite_DownLeft);
    Place({right, -h / 2.0f, 0.0f}, &BoarderTile::SetBoarderSprite_DownRight);
    for (int i = 0; i <= Global::sizeX - 1; ++i) {
        Place({static_cast<float>(i) - w / 2.0f + 0.5f, -h / 2.0f, 0.0f}, &BoarderTile::SetBoarderSprite_Horisontal);
    }
}

void DrawBoarder::Reflect(platform::Reflection& r) {
    r.Operation("SetField", [this] { SetField(); });
    r.SpriteViews("sr_boarderTiles", sr_boarderTiles);
}
