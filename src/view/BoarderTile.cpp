/*
 * Picks a random sprite for a border tile from the list of its kind. Awake finds the sprite view
 * that Start and the setters use, so it must run first. Start applies the tint once, and later
 * sprite changes leave it alone.
 */
#include "view/BoarderTile.h"

#include "platform/Engine.h"
#include "platform/scene/SceneObject.h"

void BoarderTile::Awake() { sr_boarderTile = GetObject().GetComponent<platform::SpriteView>(); }

void BoarderTile::Start() { sr_boarderTile->SetColor(boarderColor); }

void BoarderTile::SetRandomSprite(const std::vector<platform::SpriteId>& sprites) {
    // The list must hold at least one sprite, because the number drawn indexes it directly.
    const int index = GetEngine().GameRandom().Range(0, static_cast<int>(sprites.size()));
    sr_boarderTile->SetSprite(sprites[static_cast<std::size_t>(index)]);
}

void BoarderTile::SetBoarderSprite_Up() { SetRandomSprite(spr_upTiles); }
void BoarderTile::SetBoarderSprite_Vertical() { SetRandomSprite(spr_verticalTiles); }
void BoarderTile::SetBoarderSprite_Horisontal() { SetRandomSprite(spr_horisontalTiles); }
void BoarderTile::SetBoarderSprite_DownLeft() { SetRandomSprite(spr_downLeftTiles); }
void BoarderTile::SetBoarderSprite_DownRight() { SetRandomSprite(spr_downRightTiles); }
