#pragma once
// Draws a frame's draw list with SDL's 2D renderer: sprites from one atlas texture (tinted by colour
// and alpha modulation, nine-slice where the sprite has a border), texts from the text cache, in
// list order, into the canvas area of the current render target.
#include <SDL.h>

#include <memory>
#include <string>

#include "platform/DrawList.h"
#include "platform/SpriteAtlas.h"
#include "platform/sdl/TextCache.h"
#include "platform/ViewGeometry.h"

namespace platform::sdl {

class FramePainter {
public:
    // `texts` may be missing: then texts are not drawn (said once on stderr by the caller). The
    // bars beside the canvas take the colour of the edge of `barSprite` (kNoSprite: a dark grey).
    // After this the painter needs only the atlas's sprite rectangles, not its pixels.
    static std::unique_ptr<FramePainter> Create(SDL_Renderer* renderer, const SpriteAtlas& atlas, SpriteId barSprite,
                                                std::unique_ptr<TextCache> texts, std::string& error);
    ~FramePainter();
    FramePainter(const FramePainter&) = delete;
    FramePainter& operator=(const FramePainter&) = delete;

    // Clears the whole target (the bars around the canvas too) and draws the list.
    void Paint(const DrawList& list, const CanvasMapping& mapping, int targetWidth, int targetHeight);
    TextCache* Texts() const { return texts_.get(); }
    Color BarColour() const { return barColour_; }

private:
    FramePainter(SDL_Renderer* renderer, SDL_Texture* texture, const SpriteAtlas& atlas, Color barColour,
                 std::unique_ptr<TextCache> texts);
    void PaintSprite(const DrawItem& item, const CanvasMapping& mapping);
    void PaintNineSlice(const AtlasSprite& sprite, const PixelRect& dst, const CanvasMapping& mapping);
    void PaintText(const DrawItem& item, const CanvasMapping& mapping);

    SDL_Renderer* renderer_;
    SDL_Texture* texture_;
    const SpriteAtlas& atlas_;
    std::unique_ptr<TextCache> texts_;
    Color barColour_;
};

}  // namespace platform::sdl
