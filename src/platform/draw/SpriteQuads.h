#pragma once
// What a backend that draws textured quads itself (the browser's WebGL) makes of the draw list:
// each sprite as one quad of the atlas, or nine for a sprite with a nine-slice border, in output
// pixels; a text's place in its box; the colour of the bars beside the canvas. The same arithmetic
// as the desktop's 2D renderer, so both draw the same picture.
#include <vector>

#include "platform/Math.h"
#include "platform/draw/SpriteAtlas.h"
#include "platform/draw/TextLabel.h"
#include "platform/draw/ViewGeometry.h"

namespace platform {

struct SpriteQuad {
    PixelRect src;  // atlas pixels
    PixelRect dst;  // output pixels
};

// The quads of `sprite` drawn into `dst` at `scale` output pixels per canvas pixel. A nine-slice
// sprite keeps its corners at the border's size in canvas pixels (scaled to the output), stretches
// the edges along one axis and the centre along both; a rectangle smaller than two borders shrinks
// the corners. Empty pieces are left out.
void AppendSpriteQuads(const AtlasSprite& sprite, const PixelRect& dst, float scale, std::vector<SpriteQuad>& quads);

// Where a text of `width` x `height` pixels starts in its box, by its alignment (vertically centred).
int TextStartX(const PixelRect& box, int width, TextAlign align);
int TextStartY(const PixelRect& box, int height);

// The colour of the bars beside the canvas: the edge of `sprite` (the background picture), a little
// darker, so the letterboxing reads as part of the same backdrop; a dark grey when there is none.
// Needs the atlas's pixels.
Color BarColour(const SpriteAtlas& atlas, SpriteId sprite);

}  // namespace platform
