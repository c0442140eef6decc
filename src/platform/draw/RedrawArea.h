#pragma once
// The part of the canvas a frame must redraw: the items of its draw list compared, place by place,
// with what the last presented frame drew there; the box around what every item that differs
// covered then and covers now. Outside it every pixel is drawn by the same items, in the same
// order, with the same pixels, as in the last frame, so it is already on the canvas.
#include <optional>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/draw/ViewGeometry.h"

namespace platform {

// One draw item as the painter drew it: what decides its pixels, and the output pixels it covers.
struct PaintedItem {
    int texture = 0;          // 0: the atlas; a text's own texture otherwise
    int sprite = -1;          // the atlas's sprite, -1 for a text
    std::string text;         // a text's words, its size in pixels, weight, wrapping width and alignment
    int textPixels = 0;
    bool bold = false;
    int wrapWidth = 0;
    int align = 0;
    Color tint = Color::White();
    PixelRect place;          // the sprite's box, or where the text's picture starts, in output pixels
    PixelRect covers;         // every output pixel its quads reach

    bool SameLook(const PaintedItem& other) const;
};

// The box (output pixels) of what changed from `before` to `now`, or nothing when every item is
// as it was.
std::optional<PixelRect> ChangedArea(const std::vector<PaintedItem>& before, const std::vector<PaintedItem>& now);

// The pixels `a` and `b` have in common (empty: w or h 0); the box around both.
PixelRect Intersection(const PixelRect& a, const PixelRect& b);
PixelRect Union(const PixelRect& a, const PixelRect& b);
inline bool IsEmpty(const PixelRect& r) { return r.w <= 0 || r.h <= 0; }

}  // namespace platform
