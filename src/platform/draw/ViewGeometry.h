#pragma once
// Where the canvas lies in the window: the 1080 x 1920 canvas is scaled uniformly to fit the
// renderer's output and centred, leaving bars at the sides or top and bottom (letterboxing).
// Output pixels are the renderer's real pixels (twice the window's points on a high-DPI screen).
// Backend-neutral arithmetic, shared by every backend's drawing and input.
#include <algorithm>
#include <cmath>

#include "platform/Math.h"

namespace platform {

struct CanvasMapping {
    float scale = 1.0f;     // output pixels per canvas pixel
    float offsetX = 0.0f;   // output pixel of canvas x 0
    float offsetY = 0.0f;   // output pixel of canvas y 0

    static CanvasMapping Letterbox(int outputWidth, int outputHeight, float canvasWidth, float canvasHeight) {
        const float scale = std::max(std::min(static_cast<float>(outputWidth) / canvasWidth,
                                              static_cast<float>(outputHeight) / canvasHeight),
                                     1e-6f);
        return {scale, (static_cast<float>(outputWidth) - canvasWidth * scale) * 0.5f,
                (static_cast<float>(outputHeight) - canvasHeight * scale) * 0.5f};
    }

    Vec2 ToOutput(Vec2 canvas) const { return {offsetX + canvas.x * scale, offsetY + canvas.y * scale}; }
    Vec2 ToCanvas(Vec2 output) const { return {(output.x - offsetX) / scale, (output.y - offsetY) / scale}; }
};

// Integer output rectangle of a canvas rectangle. Edges are rounded, not sizes, so rectangles that
// touch on the canvas still touch on screen (no seams between tiles).
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

inline PixelRect ToPixels(const CanvasMapping& mapping, const Rect& canvas) {
    const Vec2 a = mapping.ToOutput({canvas.x, canvas.y});
    const Vec2 b = mapping.ToOutput({canvas.x + canvas.w, canvas.y + canvas.h});
    const int x0 = static_cast<int>(std::lround(a.x));
    const int y0 = static_cast<int>(std::lround(a.y));
    return {x0, y0, static_cast<int>(std::lround(b.x)) - x0, static_cast<int>(std::lround(b.y)) - y0};
}

// The window's size in points, its output size in pixels, and the canvas placed in that output.
struct ViewGeometry {
    int windowWidth = 1;
    int windowHeight = 1;
    int outputWidth = 1;
    int outputHeight = 1;
    CanvasMapping mapping;

    static ViewGeometry Make(int windowWidth, int windowHeight, int outputWidth, int outputHeight, float canvasWidth,
                             float canvasHeight) {
        return {std::max(windowWidth, 1), std::max(windowHeight, 1), std::max(outputWidth, 1),
                std::max(outputHeight, 1),
                CanvasMapping::Letterbox(outputWidth, outputHeight, canvasWidth, canvasHeight)};
    }

    // A mouse position in window points.
    Vec2 CanvasFromWindowPoint(float x, float y) const {
        return mapping.ToCanvas({x * static_cast<float>(outputWidth) / static_cast<float>(windowWidth),
                                 y * static_cast<float>(outputHeight) / static_cast<float>(windowHeight)});
    }
    // A touch position, normalised to the window (0..1 on both axes).
    Vec2 CanvasFromNormalised(float x, float y) const {
        return mapping.ToCanvas({x * static_cast<float>(outputWidth), y * static_cast<float>(outputHeight)});
    }
};

}  // namespace platform
