#pragma once
// A sprite view: draws one sprite of the sprite sheet (or nothing) tinted with a colour, centred on
// its world object and as large as the object's size.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/SpriteAtlas.h"

namespace platform {

class SpriteView : public Component {
public:
    std::string_view TypeName() const override { return "SpriteView"; }

    SpriteId Sprite() const { return sprite_; }
    void SetSprite(SpriteId sprite);
    Color GetColor() const { return color_; }
    void SetColor(Color color);

private:
    SpriteId sprite_ = kNoSprite;
    Color color_ = Color::White();
};

}  // namespace platform
