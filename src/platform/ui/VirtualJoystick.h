#pragma once
// The on-screen joystick: a canvas control whose object rectangle is its touch area. A finger
// pushes the handle away from the base; the push reads as two axes snapped to eight directions.
//
//   Fixed:    the base stays at the centre of the object.
//   Floating: the base appears where the touch begins and is shown only while touched.
//   Dynamic:  like floating, and the base follows the finger when it is dragged farther than the
//             handle range from it.
//
// Horizontal() is positive to the right, Vertical() positive upwards (the canvas y grows
// downwards). Both read -1, 0 or 1: a push within 22.5 degrees of straight up, down, left or right
// reads as that pure direction (the boundary belongs to the pure direction), anything in between
// as a diagonal. A push inside the dead zone, or no push, reads 0, 0.
#include <optional>

#include "platform/scene/Component.h"
#include "platform/draw/DrawList.h"
#include "platform/Math.h"
#include "platform/draw/SpriteView.h"
#include "platform/ui/UiControls.h"

namespace platform {

enum class JoystickKind { Fixed, Floating, Dynamic };

class VirtualJoystick : public CustomDrawable, public PointerTarget {
public:
    // The handle is drawn half as wide as the base, as the art is (256 and 128 pixels).
    static constexpr float kHandleToBaseSize = 0.5f;

    std::string_view TypeName() const override { return "VirtualJoystick"; }

    // Settings, made by the scene.
    JoystickKind kind = JoystickKind::Fixed;
    SpriteId baseSprite = kNoSprite;
    SpriteId handleSprite = kNoSprite;
    float baseRadius = 128.0f;  // canvas pixels
    float handleRange = 1.0f;   // how far the handle travels, in base radii
    float deadZone = 0.2f;      // fraction of the handle range that reads as no push
    bool interactable = true;

    float Horizontal() const { return horizontal_; }
    float Vertical() const { return vertical_; }
    bool IsTouched() const { return pointer_.has_value(); }
    // Whether the base and handle are drawn: always for a fixed joystick, while touched otherwise.
    bool IsBaseShown() const;
    Vec2 BaseCentre() const;   // canvas pixels
    Vec2 HandleCentre() const; // canvas pixels: the base centre moved by the push, within the range
    float RangePixels() const { return handleRange * baseRadius; }

    // Sets the push directly, as a finger would (for tests and scripts): right and up in handle
    // ranges, so (1, 0) is a full push to the right.
    void SetPush(float right, float up);
    // Lets go: the handle returns to the base and the axes read 0, 0.
    void Release();

    bool AcceptsPointer(float x, float y) const override;
    void PointerDown(int pointer, float x, float y) override;
    void PointerMove(int pointer, float x, float y) override;
    void PointerUp(int pointer, float x, float y) override;
    void AppendDrawItems(DrawList& list) const override;
    // Going to the background lets go, so that no push stays held.
    void OnApplicationPause(bool isEnabled) override;
    // The settings and the two axes; scripts push with `call VirtualJoystick.Push RIGHT,UP` (e.g.
    // 1,0) and let go with `call VirtualJoystick.Release`.
    void Reflect(Reflection& reflection) override;

private:
    struct Look {
        bool shown = false;
        Vec2 base;
        Vec2 handle;
    };

    void PushTowards(float x, float y);
    void SetOffset(Vec2 offset);
    void ReadAxes();
    Look CurrentLook() const;
    void ShowChanges(const Look& before);

    std::optional<int> pointer_;  // the finger that holds the joystick
    Vec2 floatingBase_;           // floating and dynamic: where the base is, canvas pixels
    Vec2 offset_;                 // the finger relative to the base, canvas pixels (y down)
    float horizontal_ = 0.0f;
    float vertical_ = 0.0f;
};

}  // namespace platform
