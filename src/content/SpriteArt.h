#pragma once
// Every picture of the game, drawn in code and packed into one atlas.
// "Tinted" sprites (blocks, border pieces, the particle) are drawn in near-white greys so the renderer
// can multiply them by a colour; all others carry their final colours.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/draw/SpriteAtlas.h"

namespace content {

platform::SpriteAtlas BuildSpriteAtlas();  // deterministic (same pixels every run), fast (well under 50 ms in a release build)

// The same atlas without its pixels (no art drawn): every sprite's name and rectangle and the atlas's
// size as BuildSpriteAtlas gives them, for a run that never shows a picture.
platform::SpriteAtlas SpriteAtlasLayout();

// The art is drawn by independent tasks, each into its own rectangles of the atlas, so a caller may
// draw some of them first and the rest later (BuildSpriteAtlas draws them all).
platform::SpriteAtlas BlankSpriteAtlas();  // the layout with every pixel transparent
std::size_t SpriteArtTaskCount();
std::string_view SpriteArtTaskLabel(std::size_t task);                 // for benchmarks and logs
const std::vector<std::string>& SpriteArtTaskSprites(std::size_t task);  // the sprites it draws
// Sheets of one task's sprites alone (the same names, sizes and gutters), each packed as the atlas
// is: their sizes and rectangles, no pixels. The looks of pressed buttons (`*_pressed`), shown only
// once the button is pressed, in a sheet of their own, the task's other sprites in the first.
// DrawSpriteArtTask draws into each (its pixels made transparent first) as into the atlas: each
// sprite's pixels and gutter are the atlas's.
std::vector<platform::SpriteAtlas> SpriteArtTaskLayouts(std::size_t task);
// Draws one task's sprites into an atlas made by BlankSpriteAtlas (or BuildSpriteAtlas: the same
// pixels again), or into one of its own sheets (SpriteArtTaskLayouts: only the sprites it holds).
void DrawSpriteArtTask(std::size_t task, platform::SpriteAtlas& atlas);

}  // namespace content
