// Where the canvas lies in a backend's output: letterboxing, points and fingers to canvas pixels,
// and canvas rectangles to whole output pixels.
#include "platform/ViewGeometry.h"

#include <gtest/gtest.h>

namespace {

using platform::CanvasMapping;
using platform::Vec2;
using platform::ViewGeometry;

struct LetterboxCase {
    int outputWidth;
    int outputHeight;
    float scale;
    float offsetX;
    float offsetY;
};

TEST(ViewGeometry, CanvasIsLetterboxedIntoTheOutput) {
    const LetterboxCase cases[] = {
        {540, 960, 0.5f, 0.0f, 0.0f},      // the default window: exactly half
        {1080, 1920, 1.0f, 0.0f, 0.0f},    // high-DPI output of that window
        {900, 700, 700.0f / 1920.0f, (900.0f - 1080.0f * 700.0f / 1920.0f) / 2.0f, 0.0f},  // bars left and right
        {540, 1200, 0.5f, 0.0f, 120.0f},   // bars above and below
    };
    for (const LetterboxCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.outputWidth << "x" << c.outputHeight);
        const CanvasMapping mapping = CanvasMapping::Letterbox(c.outputWidth, c.outputHeight, 1080.0f, 1920.0f);
        EXPECT_FLOAT_EQ(mapping.scale, c.scale);
        EXPECT_NEAR(mapping.offsetX, c.offsetX, 1e-3);
        EXPECT_NEAR(mapping.offsetY, c.offsetY, 1e-3);
        const Vec2 corner = mapping.ToCanvas({mapping.offsetX + 1080.0f * c.scale, mapping.offsetY + 1920.0f * c.scale});
        EXPECT_NEAR(corner.x, 1080.0f, 1e-2);
        EXPECT_NEAR(corner.y, 1920.0f, 1e-2);
    }
}

TEST(ViewGeometry, HighDpiPointsAndFingersMapToTheSameCanvasPoint) {
    // A 540 x 960 point window drawn at 1080 x 1920 pixels, bars of 100 points above and below.
    const ViewGeometry view = ViewGeometry::Make(540, 1160, 1080, 2320, 1080.0f, 1920.0f);
    const Vec2 fromMouse = view.CanvasFromWindowPoint(270.0f, 100.0f + 480.0f);
    EXPECT_NEAR(fromMouse.x, 540.0f, 1e-3);
    EXPECT_NEAR(fromMouse.y, 960.0f, 1e-3);
    const Vec2 fromFinger = view.CanvasFromNormalised(0.5f, 0.5f);
    EXPECT_NEAR(fromFinger.x, 540.0f, 1e-3);
    EXPECT_NEAR(fromFinger.y, 960.0f, 1e-3);
    const Vec2 inBar = view.CanvasFromWindowPoint(0.0f, 50.0f);
    EXPECT_LT(inBar.y, 0.0f);  // above the canvas: no control is there
}

TEST(ViewGeometry, TouchingRectanglesStayTouchingInPixels) {
    const CanvasMapping mapping = CanvasMapping::Letterbox(405, 720, 1080.0f, 1920.0f);  // scale 0.375
    const auto left = platform::ToPixels(mapping, platform::Rect{100.0f, 100.0f, 60.0f, 60.0f});
    const auto right = platform::ToPixels(mapping, platform::Rect{160.0f, 100.0f, 60.0f, 60.0f});
    EXPECT_EQ(left.x + left.w, right.x);
}

}  // namespace
