#pragma once
// The sprite atlas kept as sheets of its own, one for each piece of the art (the tasks that draw it),
// each holding only its piece's sprites, packed with their gutters: a backend that makes a texture of
// each sheet as it is first needed holds the pixels of what has been shown, not the whole atlas's.
// Where every sprite lies (its sheet, its rectangle there) is known from the start; a sheet's pixels
// are drawn when first asked for, or ahead of that, and let go once the backend has them.
#include <cstddef>
#include <functional>
#include <vector>

#include "platform/draw/DrawList.h"
#include "platform/draw/SpriteAtlas.h"

namespace platform {

class SpriteSheets {
public:
    // Draws a piece's sprites into its sheet (every pixel transparent before).
    using DrawPiece = std::function<void(std::size_t piece, SpriteAtlas& sheet)>;
    struct Place {
        std::size_t sheet = 0;
        SpriteId local = kNoSprite;  // the sprite's id among its sheet's
    };

    // One sheet, the whole atlas, drawn already (its pixels are copied).
    explicit SpriteSheets(const SpriteAtlas& drawn);
    // A sheet for each piece: layouts[i] is piece i's, its sprites named as the atlas's (a name the atlas
    // does not have is left out), its size and rectangles set, no pixels. A sprite of the atlas in no
    // sheet is no sprite here.
    SpriteSheets(const SpriteAtlas& atlas, std::vector<SpriteAtlas> layouts, DrawPiece draw);

    std::size_t Count() const { return sheets_.size(); }
    const Place* Find(SpriteId id) const;  // nullptr: no sprite here
    // The sprite's rectangle in its sheet.
    const AtlasSprite& Rect(const Place& place) const;
    // Draws the sheet's pixels when they are not drawn (nor let go) yet. Different sheets may be drawn
    // on different threads at once.
    void Draw(std::size_t sheet);
    // Draws these sheets' pixels (those not drawn yet) side by side, up to four at once where there are
    // threads, and returns when all are drawn.
    void DrawSideBySide(const std::vector<std::size_t>& sheets);
    // The sheet with its pixels (drawn first when they are not), until Release.
    const SpriteAtlas& Pixels(std::size_t sheet);
    // The sheet's pixels go (a backend has them); asking for them again draws them again (the whole
    // atlas given drawn is then transparent).
    void Release(std::size_t sheet);
    bool Released(std::size_t sheet) const { return sheet < sheets_.size() && sheets_[sheet].released; }
    // Whether a sheet released can be drawn again (not so the whole atlas given drawn).
    bool CanDrawAgain() const { return static_cast<bool>(draw_); }
    // The sheets of the list's sprites not released yet, each once, in the order the list first shows them.
    void NotReleasedIn(const DrawList& list, std::vector<std::size_t>& sheets) const;

private:
    struct Sheet {
        SpriteAtlas atlas;
        bool drawn = false;
        bool released = false;
    };
    std::vector<Sheet> sheets_;
    std::vector<Place> places_;  // by the atlas's sprite id; local kNoSprite: in no sheet
    DrawPiece draw_;
};

}  // namespace platform
