// Writes the sprite atlas to a PNG file so it can be looked at, and prints the rectangle of every
// sprite.
// Usage: dump_sprites [output.png]   (default: sprites.png)
#include <cstdio>
#include <string>

#include "content/SpriteArt.h"
#include "platform/draw/PngWriter.h"

int main(int argc, char** argv) {
    const std::string path = argc > 1 ? argv[1] : "sprites.png";
    const platform::SpriteAtlas atlas = content::BuildSpriteAtlas();
    for (const platform::AtlasSprite& s : atlas.sprites) {
        std::printf("%-28s %4d %4d %4d x %-4d border %d\n", s.name.c_str(), s.x, s.y, s.w, s.h, s.border);
    }
    std::string error;
    if (!platform::WritePng(path, atlas.pixels.width, atlas.pixels.height, atlas.pixels.rgba.data(), error)) {
        std::fprintf(stderr, "could not write %s: %s\n", path.c_str(), error.c_str());
        return 1;
    }
    std::printf("atlas %d x %d written to %s\n", atlas.pixels.width, atlas.pixels.height, path.c_str());
    return 0;
}
