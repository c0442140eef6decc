#pragma once
// An atlas whose pixels are drawn in pieces, some at start-up and the rest later: its layout (every
// sprite's name and rectangle) is complete from the start, and each piece draws a known set of its
// sprites. A backend draws at once the pieces of what a frame shows and the others when it has time,
// so no sprite is ever shown before it is drawn.
#include <cstddef>
#include <functional>
#include <vector>

#include "platform/draw/DrawList.h"
#include "platform/draw/SpriteAtlas.h"

namespace platform {

class AtlasPieces {
public:
    using DrawPiece = std::function<void(std::size_t piece, SpriteAtlas& atlas)>;
    // spritesOfPieces[i]: the sprites piece i draws. A sprite of no piece counts as drawn.
    AtlasPieces(SpriteAtlas& atlas, std::vector<std::vector<SpriteId>> spritesOfPieces, DrawPiece draw);

    // Draws the pieces of these sprites that are not drawn yet; the sprites they drew are added to `drawn`.
    void DrawFor(const std::vector<SpriteId>& sprites, std::vector<SpriteId>& drawn);
    void DrawFor(const DrawList& list, std::vector<SpriteId>& drawn);  // the sprites the list shows
    // Draws the first piece not drawn yet (its sprites added to `drawn`); false when none was left.
    bool DrawNext(std::vector<SpriteId>& drawn);
    bool Complete() const { return left_ == 0; }
    // Once every piece is drawn and the pixels are elsewhere (a texture), the atlas's own copy may go.
    void ReleasePixels();

private:
    void Draw(std::size_t piece, std::vector<SpriteId>& drawn);

    SpriteAtlas& atlas_;
    std::vector<std::vector<SpriteId>> sprites_;
    std::vector<std::size_t> pieceOf_;  // by sprite id; kNone: of no piece
    std::vector<bool> done_;
    std::size_t left_ = 0;
    DrawPiece draw_;
};

}  // namespace platform
