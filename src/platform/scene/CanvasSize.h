#pragma once
// The canvas's size: 1080 logical pixels wide, and as high as the screen's portrait aspect asks,
// from 1920 (9:16) to 2520 (9:21). A screen wider than 9:16 shows the 1920-high canvas with bars
// at its sides; one taller than 9:21 the 2520-high canvas with bars above and below.
#include <algorithm>
#include <cmath>

namespace platform {

inline constexpr float kCanvasWidth = 1080.0f;
inline constexpr float kCanvasMinHeight = 1920.0f;  // 9:16, the height every layout is given for
inline constexpr float kCanvasMaxHeight = 2520.0f;  // 9:21

// How a canvas object follows the canvas's height (SceneObject::SetAnchor): the shares of the
// height above 1920 by which its top edge and its bottom edge move. {0, 0} stays where it is
// placed (pinned to the top edge, every object unless told otherwise), {0.5, 0.5} keeps to the
// middle, {1, 1} is pinned to the bottom edge, {0, 1} stretches with the canvas. An object's
// children move with it; a child with an anchor of its own follows its own anchor instead.
struct Anchor {
    float top = 0.0f;
    float bottom = 0.0f;
    bool operator==(const Anchor&) const = default;
};

// The canvas height for a screen (or window, or page) of `width` x `height` pixels: whole pixels,
// within the two limits; a screen with no size gets the 9:16 canvas, and so does one that the 9:16
// canvas fills to within one and a half of its pixels (a window shrunk to fit a screen, or a page
// whose CSS size rounded to whole pixels, a pixel off 9:16).
inline float CanvasHeightFor(double width, double height) {
    if (!(width > 0.0) || !(height > 0.0)) return kCanvasMinHeight;
    const double exact = static_cast<double>(kCanvasWidth) * height / width;
    if (exact < static_cast<double>(kCanvasMinHeight) + 1.5 * static_cast<double>(kCanvasWidth) / width) {
        return kCanvasMinHeight;
    }
    return static_cast<float>(std::clamp(std::round(exact), static_cast<double>(kCanvasMinHeight),
                                         static_cast<double>(kCanvasMaxHeight)));
}

}  // namespace platform
