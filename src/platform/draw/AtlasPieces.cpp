/*
 * Draws an atlas piece by piece, each piece at most once. The constructor inverts the piece lists
 * into pieceOf_, where DrawFor looks its sprites up, while DrawNext takes the first undrawn piece;
 * both go through Draw, which keeps done_ and left_ in step and reports the sprites whose pixels
 * are new.
 */
#include "platform/draw/AtlasPieces.h"

#include <cstdint>
#include <utility>

namespace platform {

namespace {
constexpr std::size_t kNone = static_cast<std::size_t>(-1);
}

AtlasPieces::AtlasPieces(SpriteAtlas& atlas, std::vector<std::vector<SpriteId>> spritesOfPieces, DrawPiece draw)
    : atlas_(atlas),
      sprites_(std::move(spritesOfPieces)),
      pieceOf_(atlas.sprites.size(), kNone),
      done_(sprites_.size(), false),
      left_(sprites_.size()),
      draw_(std::move(draw)) {
    for (std::size_t piece = 0; piece < sprites_.size(); ++piece) {
        for (const SpriteId id : sprites_[piece]) {
            // Ids outside the atlas are left out of the lookup; a sprite listed in two pieces
            // belongs to the later one.
            if (id >= 0 && static_cast<std::size_t>(id) < pieceOf_.size()) pieceOf_[static_cast<std::size_t>(id)] = piece;
        }
    }
}

void AtlasPieces::Draw(std::size_t piece, std::vector<SpriteId>& drawn) {
    done_[piece] = true;
    --left_;
    draw_(piece, atlas_);
    drawn.insert(drawn.end(), sprites_[piece].begin(), sprites_[piece].end());
}

void AtlasPieces::DrawFor(const std::vector<SpriteId>& sprites, std::vector<SpriteId>& drawn) {
    if (left_ == 0) return;
    for (const SpriteId id : sprites) {
        if (id < 0 || static_cast<std::size_t>(id) >= pieceOf_.size()) continue;
        const std::size_t piece = pieceOf_[static_cast<std::size_t>(id)];
        if (piece != kNone && !done_[piece]) Draw(piece, drawn);
    }
}

void AtlasPieces::DrawFor(const DrawList& list, std::vector<SpriteId>& drawn) {
    if (left_ == 0) return;
    std::vector<SpriteId> shown;
    for (const DrawItem& item : list) {
        if (item.kind == DrawItem::Kind::Sprite) shown.push_back(item.sprite);
    }
    DrawFor(shown, drawn);
}

bool AtlasPieces::DrawNext(std::vector<SpriteId>& drawn) {
    for (std::size_t piece = 0; piece < done_.size(); ++piece) {
        if (!done_[piece]) {
            Draw(piece, drawn);
            return true;
        }
    }
    return false;
}

void AtlasPieces::ReleasePixels() {
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    // While a piece is left, the buffer stays for it.
    if (left_ == 0) std::vector<std::uint8_t>().swap(atlas_.pixels.rgba);
}

}  // namespace platform
