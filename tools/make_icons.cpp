// Draws the game's icons (the page's and the home screens') from its own art: the board's navy
// gradient on a rounded square, and on it a small stack of the game's blocks in the figure colours
// with a T coming down into the slot left for it. Writes icon-SIZE.png for each size asked (PNG, RGBA).
// Usage: make_icons OUTPUT_DIR SIZE...   (the browser page uses 64, 192 and 512)
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/SpriteArt.h"
#include "platform/draw/PngWriter.h"
#include "scene/GameConfig.h"

namespace {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

Rgba FromColor(platform::Color c) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

Rgba Mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// "src over dst", straight alpha.
Rgba Over(Rgba src, Rgba dst) {
    const float a = src.a + dst.a * (1.0f - src.a);
    if (a <= 0.0f) return {};
    const auto channel = [&](float s, float d) { return (s * src.a + d * dst.a * (1.0f - src.a)) / a; };
    return {channel(src.r, dst.r), channel(src.g, dst.g), channel(src.b, dst.b), a};
}

// Bilinear sample of one atlas sprite at (u, v) in 0..1.
Rgba SampleSprite(const platform::SpriteAtlas& atlas, const platform::AtlasSprite& sprite, float u, float v) {
    const float x = std::clamp(u * static_cast<float>(sprite.w) - 0.5f, 0.0f, static_cast<float>(sprite.w - 1));
    const float y = std::clamp(v * static_cast<float>(sprite.h) - 0.5f, 0.0f, static_cast<float>(sprite.h - 1));
    const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    const int x1 = std::min(x0 + 1, sprite.w - 1), y1 = std::min(y0 + 1, sprite.h - 1);
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    const auto at = [&](int px, int py) {
        const std::size_t i = (static_cast<std::size_t>(sprite.y + py) * static_cast<std::size_t>(atlas.pixels.width) +
                               static_cast<std::size_t>(sprite.x + px)) * 4;
        const std::uint8_t* p = &atlas.pixels.rgba[i];
        return Rgba{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    };
    return Mix(Mix(at(x0, y0), at(x1, y0), fx), Mix(at(x0, y1), at(x1, y1), fx), fy);
}

// How much of the pixel (px, py) lies in the rounded square of side `size` (corner radius r).
float RoundedSquareCoverage(float px, float py, float size, float r) {
    const float cx = std::clamp(px, r, size - r), cy = std::clamp(py, r, size - r);
    const float d = std::hypot(px - cx, py - cy);
    return std::clamp(r - d + 0.5f, 0.0f, 1.0f);
}

struct Cell {
    int column, row, figure, block;
};

// The picture on a 4 × 4 grid, row 0 at the top: the T (figure 6) above its slot in column 1,
// two rows of blocks under it.
constexpr std::array<Cell, 11> kCells{{
    {0, 0, 6, 0}, {1, 0, 6, 0}, {2, 0, 6, 0}, {1, 1, 6, 0},                // the T coming down
    {0, 2, 2, 1}, {2, 2, 1, 3}, {3, 2, 5, 2},                              // the row with the slot
    {0, 3, 4, 2}, {1, 3, 0, 1}, {2, 3, 3, 3}, {3, 3, 2, 0},                // the full row at the bottom
}};

std::vector<std::uint8_t> DrawIcon(const platform::SpriteAtlas& atlas, int size) {
    const float s = static_cast<float>(size);
    const Rgba top = FromColor(platform::Color::Rgb(0x2C3470));
    const Rgba bottom = FromColor(platform::Color::Rgb(0x090C1E));
    const float cell = s * 0.19f;
    const float originX = (s - 4.0f * cell) / 2.0f;
    const float originY = (s - 4.0f * cell) / 2.0f + s * 0.02f;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            Rgba pixel = Mix(top, bottom, py / s);
            pixel.a = RoundedSquareCoverage(px, py, s, s * 0.18f);
            for (const Cell& c : kCells) {
                const float u = (px - originX - static_cast<float>(c.column) * cell) / cell;
                const float v = (py - originY - static_cast<float>(c.row) * cell) / cell;
                if (u < 0.0f || u >= 1.0f || v < 0.0f || v >= 1.0f) continue;
                const platform::AtlasSprite* sprite = atlas.Get(atlas.Find("block_" + std::to_string(c.block)));
                if (sprite == nullptr) continue;
                Rgba block = SampleSprite(atlas, *sprite, u, v);
                const Rgba tint = FromColor(config::kFigureColors[static_cast<std::size_t>(c.figure)]);
                block = {block.r * tint.r, block.g * tint.g, block.b * tint.b, block.a * pixel.a};
                pixel = Over(block, pixel);
            }
            std::uint8_t* out = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                                       static_cast<std::size_t>(x)) * 4];
            const auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
            out[0] = byte(pixel.r);
            out[1] = byte(pixel.g);
            out[2] = byte(pixel.b);
            out[3] = byte(pixel.a);
        }
    }
    return rgba;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_icons OUTPUT_DIR SIZE...\n");
        return 2;
    }
    const std::string dir = argv[1];
    const platform::SpriteAtlas atlas = content::BuildSpriteAtlas();
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 16 || size > 4096) {
            std::fprintf(stderr, "make_icons: %s is no icon size (16 to 4096)\n", argv[i]);
            return 2;
        }
        const std::string path = dir + "/icon-" + std::to_string(size) + ".png";
        std::string error;
        if (!platform::WritePng(path, size, size, DrawIcon(atlas, size).data(), error)) {
            std::fprintf(stderr, "make_icons: could not write %s: %s\n", path.c_str(), error.c_str());
            return 1;
        }
    }
    return 0;
}
