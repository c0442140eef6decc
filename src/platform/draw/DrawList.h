#pragma once
// What one frame draws, in order: sprites and texts in canvas pixels. Built from the scene by the
// engine so that every backend draws the same picture the same way.
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/draw/SpriteView.h"
#include "platform/ui/UiControls.h"

namespace platform {

class Engine;
struct Camera;

struct DrawItem {
    enum class Kind { Sprite, Text };
    Kind kind = Kind::Sprite;
    Rect dst;                       // canvas pixels
    Color tint = Color::White();   // sprite tint, or text colour
    SpriteId sprite = kNoSprite;    // sprites
    const TextLabel* label = nullptr;  // texts: the label (text, size, alignment, wrapping)
};

using DrawList = std::vector<DrawItem>;

// Controls that draw more than one image of their own (the on-screen joystick) implement this.
class CustomDrawable {
public:
    virtual ~CustomDrawable() = default;
    virtual void AppendDrawItems(DrawList& list) const = 0;
};

// The scene, then the overlays of the engine's services over it.
void BuildDrawList(const Engine& engine, DrawList& list);

}  // namespace platform
