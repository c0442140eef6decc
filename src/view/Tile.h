#pragma once
// The view of one board or preview cell: empty, or a block sprite tinted with its figure's colour.
// It carries the explosion that row clearing plays.
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ParticleEffect.h"
#include "platform/SpriteView.h"

class Tile : public platform::Component {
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

    // Found at creation.
    platform::SpriteView* sr_tile = nullptr;
    platform::ParticleEffect* ps_explosion_mainModule = nullptr;

private:
    platform::SpriteId RandomSprite() const;
};
