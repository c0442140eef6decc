#pragma once
// Where things stand on the 1080 x 1920 canvas: the banner strip at the top, the board with its
// border and preview in the middle, the control area at the bottom.
namespace layout {

inline constexpr float kCanvasWidth = 1080.0f;
inline constexpr float kCanvasHeight = 1920.0f;
inline constexpr float kBannerHeight = 160.0f;

// The world (one unit per cell) is scaled so that the preview's top (y 13.5) sits just below the
// banner and the bottom border (y -10.5) just above the control area.
inline constexpr float kPixelsPerUnit = 60.0f;
inline constexpr float kWorldTop = 13.5f;
inline constexpr float kWorldTopOnCanvas = kBannerHeight + 20.0f;
inline constexpr float kCameraCentreY = kWorldTop - (kCanvasHeight * 0.5f - kWorldTopOnCanvas) / kPixelsPerUnit;

inline constexpr float kControlAreaTop = 1640.0f;

}  // namespace layout
