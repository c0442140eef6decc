/*
 * Lookups over the atlas's sprite list, by name or by id, and a check that its bitmap is complete.
 * Get does the range check that NameOf relies on.
 */
#include "platform/draw/SpriteAtlas.h"

namespace platform {

bool Bitmap::HasPixels() const {
    return width > 0 && height > 0 &&
           rgba.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

SpriteId SpriteAtlas::Find(std::string_view name) const {
    // With duplicate names the lowest id wins.
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        if (sprites[i].name == name) return static_cast<SpriteId>(i);
    }
    return kNoSprite;
}

const AtlasSprite* SpriteAtlas::Get(SpriteId id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= sprites.size()) return nullptr;
    return &sprites[static_cast<std::size_t>(id)];
}

std::string_view SpriteAtlas::NameOf(SpriteId id) const {
    const AtlasSprite* sprite = Get(id);
    // The view points into the atlas's own string, so it lasts only as long as that does.
    return sprite != nullptr ? std::string_view(sprite->name) : std::string_view();
}

}  // namespace platform
