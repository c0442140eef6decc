#pragma once
// Every picture of the game, drawn in code and packed into one atlas.
// "Tinted" sprites (blocks, border pieces, the particle) are drawn in near-white greys so the renderer
// can multiply them by a colour; all others carry their final colours.
#include "platform/SpriteAtlas.h"

namespace content {

platform::SpriteAtlas BuildSpriteAtlas();  // deterministic (same pixels every run), fast (well under 50 ms in a release build)

// The same atlas without its pixels (no art drawn): every sprite's name and rectangle and the atlas's
// size as BuildSpriteAtlas gives them, for a run that never shows a picture.
platform::SpriteAtlas SpriteAtlasLayout();

}  // namespace content
