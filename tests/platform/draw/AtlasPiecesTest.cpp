#include "platform/draw/AtlasPieces.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

// Five sprites in three pieces; sprite 4 belongs to none. Drawing a piece marks its sprites' first
// pixel with the piece's number (plus one) and counts how often each piece was drawn.
struct Fixture {
    SpriteAtlas atlas;
    std::vector<int> draws = std::vector<int>(3, 0);
    AtlasPieces pieces;

    Fixture()
        : atlas(MakeAtlas()),
          pieces(atlas, {{0, 1}, {2}, {3}}, [this](std::size_t piece, SpriteAtlas& into) {
              ++draws[piece];
              const std::vector<std::vector<SpriteId>> of{{0, 1}, {2}, {3}};
              for (const SpriteId id : of[piece]) into.pixels.rgba[static_cast<std::size_t>(id) * 4] = static_cast<std::uint8_t>(piece + 1);
          }) {}

    static SpriteAtlas MakeAtlas() {
        SpriteAtlas made;
        made.pixels.width = 5;
        made.pixels.height = 1;
        made.pixels.rgba.assign(20, 0);
        for (int i = 0; i < 5; ++i) made.sprites.push_back({"s" + std::to_string(i), i, 0, 1, 1, 0});
        return made;
    }
};

TEST(AtlasPiecesTest, DrawsEachPieceOnceWhenFirstShownOrWhenAskedForMore) {
    struct Case {
        const char* what;
        std::vector<SpriteId> shown;
        std::vector<SpriteId> drawn;  // what DrawFor reports
        std::vector<int> draws;       // per piece, after it
    };
    const Case cases[] = {
        {"nothing shown", {}, {}, {0, 0, 0}},
        {"one sprite draws its whole piece", {1}, {0, 1}, {1, 0, 0}},
        {"two sprites of one piece draw it once", {0, 1, 0}, {0, 1}, {1, 0, 0}},
        {"sprites of no piece and no sprite at all are left alone", {4, kNoSprite, 99}, {}, {0, 0, 0}},
        {"pieces in the order shown", {3, 0}, {3, 0, 1}, {1, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        std::vector<SpriteId> drawn;
        f.pieces.DrawFor(c.shown, drawn);
        EXPECT_EQ(drawn, c.drawn);
        EXPECT_EQ(f.draws, c.draws);
        // Shown again: nothing more is drawn.
        drawn.clear();
        f.pieces.DrawFor(c.shown, drawn);
        EXPECT_TRUE(drawn.empty());
        // The rest, one piece a call, until every piece is drawn exactly once.
        while (f.pieces.DrawNext(drawn)) {
        }
        EXPECT_TRUE(f.pieces.Complete());
        EXPECT_EQ(f.draws, (std::vector<int>{1, 1, 1}));
        EXPECT_EQ(drawn.size() + c.drawn.size(), 4u);
        EXPECT_EQ(f.atlas.pixels.rgba[0], 1);
        EXPECT_EQ(f.atlas.pixels.rgba[8], 2);
        EXPECT_EQ(f.atlas.pixels.rgba[12], 3);
    }
}

TEST(AtlasPiecesTest, TheSpritesOfADrawListAreDrawnAndThePixelsGoOnlyOnceAllAre) {
    Fixture f;
    DrawList list(2);
    list[0].sprite = 2;
    list[1].kind = DrawItem::Kind::Text;
    list[1].sprite = 3;  // a text shows no sprite
    std::vector<SpriteId> drawn;
    f.pieces.DrawFor(list, drawn);
    EXPECT_EQ(drawn, (std::vector<SpriteId>{2}));
    f.pieces.ReleasePixels();
    EXPECT_TRUE(f.atlas.pixels.HasPixels());  // still needed by the pieces to come
    while (f.pieces.DrawNext(drawn)) {
    }
    EXPECT_FALSE(f.pieces.DrawNext(drawn));
    f.pieces.ReleasePixels();
    EXPECT_TRUE(f.atlas.pixels.rgba.empty());
}

}  // namespace
}  // namespace platform
