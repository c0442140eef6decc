#pragma once
// Maps world units onto the canvas: the world point `centre` lands on canvas point `canvasCentre`.
#include "platform/Math.h"

namespace platform {

struct Camera {
    Vec2 centre{0.0f, 0.0f};
    float pixelsPerUnit = 64.0f;
    Vec2 canvasCentre{540.0f, 960.0f};

    Vec2 WorldToCanvas(Vec3 world) const {
        return {canvasCentre.x + (world.x - centre.x) * pixelsPerUnit,
                canvasCentre.y - (world.y - centre.y) * pixelsPerUnit};
    }
};

}  // namespace platform
