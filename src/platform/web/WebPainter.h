#pragma once
// Draws a frame's draw list with WebGL 1 into the page's canvas: the atlas uploaded once as one
// texture, the sprites as tinted quads from it (nine pieces for a nine-slice sprite), batched into
// one draw call per run of quads from the same texture; each text drawn once by the browser's 2D
// canvas in our font (white, tinted when drawn, as on the desktop) into a texture of its own, kept
// while it is drawn. The bars beside the canvas take the colour of the background's edge. The
// canvas keeps its picture between frames, and a frame draws again only the part that changed.
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/draw/AtlasPieces.h"
#include "platform/draw/DrawList.h"
#include "platform/draw/KeptWhileDrawn.h"
#include "platform/draw/SpriteAtlas.h"
#include "platform/draw/SpriteQuads.h"
#include "platform/draw/ViewGeometry.h"
#include "platform/web/RedrawArea.h"

namespace platform::web {

class WebPainter {
public:
    // Uploads the atlas (its pixels may go after this) into a WebGL context on the module's canvas;
    // nullptr with `error` set when there is no WebGL.
    static std::unique_ptr<WebPainter> Create(const SpriteAtlas& atlas, SpriteId barSprite, std::string& error);
    ~WebPainter();
    WebPainter(const WebPainter&) = delete;
    WebPainter& operator=(const WebPainter&) = delete;

    // Draws the list into the letterboxed canvas area. The canvas keeps the last frame's picture, so
    // only the part that differs from it is cleared and drawn again (RedrawArea.h); the whole output
    // (the bars too) when `whole` is set (the canvas resized, the page back from the background),
    // for the first frame, when the context was lost, when a sprite was uploaded since, or when
    // most of the canvas changed. Nothing is drawn when nothing changed.
    void Paint(const DrawList& list, const CanvasMapping& mapping, int outputWidth, int outputHeight, float canvasHeight,
               bool whole);
    std::size_t CachedTexts() const { return texts_.Size(); }

    // The atlas given to Create may come with only some of its pieces drawn: each frame draws at once
    // the pieces of what it shows, and DrawMore the others, one a call; each piece is uploaded once
    // drawn, and the atlas's pixels go once all are. `pieces` must outlive the painter.
    void DrawPiecesOf(AtlasPieces* pieces);
    bool DrawMore();  // false: every piece was already drawn

private:
    struct Vertex {
        float x, y, u, v;
        std::uint32_t rgba;  // R, G, B, A bytes in memory order
    };
    struct Text {
        int handle = -1;  // the browser's texture, -1: nothing to draw
        int width = 0;
        int height = 0;
    };
    using TextKey = std::tuple<std::string, int, bool, int, int>;

    WebPainter(const SpriteAtlas& atlas, Color bars);
    void AddQuad(const PixelRect& dst, float u0, float v0, float u1, float v1, Color tint, PaintedItem& look);
    void Submit(int texture);
    void LayOut(const DrawList& list, const CanvasMapping& mapping);
    const Text* TextFor(const DrawItem& item, const CanvasMapping& mapping, PaintedItem& look);
    void EndFrame();
    static void FreeText(Text& text);
    void Upload(const std::vector<SpriteId>& sprites);

    const SpriteAtlas& atlas_;
    Color bars_;
    float atlasWidth_;
    float atlasHeight_;
    std::vector<Vertex> vertices_;  // the draw call being gathered
    std::vector<Vertex> frame_;     // every quad of this frame, four vertices each
    std::vector<std::pair<std::size_t, std::size_t>> spans_;  // each item's quads in frame_
    std::vector<PaintedItem> now_;      // this frame's items
    std::vector<PaintedItem> painted_;  // the items of the picture on the canvas
    int outputWidth_ = 0;
    int outputHeight_ = 0;
    PixelRect canvas_;
    bool atlasChanged_ = false;
    int batchTexture_ = 0;  // 0: the atlas
    std::vector<SpriteQuad> quads_;
    KeptWhileDrawn<TextKey, Text> texts_;
    AtlasPieces* pieces_ = nullptr;
    std::vector<SpriteId> drawn_;
};

}  // namespace platform::web
