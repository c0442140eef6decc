#pragma once
// Every picture of the game, drawn in code and packed into one atlas.
// "Tinted" sprites (blocks, border pieces, the particle) are drawn in near-white greys so the renderer
// can multiply them by a colour; all others carry their final colours.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace content {

struct Bitmap {  // row-major, 4 bytes per pixel in memory order R,G,B,A, straight (not premultiplied) alpha
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

struct SpriteRect {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;  // pixel rectangle in the atlas
    int border = 0;                  // >0: nine-slice border in pixels (corners kept, edges/centre stretched)
};

struct SpriteSheet {
    Bitmap atlas;
    std::vector<SpriteRect> sprites;
    int Find(std::string_view name) const;  // index into sprites, -1 when absent
};

SpriteSheet BuildSpriteSheet();  // deterministic (same pixels every run), fast (well under 50 ms in a release build)

}  // namespace content
