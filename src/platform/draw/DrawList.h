#pragma once
// What one frame draws, in order: sprites and texts in canvas pixels. Built from the scene by the
// engine (BuildDrawList, platform/FrameDrawing.h) so that every backend draws the same picture the
// same way.
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/draw/SpriteView.h"
#include "platform/draw/TextLabel.h"
#include "platform/scene/Component.h"

namespace platform {

struct DrawItem {
    enum class Kind { Sprite, Text };
    Kind kind = Kind::Sprite;
    Rect dst;                       // canvas pixels
    Color tint = Color::White();   // sprite tint, or text colour
    SpriteId sprite = kNoSprite;    // sprites
    const TextLabel* label = nullptr;  // texts: the label (text, size, alignment, wrapping)
};

using DrawList = std::vector<DrawItem>;

// A component that draws more than one image of its own (the on-screen joystick).
class CustomDrawable : public Component {
public:
    virtual void AppendDrawItems(DrawList& list) const = 0;

protected:
    CustomDrawable() : Component(DrawRole::Custom) {}
};

}  // namespace platform
