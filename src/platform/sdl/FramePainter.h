#pragma once
// Draws a frame's draw list with SDL's 2D renderer: sprites from the atlas's sheets (tinted by colour
// and alpha modulation, nine-slice where the sprite has a border), texts from the text cache, in
// list order, into the canvas area of the current render target. Each sheet is made a texture when
// a frame first shows one of its sprites (platform/draw/SpriteSheets.h), and its pixels let go.
//
// The backdrop (the sprite the bars take their colour from, drawn first over the whole canvas) is a
// small picture stretched and filtered to the full canvas: in the software renderer that one scaled
// copy was most of a frame's work. It is composed once for its size and tint (the clear colour, then
// the sprite scaled onto it, exactly as a frame draws it) and copied unscaled from then on; a new
// window size or tint composes it again.
//
// Every other sprite (and each piece of a nine-slice) drawn at a size other than its own is kept
// scaled too, once it has been drawn at that size twice: the renderer scales a tinted sprite
// through temporary copies on every draw, and the tint and blending are then all that is left to do.
// A scaled picture is used only where nothing of it is clipped (there it is what the scaled copy
// draws, pixel for pixel), and dropped when it has not been drawn for a while.
//
// In the software renderer the target keeps its picture between frames, so a frame may draw only
// what changed (PaintChanges): the box around the items that differ from the last frame's
// (RedrawArea.h), cleared and drawn again with everything clipped to it. Clipping moves where a
// scaled copy samples the sprite, so the box first grows to hold every item it cuts that would be
// scaled straight from the atlas; copies without scaling (the composed backdrop, the kept scaled
// pictures, the texts, sprites at their own size) draw the same pixels wherever they are cut.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/scene/CanvasSize.h"
#include "platform/draw/DrawList.h"
#include "platform/draw/RedrawArea.h"
#include "platform/draw/SpriteAtlas.h"
#include "platform/draw/SpriteQuads.h"
#include "platform/draw/SpriteSheets.h"
#include "platform/sdl/TextCache.h"
#include "platform/draw/ViewGeometry.h"

namespace platform::sdl {

class FramePainter {
public:
    // `texts` may be missing: then texts are not drawn (said once on stderr by the caller). The
    // bars beside the canvas take the colour of the edge of `barSprite` (kNoSprite: a dark grey).
    // After this the painter needs only the atlas's sprite rectangles, not its pixels.
    static std::unique_ptr<FramePainter> Create(SDL_Renderer* renderer, const SpriteAtlas& atlas, SpriteId barSprite,
                                                std::unique_ptr<TextCache> texts, std::string& error);
    // The atlas in sheets: the bar sprite's sheet made a texture now, every other sheet when a frame
    // first shows one of its sprites.
    static std::unique_ptr<FramePainter> Create(SDL_Renderer* renderer, SpriteSheets sheets, SpriteId barSprite,
                                                std::unique_ptr<TextCache> texts, std::string& error);
    ~FramePainter();
    FramePainter(const FramePainter&) = delete;
    FramePainter& operator=(const FramePainter&) = delete;

    // Clears the whole target (the bars around the canvas too) and draws the list, of a canvas
    // `canvasHeight` high.
    void Paint(const DrawList& list, const CanvasMapping& mapping, int targetWidth, int targetHeight,
               float canvasHeight = kCanvasMinHeight);
    // The same picture, for a target that still holds the last one this painter drew (Paint or
    // PaintChanges) at the same size: in the software renderer only the box around what changed is
    // drawn again, elsewhere the whole target. False when nothing changed (nothing drawn).
    bool PaintChanges(const DrawList& list, const CanvasMapping& mapping, int targetWidth, int targetHeight,
                      float canvasHeight = kCanvasMinHeight);
    // The box the last frame drew, output pixels: the whole target after Paint, empty when nothing
    // changed.
    PixelRect LastPainted() const { return lastPainted_; }
    // On (the default): the backdrop and the scaled sprites are copied from their kept pictures;
    // off: scaled every frame (the kept pictures are checked against that).
    void KeepScaledPictures(bool on);
    // The composed backdrop and the scaled sprites are made again as they are drawn (the renderer lost
    // its targets).
    void ForgetKeptPictures();
    // How many times the backdrop has been composed.
    int BackdropCompositions() const { return compositions_; }
    // How many scaled sprite pictures are kept now.
    std::size_t ScaledPictures() const;
    // How many of the atlas's sheets are textures now (in the software renderer a sheet whose
    // sprites all draw from their kept scaled pictures is let go, and made again when needed).
    std::size_t SheetTextures() const;
    TextCache* Texts() const { return texts_.get(); }
    Color BarColour() const { return barColour_; }

private:
    // A sprite's sheet, and the sprite's rectangle in it.
    struct Source {
        std::size_t sheet = 0;
        const AtlasSprite* rect = nullptr;
    };

