/*
 * Sets a tile's sprite and tint, and keeps the list of board cells that show a block. Once
 * JoinBoard has linked a tile to a LitTiles, each sprite change arrives through SpriteChanged and
 * updates the list. The tile holds only a pointer, so the list must outlive it.
 */
#include "view/Tile.h"

#include "platform/Engine.h"
#include "platform/scene/SceneObject.h"

void LitTiles::Lit(int cell) {
    std::size_t& place = place_[static_cast<std::size_t>(cell)];
    if (place != kNone) return;
    place = lit_.size();
    lit_.push_back(cell);
}

void LitTiles::Unlit(int cell) {
    std::size_t& place = place_[static_cast<std::size_t>(cell)];
    if (place == kNone) return;
    // The last entry fills the gap, so removal takes constant time but does not keep order: taking
    // 4 from {4, 7, 9} leaves {9, 7}. Clearing place comes last, which also covers a cell that is
    // itself the last entry.
    const int last = lit_.back();
    lit_[place] = last;
    place_[static_cast<std::size_t>(last)] = place;
    lit_.pop_back();
    place = kNone;
}

void Tile::JoinBoard(int cell, LitTiles& lit) {
    boardCell_ = cell;
    litTiles_ = &lit;
    sr_tile->Watch(this);
    // Reports the present sprite by hand, as the watch covers only later changes.
    SpriteChanged(*sr_tile);
}

void Tile::SpriteChanged(const platform::SpriteView& view) {
    // Tiles that never joined a board, such as those of the preview, are not tracked.
    if (litTiles_ == nullptr) return;
    if (view.Sprite() != platform::kNoSprite) {
        litTiles_->Lit(boardCell_);
    } else {
        litTiles_->Unlit(boardCell_);
    }
}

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
