#pragma once
// The sprite atlas: one picture holding every sprite, and each sprite's named rectangle in it. A
// sprite id is the index of its rectangle. Backends draw from it; tools name sprites by it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

using SpriteId = int;
inline constexpr SpriteId kNoSprite = -1;

// Row-major pixels, 4 bytes each in memory order R, G, B, A, straight (not premultiplied) alpha.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    // The size is positive and every pixel is there.
    bool HasPixels() const;
};

struct AtlasSprite {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;  // pixel rectangle in the atlas
    int border = 0;                  // >0: nine-slice border in pixels (corners kept, edges and centre stretched)
};

struct SpriteAtlas {
    Bitmap pixels;
    std::vector<AtlasSprite> sprites;  // by sprite id

    SpriteId Find(std::string_view name) const;  // kNoSprite when there is no sprite of that name
    const AtlasSprite* Get(SpriteId id) const;   // nullptr when the id is no sprite of the atlas
    std::string_view NameOf(SpriteId id) const;  // empty when the id is no sprite of the atlas
};

}  // namespace platform
