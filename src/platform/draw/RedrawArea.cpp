/*
 * Compares two lists of painted items and gathers what differs into one bounding box. ChangedArea
 * walks both lists by index, tests each pair with SameLook and grows the box through Union;
 * Intersection stands apart as a helper for callers.
 */
#include "platform/draw/RedrawArea.h"

#include <algorithm>

namespace platform {

namespace {
bool Same(const PixelRect& a, const PixelRect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
}  // namespace

// A field that affects an item's pixels must be compared here, or its change would go unnoticed by
// ChangedArea.
bool PaintedItem::SameLook(const PaintedItem& other) const {
    return texture == other.texture && sprite == other.sprite && text == other.text && textPixels == other.textPixels &&
           bold == other.bold && wrapWidth == other.wrapWidth && align == other.align && tint == other.tint &&
           Same(place, other.place) && Same(covers, other.covers);
}

PixelRect Intersection(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect Union(const PixelRect& a, const PixelRect& b) {
    // An empty rectangle adds nothing; without this check, ChangedArea's initial 0, 0, 0, 0 would
    // stretch each box to the origin.
    if (IsEmpty(a)) return b;
    if (IsEmpty(b)) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

std::optional<PixelRect> ChangedArea(const std::vector<PaintedItem>& before, const std::vector<PaintedItem>& now) {
    PixelRect area;
    const std::size_t common = std::min(before.size(), now.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (before[i].SameLook(now[i])) continue;
        // The old box needs repainting where the item was, the new one where it is now.
        area = Union(area, before[i].covers);
        area = Union(area, now[i].covers);
    }
    for (std::size_t i = common; i < before.size(); ++i) area = Union(area, before[i].covers);
    for (std::size_t i = common; i < now.size(); ++i) area = Union(area, now[i].covers);
    if (IsEmpty(area)) return std::nullopt;
    return area;
}

}  // namespace platform
