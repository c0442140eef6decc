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

// The score above the board's right half, level with the preview at the top left: eight digit
// cells ending at the border's right edge, and the points text just below them.
inline constexpr float kScoreRight = 900.0f;
inline constexpr float kScoreCentreY = 240.0f;
inline constexpr float kScoreDigitWidth = 60.0f;
inline constexpr float kScoreDigitHeight = 84.0f;
inline constexpr float kScoreFontSize = 72.0f;
inline constexpr float kPointsTextCentreY = 322.0f;
inline constexpr float kPointsTextWidth = 360.0f;
inline constexpr float kPointsTextHeight = 60.0f;
inline constexpr float kPointsTextFontSize = 54.0f;

}  // namespace layout
