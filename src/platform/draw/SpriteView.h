#pragma once
// A sprite view: draws one sprite of the sprite sheet (or nothing) tinted with a colour, centred on
// its world object and as large as the object's size.
#include "platform/scene/Component.h"
#include "platform/Math.h"
#include "platform/draw/SpriteAtlas.h"

namespace platform {

class SpriteView;

// Hears every change of a sprite view's sprite, whoever makes it.
class SpriteWatcher {
public:
    virtual ~SpriteWatcher() = default;
    virtual void SpriteChanged(const SpriteView& view) = 0;
};

class SpriteView : public Component {
public:
    SpriteView() : Component(DrawRole::SpriteView) {}
    std::string_view TypeName() const override { return "SpriteView"; }

    SpriteId Sprite() const { return sprite_; }
    void SetSprite(SpriteId sprite);
    // One watcher at most (nullptr: none); it must outlive the view or be taken off first.
    void Watch(SpriteWatcher* watcher) { watcher_ = watcher; }
    Color GetColor() const { return color_; }
    void SetColor(Color color);

private:
    SpriteId sprite_ = kNoSprite;
    Color color_ = Color::White();
    SpriteWatcher* watcher_ = nullptr;
};

}  // namespace platform
