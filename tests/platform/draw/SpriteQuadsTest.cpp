// The quads a sprite is drawn with where a backend draws them itself (WebGL): one for a plain
// sprite, nine for a nine-slice one whose corners keep their size and whose pieces tile the
// rectangle exactly; and a text's place in its box.
#include "platform/draw/SpriteQuads.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::AtlasSprite;
using platform::PixelRect;
using platform::SpriteQuad;

long Area(const std::vector<SpriteQuad>& quads) {
    long area = 0;
    for (const SpriteQuad& q : quads) area += static_cast<long>(q.dst.w) * q.dst.h;
    return area;
}

TEST(SpriteQuads, NineSlicePiecesTileTheRectangleWithCornersKept) {
    struct Case {
        PixelRect dst;
        float scale;
        int corner;   // expected corner size in output pixels
        std::size_t pieces;
    };
    const AtlasSprite button{"button", 10, 20, 40, 40, 8};
    const Case cases[] = {
        {{0, 0, 300, 100}, 1.0f, 8, 9},
        {{5, 7, 300, 100}, 0.5f, 4, 9},
        {{0, 0, 10, 100}, 1.0f, 5, 6},   // narrower than two borders: the corners shrink, no middle column
        {{0, 0, 16, 16}, 1.0f, 8, 4},    // exactly two borders: corners only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dst.w << "x" << c.dst.h << " at " << c.scale);
        std::vector<SpriteQuad> quads;
        platform::AppendSpriteQuads(button, c.dst, c.scale, quads);
        ASSERT_EQ(quads.size(), c.pieces);
        EXPECT_EQ(Area(quads), static_cast<long>(c.dst.w) * c.dst.h);
        EXPECT_EQ(quads.front().dst.x, c.dst.x);
        EXPECT_EQ(quads.front().dst.y, c.dst.y);
        EXPECT_EQ(quads.front().dst.w, c.corner);
        EXPECT_EQ(quads.front().src.x, button.x);
        EXPECT_EQ(quads.back().dst.x + quads.back().dst.w, c.dst.x + c.dst.w);
        EXPECT_EQ(quads.back().src.x + quads.back().src.w, button.x + button.w);
    }
}

TEST(SpriteQuads, PlainSpritesAreOneQuadAndEmptyRectanglesNone) {
    std::vector<SpriteQuad> quads;
    platform::AppendSpriteQuads(AtlasSprite{"cell", 3, 4, 32, 32, 0}, PixelRect{1, 2, 64, 64}, 2.0f, quads);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].src.w, 32);
    EXPECT_EQ(quads[0].dst.w, 64);
    platform::AppendSpriteQuads(AtlasSprite{"cell", 3, 4, 32, 32, 0}, PixelRect{1, 2, 0, 64}, 2.0f, quads);
    EXPECT_EQ(quads.size(), 1u);
}

TEST(SpriteQuads, TextsSitInTheirBoxByAlignment) {
    const PixelRect box{100, 50, 200, 40};
    EXPECT_EQ(platform::TextStartX(box, 60, platform::TextAlign::Left), 100);
    EXPECT_EQ(platform::TextStartX(box, 60, platform::TextAlign::Centre), 170);
    EXPECT_EQ(platform::TextStartX(box, 60, platform::TextAlign::Right), 240);
    EXPECT_EQ(platform::TextStartY(box, 20), 60);
}

}  // namespace
