/*
 * Turns sprites into source and destination rectangle pairs, and works out text positions and the
 * bar colour. AppendSpriteQuads adds to the caller's list without clearing it, so many sprites can
 * share one list.
 */
#include "platform/draw/SpriteQuads.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform {

void AppendSpriteQuads(const AtlasSprite& sprite, const PixelRect& dst, float scale, std::vector<SpriteQuad>& quads) {
    if (dst.w <= 0 || dst.h <= 0 || sprite.w <= 0 || sprite.h <= 0) return;
    if (sprite.border <= 0) {
        quads.push_back({PixelRect{sprite.x, sprite.y, sprite.w, sprite.h}, dst});
        return;
    }
    // The border is at most half the sprite's shorter side, so opposite corners never overlap: a
    // 10 x 6 sprite with border 5 uses 3.
    const int b = std::min(sprite.border, std::min(sprite.w, sprite.h) / 2);
    const float wanted = static_cast<float>(b) * scale;
    // Each axis is limited separately: a border of 4 at scale 1.5 wants 6 pixels, but a
    // destination 10 wide allows 5, which leaves the middle column empty.
    const int bx = std::min(static_cast<int>(std::lround(wanted)), dst.w / 2);
    const int by = std::min(static_cast<int>(std::lround(wanted)), dst.h / 2);
    // Four cut positions bound three columns; neighbouring pieces share a cut, so there is no gap
    // between them.
    const std::array<int, 4> srcX = {sprite.x, sprite.x + b, sprite.x + sprite.w - b, sprite.x + sprite.w};
    const std::array<int, 4> srcY = {sprite.y, sprite.y + b, sprite.y + sprite.h - b, sprite.y + sprite.h};
    const std::array<int, 4> dstX = {dst.x, dst.x + bx, dst.x + dst.w - bx, dst.x + dst.w};
    const std::array<int, 4> dstY = {dst.y, dst.y + by, dst.y + dst.h - by, dst.y + dst.h};
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t column = 0; column < 3; ++column) {
            const PixelRect src{srcX[column], srcY[row], srcX[column + 1] - srcX[column], srcY[row + 1] - srcY[row]};
            const PixelRect part{dstX[column], dstY[row], dstX[column + 1] - dstX[column], dstY[row + 1] - dstY[row]};
            if (src.w > 0 && src.h > 0 && part.w > 0 && part.h > 0) quads.push_back({src, part});
        }
    }
}

int TextStartX(const PixelRect& box, int width, TextAlign align) {
    switch (align) {
        case TextAlign::Left: return box.x;
        case TextAlign::Right: return box.x + box.w - width;
        case TextAlign::Centre: break;
    }
    // A text wider than its box gives a negative difference and hangs over both sides: 100 - 130
    // starts it 15 pixels left of the box.
    return box.x + (box.w - width) / 2;
}

int TextStartY(const PixelRect& box, int height) { return box.y + (box.h - height) / 2; }

Color BarColour(const SpriteAtlas& atlas, SpriteId sprite) {
    const AtlasSprite* edged = atlas.Get(sprite);
    if (edged == nullptr || !atlas.pixels.HasPixels()) return Color::Rgb(0x0B0E14);
    const AtlasSprite& rect = *edged;
    std::array<long, 3> sum{};
    long count = 0;
    for (int x = rect.x; x < rect.x + rect.w; ++x) {
        // Only the top and bottom rows are sampled; in a sprite one pixel high both are the same
        // row, which leaves the mean unchanged.
        for (const int y : {rect.y, rect.y + rect.h - 1}) {
            const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(atlas.pixels.width) +
                                    static_cast<std::size_t>(x)) * 4;
            for (std::size_t c = 0; c < 3; ++c) sum[c] += atlas.pixels.rgba[at + c];
            ++count;
        }
    }
    // Three quarters of the mean: a sum of 400 over 2 samples gives 400 * 3 / 4 / 2 = 150. The
    // lower limit of 1 avoids dividing by zero for a sprite of no width.
    const auto channel = [&](std::size_t c) { return static_cast<std::uint8_t>(sum[c] * 3 / 4 / std::max(count, 1L)); };
    return Color{channel(0), channel(1), channel(2), 255};
}

}  // namespace platform
