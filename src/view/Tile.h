#pragma once
// The view of one board or preview cell: empty, or a block sprite tinted with its figure's colour.
// It carries the explosion that row clearing plays.
#include <cstddef>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/Math.h"
#include "platform/draw/ParticleEffect.h"
#include "platform/draw/SpriteView.h"

// The board's tiles that show a block, by cell index (y * columns + x): the board's drawing walks
// these rather than every cell to empty the tiles whose cell has emptied.
class LitTiles {
public:
    void Resize(std::size_t cells) { place_.assign(cells, kNone); lit_.clear(); }
    void Lit(int cell);
    void Unlit(int cell);
    const std::vector<int>& Cells() const { return lit_; }
    bool IsLit(int cell) const { return place_[static_cast<std::size_t>(cell)] != kNone; }

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::vector<int> lit_;
    std::vector<std::size_t> place_;  // by cell: its place in lit_, or kNone
};

class Tile : public platform::Component, public platform::SpriteWatcher {
public:
    std::string_view TypeName() const override { return "Tile"; }
    void Awake() override;

    void SetTileAndColor(int colorNumber);
    void SetTileGameOver();
    void SetTileEmpty();

    // Set in the tile template.
    std::vector<platform::SpriteId> spr_tiles;
    std::vector<platform::Color> color_tile;  // by figure index
    platform::Color color_tileGameOver;
    platform::ParticleEffect* ps_explosion = nullptr;

    // Makes this a board tile: the cell `cell` (y * columns + x), kept in `lit` while its view shows
    // a sprite, however the sprite is set.
    void JoinBoard(int cell, LitTiles& lit);
    void SpriteChanged(const platform::SpriteView& view) override;

    // Found at creation.
    platform::SpriteView* sr_tile = nullptr;
    platform::ParticleEffect* ps_explosion_mainModule = nullptr;

private:
    platform::SpriteId RandomSprite() const;

    int boardCell_ = -1;
    LitTiles* litTiles_ = nullptr;
};
