#include "view/Tile.h"

#include "platform/Engine.h"
#include "platform/SceneObject.h"

void Tile::Awake() {
    sr_tile = GetObject().GetComponent<platform::SpriteView>();
    if (ps_explosion == nullptr) ps_explosion = GetObject().GetComponent<platform::ParticleEffect>();
    ps_explosion_mainModule = ps_explosion;
}

platform::SpriteId Tile::RandomSprite() const {
    const int index = GetEngine().GameRandom().Range(0, static_cast<int>(spr_tiles.size()));
    return spr_tiles[static_cast<std::size_t>(index)];
}

void Tile::SetTileAndColor(int colorNumber) {
    sr_tile->SetSprite(RandomSprite());
    // A colour number outside the table keeps the tile's colour rather than reading past the table.
    if (colorNumber >= 0 && colorNumber < static_cast<int>(color_tile.size())) {
        sr_tile->SetColor(color_tile[static_cast<std::size_t>(colorNumber)]);
    }
}

void Tile::SetTileGameOver() {
    sr_tile->SetSprite(RandomSprite());
    sr_tile->SetColor(color_tileGameOver);
}

void Tile::SetTileEmpty() { sr_tile->SetSprite(platform::kNoSprite); }