    FramePainter(SDL_Renderer* renderer, SpriteSheets sheets, SpriteId backdrop, std::unique_ptr<TextCache> texts);
    bool MakeSheetTexture(std::size_t sheet, std::string& error);
    void MakeTexturesShownIn(const DrawList& list);
    std::optional<Source> SourceOf(SpriteId sprite) const;
    SDL_Texture* SheetTexture(std::size_t sheet);
    bool MayLetGo(std::size_t sheet) const;
    void LetGo(std::size_t sheet);
    void LetGoUnreadSheets();
    bool PaintFrame(const DrawList& list, const CanvasMapping& mapping, int targetWidth, int targetHeight,
                    float canvasHeight, bool changesOnly);
    void LayOut(const DrawList& list, const CanvasMapping& mapping, bool backdropComposed);
    bool CutsExactly(std::size_t sheet, const SpriteQuad& quad);
    PixelRect AreaToRedraw(const PixelRect& visible) const;
    void PaintSprite(const DrawItem& item, const CanvasMapping& mapping);
    bool WhollyVisible(const SDL_Rect& dst) const;
    void CopySprite(const Source& from, const SDL_Rect& src, const SDL_Rect& dst, Color tint);
    SDL_Texture* ScaledPicture(const Source& from, const SDL_Rect& src, int width, int height);
    void DropUnusedScaledPictures();
    void DropBackdropPicture();
    std::optional<SDL_Rect> PrepareBackdrop(const DrawItem& item, const CanvasMapping& mapping, int targetWidth,
                                            int targetHeight, bool mayCompose);
    bool ComposeBackdropPicture(const Source& sprite, const PixelRect& place, Color tint);
    bool ComposeOnTarget(const Source& sprite, const PixelRect& place, Color tint);
    bool ComposeInPlace(const Source& sprite, const PixelRect& place, Color tint);
    bool DrawBackdropScaled(const Source& sprite, const SDL_Rect& place, Color tint);
    void PaintNineSlice(const Source& sprite, const PixelRect& dst, const CanvasMapping& mapping, Color tint);
    void PaintText(const DrawItem& item, const RenderedText& text, const PixelRect& place);

    SDL_Renderer* renderer_;
    SpriteSheets sheets_;
    std::vector<SDL_Texture*> textures_;  // by sheet; null until made, and once let go
    std::vector<std::uint64_t> readIn_;   // by sheet: the frame a copy last read its texture
    std::vector<bool> letGo_;             // by sheet: its texture was let go once
    std::vector<bool> keep_;              // by sheet: made again after that, kept for good
    std::vector<bool> failed_;            // by sheet: no texture could be made; its sprites are left out
    std::vector<std::size_t> shown_;      // the sheets a frame shows that are not textures yet
    std::unique_ptr<TextCache> texts_;
    Color barColour_;
    SpriteId backdrop_;
    bool keepPictures_ = true;
    bool composingFailed_ = false;
    bool software_ = false;  // SDL's software renderer: the backdrop composed in place
    SDL_Texture* composed_ = nullptr;  // the backdrop at composedSize_ in composedTint_
    PixelRect composedSize_;
    Color composedTint_;
    int compositions_ = 0;

    // A sprite's rectangle of a sheet at a size on the output.
    struct ScaledKey {
        std::size_t sheet;
        int x, y, w, h, width, height;
        bool operator<(const ScaledKey& other) const {
            return std::tie(sheet, x, y, w, h, width, height) <
                   std::tie(other.sheet, other.x, other.y, other.w, other.h, other.width, other.height);
        }
    };
    struct Scaled {
        SDL_Texture* texture = nullptr;  // null until drawn at this size a second time
        int draws = 0;                   // up to 2
        std::uint64_t lastFrame = 0;
    };
    std::map<ScaledKey, Scaled> scaled_;
    std::vector<SpriteQuad> nineSlice_;  // the pieces of the nine-slice sprite being drawn, reused
    std::uint64_t frame_ = 0;
    SDL_Rect unclipped_{};  // where a sprite lies wholly visible this frame

    // What the last frame's items drew, and this frame's (RedrawArea.h); whether each of this frame's
    // items draws the same pixels wherever a clip cuts it; its text, for a text.
    std::vector<PaintedItem> painted_;
    std::vector<PaintedItem> now_;
    std::vector<bool> cutsExactly_;
    std::vector<const RenderedText*> nowTexts_;
    std::vector<SpriteQuad> quads_;  // an item's quads while it is laid out, reused
    bool paintedKept_ = false;       // painted_ is the picture on paintedTarget_ (null: the window)
    SDL_Texture* paintedTarget_ = nullptr;
    PixelRect paintedSize_;          // the target's width and height, and the canvas's place in it
    PixelRect paintedCanvas_;
    PixelRect lastPainted_;
};

}  // namespace platform::sdl
