/*
 * Reduces a stick position to one direction, with the last answer kept in direction_ as the bias
 * for the next Update.
 */
#include "platform/input/StickFilter.h"

#include <cmath>

namespace platform {

namespace {
// How far the stick is pushed towards the direction (negative: away from it).
float Along(StickDirection direction, float x, float y) {
    switch (direction) {
        case StickDirection::Left:
            return -x;
        case StickDirection::Right:
            return x;
        case StickDirection::Up:
            return -y;
        case StickDirection::Down:
            return y;
        case StickDirection::None:
            break;
    }
    return 0.0f;
}

StickDirection Nearest(float x, float y) {
    // A tie goes to the horizontal; the centre gives Right, but at 0 along it never reaches
    // kEngage.
    if (std::fabs(x) >= std::fabs(y)) return x < 0.0f ? StickDirection::Left : StickDirection::Right;
    return y < 0.0f ? StickDirection::Up : StickDirection::Down;
}

}  // namespace

StickDirection StickFilter::Update(float x, float y) {
    const StickDirection nearest = Nearest(x, y);
    const float nearestAlong = Along(nearest, x, y);
    if (direction_ != StickDirection::None) {
        const float heldAlong = Along(direction_, x, y);
        if (heldAlong >= kRelease) {
            // Holding Right at (0.5, 0.7) stays, as 0.7 is under 0.75; (0.5, 0.8) turns Down.
            if (nearest != direction_ && nearestAlong >= kEngage && nearestAlong > kTurnRatio * heldAlong) {
                direction_ = nearest;
            }
            return direction_;
        }
    }
    // A flick from Right to far Left lands here and switches in one call, without None between.
    direction_ = nearestAlong >= kEngage ? nearest : StickDirection::None;
    return direction_;
}

}  // namespace platform
