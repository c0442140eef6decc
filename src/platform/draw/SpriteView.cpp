/*
 * Setters that ignore an equal value; otherwise they store the new one before marking the scene
 * changed and, for a sprite, telling the watcher.
 */
#include "platform/draw/SpriteView.h"

#include "platform/scene/Scene.h"

namespace platform {

void SpriteView::SetSprite(SpriteId sprite) {
    if (sprite_ == sprite) return;
    sprite_ = sprite;
    GetObject().GetScene().MarkChanged();
    if (watcher_ != nullptr) watcher_->SpriteChanged(*this);
}

void SpriteView::SetColor(Color color) {
    if (color_ == color) return;
    color_ = color;
    GetObject().GetScene().MarkChanged();
}

}  // namespace platform
