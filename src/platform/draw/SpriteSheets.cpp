/*
 * Maps atlas sprite ids to places in separate sheets and manages when each sheet's pixels exist.
 * The constructors fill the places; after that only the sheets' pixels and flags change. Draw
 * allocates and fills a sheet, Pixels calls it on demand, DrawSideBySide shares it among threads,
 * and Release frees the memory so that a later Draw starts afresh.
 */
#include "platform/draw/SpriteSheets.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>
#include <utility>

namespace platform {

SpriteSheets::SpriteSheets(const SpriteAtlas& drawn) : places_(drawn.sprites.size()) {
    // Marked as drawn, so Draw leaves the copied pixels alone.
    sheets_.push_back(Sheet{drawn, true, false});
    for (std::size_t id = 0; id < places_.size(); ++id) places_[id] = Place{0, static_cast<SpriteId>(id)};
}

SpriteSheets::SpriteSheets(const SpriteAtlas& atlas, std::vector<SpriteAtlas> layouts, DrawPiece draw)
    : places_(atlas.sprites.size()), draw_(std::move(draw)) {
    for (std::size_t piece = 0; piece < layouts.size(); ++piece) {
        SpriteAtlas& layout = layouts[piece];
        std::vector<AtlasSprite> known;
        for (AtlasSprite& sprite : layout.sprites) {
            const SpriteId id = atlas.Find(sprite.name);
            if (id == kNoSprite) continue;
            // The local id is the position the sprite is about to take in `known`; names that are
            // skipped leave no gaps, so it can differ from its index in the layout.
            places_[static_cast<std::size_t>(id)] = Place{piece, static_cast<SpriteId>(known.size())};
            known.push_back(std::move(sprite));
        }
        layout.sprites = std::move(known);
        // Width and height stay, as Draw sizes the buffer from them.
        layout.pixels.rgba.clear();
        sheets_.push_back(Sheet{std::move(layout), false, false});
    }
}

const SpriteSheets::Place* SpriteSheets::Find(SpriteId id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= places_.size()) return nullptr;
    const Place& place = places_[static_cast<std::size_t>(id)];
    return place.local == kNoSprite ? nullptr : &place;
}

const AtlasSprite& SpriteSheets::Rect(const Place& place) const {
    return sheets_[place.sheet].atlas.sprites[static_cast<std::size_t>(place.local)];
}

void SpriteSheets::Draw(std::size_t sheet) {
    if (sheet >= sheets_.size()) return;
    Sheet& drawing = sheets_[sheet];
    if (drawing.drawn) return;
    Bitmap& pixels = drawing.atlas.pixels;
    const std::size_t width = static_cast<std::size_t>(std::max(pixels.width, 0));
    pixels.rgba.assign(width * static_cast<std::size_t>(std::max(pixels.height, 0)) * 4, 0);
    // DrawSideBySide can run this callback on several threads at once, so it must cope with
    // parallel calls for different sheets.
    if (draw_) draw_(sheet, drawing.atlas);
    drawing.drawn = true;
    drawing.released = false;
}

void SpriteSheets::DrawSideBySide(const std::vector<std::size_t>& sheets) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    for (const std::size_t sheet : sheets) Draw(sheet);
#else
    // Each sheet should be listed once, as NotReleasedIn does, because Draw takes no lock on a
    // sheet.
    std::vector<std::size_t> left;
    for (const std::size_t sheet : sheets) {
        if (sheet < sheets_.size() && !sheets_[sheet].drawn) left.push_back(sheet);
    }
    std::atomic<std::size_t> next{0};
    const auto work = [this, &left, &next] {
        // The atomic increment hands each index to exactly one thread, so a thread that finishes
        // early takes the next sheet.
        for (std::size_t i = next++; i < left.size(); i = next++) Draw(left[i]);
    };
    std::vector<std::thread> helpers;
    // Counting starts at 1 because the calling thread works too: six sheets get three helpers, a
    // single sheet none.
    for (std::size_t i = 1; i < std::min<std::size_t>(left.size(), 4); ++i) helpers.emplace_back(work);
    work();
    for (std::thread& helper : helpers) helper.join();
#endif
}

// The index must be below Count(): Draw ignores a larger one, but the access after it does not
// check.
const SpriteAtlas& SpriteSheets::Pixels(std::size_t sheet) {
    Draw(sheet);
    return sheets_[sheet].atlas;
}

void SpriteSheets::Release(std::size_t sheet) {
    if (sheet >= sheets_.size()) return;
    Sheet& done = sheets_[sheet];
    // Swapping with an empty vector gives the memory back, whereas clear() would keep the
    // capacity.
    std::vector<std::uint8_t>().swap(done.atlas.pixels.rgba);
    done.drawn = false;
    done.released = true;
}

void SpriteSheets::NotReleasedIn(const DrawList& list, std::vector<std::size_t>& sheets) const {
    sheets.clear();
    for (const DrawItem& item : list) {
        if (item.kind != DrawItem::Kind::Sprite) continue;
        const Place* place = Find(item.sprite);
        if (place == nullptr || sheets_[place->sheet].released) continue;
        if (std::find(sheets.begin(), sheets.end(), place->sheet) == sheets.end()) sheets.push_back(place->sheet);
    }
}

}  // namespace platform
