/*
 * Turns one finger's position into an offset from a base point, and derives from it both the
 * snapped axes that are read and the handle position that is drawn. Touches, SetPush and Release
 * all end in SetOffset, which recomputes the axes at once, so they match the latest offset. Each
 * of these entry points takes a Look before it changes anything and hands it to ShowChanges, which
 * marks the scene only if the picture differs. The offset may be longer than the handle range;
 * HandleCentre shortens it for drawing only.
 */
#include "platform/ui/VirtualJoystick.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/scene/Reflection.h"
#include "platform/scene/Scene.h"

namespace platform {

namespace {

// A push this close to the 22.5-degree boundary (in degrees) still reads as the pure direction,
// so that a push aimed exactly at the boundary does not depend on rounding.
constexpr double kBoundaryTolerance = 1e-3;
// Eight directions share 360 degrees, 45 each, so a straight direction owns 22.5 degrees on either
// side of its axis.
constexpr double kPureSectorHalfWidth = 22.5;
constexpr double kDegreesPerRadian = 57.29577951308232;

float Sign(float value) { return value > 0.0f ? 1.0f : (value < 0.0f ? -1.0f : 0.0f); }

float Length(Vec2 v) { return std::hypot(v.x, v.y); }

bool SamePoint(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }

// How far a push at this angle is from the nearest straight direction, in degrees [0, 45].
double DegreesOffAxis(float right, float up) {
    const double angle = std::fabs(std::atan2(static_cast<double>(up), static_cast<double>(right))) * kDegreesPerRadian;
    // The sign is already gone, so the angle is 0 to 180. At 170 degrees the remainder is 80 and
    // the result 10; at 135 degrees both distances are 45, the farthest possible.
    const double inQuadrant = std::fmod(angle, 90.0);
    return std::fmin(inQuadrant, 90.0 - inQuadrant);
}

// "RIGHT,UP" in handle ranges, e.g. "0.5,-1".
bool ParsePush(const std::string& text, float& right, float& up) {
    const char* start = text.c_str();
    char* end = nullptr;
    right = std::strtof(start, &end);
    // The comma must follow the first number directly and the text must end after the second, so
    // "1", "1," and "1,0x" are refused. A refused text may already have changed right and up, so
    // the caller must use them only on true.
    if (end == start || *end != ',') return false;
    const char* second = end + 1;
    up = std::strtof(second, &end);
    return end != second && *end == '\0';
}

}  // namespace

bool VirtualJoystick::IsBaseShown() const { return kind == JoystickKind::Fixed || IsTouched(); }

Vec2 VirtualJoystick::BaseCentre() const {
    if (kind != JoystickKind::Fixed) return floatingBase_;
    const Vec3 centre = GetObject().Position();
    return {centre.x, centre.y};
}

Vec2 VirtualJoystick::HandleCentre() const {
    const Vec2 base = BaseCentre();
    const float length = Length(offset_);
    const float range = RangePixels();
    // With a range of 128, an offset of (300, 400) is 500 long and is scaled by 0.256, which puts
    // the handle at (76.8, 102.4) from the base.
    const float scale = (length > range && length > 0.0f) ? range / length : 1.0f;
    return {base.x + offset_.x * scale, base.y + offset_.y * scale};
}

// Records no finger, so the push stays until the next push, touch or Release, and a floating or
// dynamic joystick shows nothing for it while untouched.
void VirtualJoystick::SetPush(float right, float up) {
    const Look before = CurrentLook();
    // Up is negated because offset_ has y downwards: with the default range of 128 pixels, a push
    // of (0.5, 1) is stored as (64, -128).
    SetOffset({right * RangePixels(), -up * RangePixels()});
    ShowChanges(before);
}

void VirtualJoystick::Release() {
    // Taken while pointer_ is still set, because clearing it is what hides a floating or dynamic
    // base.
    const Look before = CurrentLook();
    pointer_.reset();
    SetOffset({0.0f, 0.0f});
    ShowChanges(before);
}

bool VirtualJoystick::AcceptsPointer(float x, float y) const {
    return interactable && GetObject().IsVisible() && GetObject().CanvasRect().Contains(x, y);
}

void VirtualJoystick::PointerDown(int pointer, float x, float y) {
    if (pointer_.has_value()) return;  // one finger steers; others are ignored
    const Look before = CurrentLook();
    pointer_ = pointer;
    // Must come before PushTowards, which measures from the base: here the first touch gives a
    // zero offset and reads 0, 0, while on a fixed joystick it can already push.
    if (kind != JoystickKind::Fixed) floatingBase_ = {x, y};
    PushTowards(x, y);
    ShowChanges(before);
}

void VirtualJoystick::PointerMove(int pointer, float x, float y) {
    // An empty pointer_ equals no number, so a finger still down after Release is ignored until it
    // comes down again.
    if (pointer_ != pointer) return;
    const Look before = CurrentLook();
    PushTowards(x, y);
    ShowChanges(before);
}

void VirtualJoystick::PointerUp(int pointer, float /*x*/, float /*y*/) {
    if (pointer_ == pointer) Release();
}

void VirtualJoystick::OnApplicationPause(bool isEnabled) {
    if (isEnabled) Release();
}

void VirtualJoystick::PushTowards(float x, float y) {
    const Vec2 base = BaseCentre();
    Vec2 offset{x - base.x, y - base.y};
    const float length = Length(offset);
    const float range = RangePixels();
    if (kind == JoystickKind::Dynamic && length > range) {
        // The base is dragged along so that the finger stays at the edge of the range.
        const float keep = range / length;
        // With a range of 128, a base at x 100 and the finger at x 300, the offset of 200 is cut
        // to 128 and the base moves to x 172. The finger then needs to come back only to 172, not
        // 100, to be at the centre.
        const Vec2 reach{offset.x * keep, offset.y * keep};
        floatingBase_ = {x - reach.x, y - reach.y};
        offset = reach;
    }
    SetOffset(offset);
}

void VirtualJoystick::SetOffset(Vec2 offset) {
    offset_ = offset;
    ReadAxes();
}

void VirtualJoystick::ReadAxes() {
    const float right = offset_.x;
    const float up = -offset_.y;
    const float range = RangePixels();
    const float length = std::hypot(right, up);
    // By default the dead zone ends at 0.2 of 128, or 25.6 pixels, and its edge still reads as no
    // push.
    if (range <= 0.0f || length == 0.0f || length <= deadZone * range) {
        horizontal_ = 0.0f;
        vertical_ = 0.0f;
        return;
    }
    if (DegreesOffAxis(right, up) <= kPureSectorHalfWidth + kBoundaryTolerance) {
        // The two sides are never equal here, since that would be 45 degrees off axis. For
        // example, (100, 30) is 16.7 degrees off and reads 1, 0, while (100, 50) is 26.6 degrees
        // off and goes to the diagonal branch.
        const bool sideways = std::fabs(right) >= std::fabs(up);
        horizontal_ = sideways ? Sign(right) : 0.0f;
        vertical_ = sideways ? 0.0f : Sign(up);
    } else {
        horizontal_ = Sign(right);
        vertical_ = Sign(up);
    }
}

VirtualJoystick::Look VirtualJoystick::CurrentLook() const {
    if (!IsBaseShown()) return Look{};  // where a hidden base would be is not seen
    return Look{true, BaseCentre(), HandleCentre()};
}

void VirtualJoystick::ShowChanges(const Look& before) {
    const Look after = CurrentLook();
    // The axes are left out, as nothing drawn depends on them.
    if (after.shown != before.shown || !SamePoint(after.base, before.base) ||
        !SamePoint(after.handle, before.handle)) {
        GetObject().GetScene().MarkChanged();
    }
}

void VirtualJoystick::AppendDrawItems(DrawList& list) const {
    if (!IsBaseShown()) return;
    const auto square = [](Vec2 centre, float halfSize) {
        return Rect{centre.x - halfSize, centre.y - halfSize, halfSize * 2.0f, halfSize * 2.0f};
    };
    if (baseSprite != kNoSprite) {
        list.push_back(DrawItem{DrawItem::Kind::Sprite, square(BaseCentre(), baseRadius), Color::White(), baseSprite,
                                nullptr});
    }
    if (handleSprite != kNoSprite) {
        list.push_back(DrawItem{DrawItem::Kind::Sprite, square(HandleCentre(), baseRadius * kHandleToBaseSize),
                                Color::White(), handleSprite, nullptr});
    }
}

void VirtualJoystick::Reflect(Reflection& r) {
    r.Field("baseRadius", baseRadius);
    r.Field("handleRange", handleRange);
    r.Field("deadZone", deadZone);
    r.Field("interactable", interactable);
    r.Field("horizontal", horizontal_);
    r.Field("vertical", vertical_);
    r.OperationText("Push", [this](const std::string& text) {
        float right = 0.0f;
        float up = 0.0f;
        // A text that does not parse leaves the current push as it was.
        if (ParsePush(text, right, up)) SetPush(right, up);
    });
    r.Operation("Release", [this] { Release(); });
}

}  // namespace platform
