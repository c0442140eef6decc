// The border: 52 tiles around the left, right and bottom of a 10 x 20 board, in the order they are
// built, each with a sprite of its kind and the border tint; the top stays open.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/GameFixture.h"
#include "scene/GameConfig.h"
#include "view/BoarderTile.h"

namespace {

// Compares the border built in the scene with a layout worked out by hand, tile by tile and in
// building order. BorderOfTenByTwenty supplies position and kind, SpritesOf turns a kind into the
// sprite list a tile may draw from, and the fixture reads the real tiles from the children of the
// border object. Sprites are checked by membership in a list, since a tile picks one of several.
// The remaining tests look at the lists themselves, the variety of the picks and the open top.
enum class Kind { Up, Vertical, DownLeft, DownRight, Horizontal };

// Positions are in world units; z is not listed because it is 0 for the whole border.
struct Expected {
    float x;
    float y;
    Kind kind;
};

// The border of a 10 x 20 board in building order: the top ends, the side walls row by row (left,
// then right), the two corners, the bottom wall from the left.
std::vector<Expected> BorderOfTenByTwenty() {
    // The cells' centres run from -4.5 to 4.5 across, so the walls at 5.5 on either side stand one
    // unit outside the outer columns.
    std::vector<Expected> tiles = {{-5.5f, 10.0f, Kind::Up}, {5.5f, 10.0f, Kind::Up}};
    // Row 0 already has its top ends, so the walls cover y from 9 down to -9. That makes 2 ends,
    // 38 wall tiles, 2 corners and 10 bottom tiles: 52.
    for (int i = 1; i <= 19; ++i) {
        tiles.push_back({-5.5f, 10.0f - static_cast<float>(i), Kind::Vertical});
        tiles.push_back({5.5f, 10.0f - static_cast<float>(i), Kind::Vertical});
    }
    tiles.push_back({-5.5f, -10.0f, Kind::DownLeft});
    tiles.push_back({5.5f, -10.0f, Kind::DownRight});
    for (int i = 0; i < 10; ++i) tiles.push_back({static_cast<float>(i) - 4.5f, -10.0f, Kind::Horizontal});
    return tiles;
}

// The returned reference points into the tile, so it is valid only while the tile lives.
const std::vector<platform::SpriteId>& SpritesOf(const BoarderTile& tile, Kind kind) {
    switch (kind) {
        case Kind::Up: return tile.spr_upTiles;
        case Kind::Vertical: return tile.spr_verticalTiles;
        case Kind::DownLeft: return tile.spr_downLeftTiles;
        case Kind::DownRight: return tile.spr_downRightTiles;
        case Kind::Horizontal: break;
    }
    return tile.spr_horisontalTiles;
}

class FieldBorder : public GameFixture {
protected:
    std::vector<const BoarderTile*> Tiles() {
        std::vector<const BoarderTile*> tiles;
        // The order of the children is kept, because the first test matches tiles to expected
        // entries by index.
        for (const platform::SceneObject* child : Manager().GO_world_boarder->Children()) {
            tiles.push_back(child->GetComponent<BoarderTile>());
        }
        return tiles;
    }
};

TEST_F(FieldBorder, FiftyTwoTilesInBuildingOrderWithTheSpriteOfTheirKind) {
    const std::vector<const BoarderTile*> tiles = Tiles();
    const std::vector<Expected> expected = BorderOfTenByTwenty();
    ASSERT_EQ(tiles.size(), 52u);
    ASSERT_EQ(expected.size(), 52u);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        SCOPED_TRACE("border tile " + std::to_string(i));
        ASSERT_NE(tiles[i], nullptr);
        const platform::Vec3 position = tiles[i]->GetObject().Position();
        EXPECT_FLOAT_EQ(position.x, expected[i].x);
        EXPECT_FLOAT_EQ(position.y, expected[i].y);
        EXPECT_FLOAT_EQ(position.z, 0.0f);
        const std::vector<platform::SpriteId>& sprites = SpritesOf(*tiles[i], expected[i].kind);
        const platform::SpriteId sprite = tiles[i]->sr_boarderTile->Sprite();
        EXPECT_NE(std::find(sprites.begin(), sprites.end(), sprite), sprites.end()) << "sprite " << sprite;
        EXPECT_EQ(tiles[i]->sr_boarderTile->GetColor(), config::kBorderColor) << "tinted when it started";
    }
}

TEST_F(FieldBorder, KindsHaveSpritesOfTheirOwn) {
    const BoarderTile& tile = *Tiles().front();
    std::map<platform::SpriteId, int> owners;
    for (const Kind kind : {Kind::Up, Kind::Vertical, Kind::DownLeft, Kind::DownRight, Kind::Horizontal}) {
        const std::vector<platform::SpriteId>& sprites = SpritesOf(tile, kind);
        ASSERT_FALSE(sprites.empty());
        for (const platform::SpriteId sprite : sprites) {
            EXPECT_NE(sprite, platform::kNoSprite);
            // The check comes before the sprite is recorded, so a sprite listed twice within one
            // kind fails as well.
            EXPECT_EQ(owners.count(sprite), 0u) << "sprite " << sprite << " belongs to two kinds";
            owners[sprite] = static_cast<int>(kind);
        }
    }
}

TEST_F(FieldBorder, WallsPickAmongTheirAlternativeSprites) {
    std::set<platform::SpriteId> sides;
    std::set<platform::SpriteId> bottom;
    for (const BoarderTile* tile : Tiles()) {
        const platform::Vec3 position = tile->GetObject().Position();
        // The strict bounds leave out the top ends at 10 and the whole bottom row at -10.
        if (position.y > -10.0f && position.y < 10.0f) sides.insert(tile->sr_boarderTile->Sprite());
        // The x bounds drop the two corners at 5.5, which have sprite lists of their own and would
        // make the bottom look varied even if its wall were not.
        if (position.y == -10.0f && position.x > -5.0f && position.x < 5.0f) bottom.insert(tile->sr_boarderTile->Sprite());
    }
    EXPECT_GT(sides.size(), 1u);
    EXPECT_GT(bottom.size(), 1u);
}

TEST_F(FieldBorder, TopStaysOpen) {
    for (const BoarderTile* tile : Tiles()) {
        const platform::Vec3 position = tile->GetObject().Position();
        EXPECT_LE(position.y, 10.0f);
        // Comparing floats exactly works here because 10 and 5.5 have exact binary values.
        if (position.y == 10.0f) {
            EXPECT_EQ(std::abs(position.x), 5.5f) << "nothing between the top ends";
        }
    }
}

}  // namespace
