// Where the canvas lies in a backend's output: letterboxing, points and fingers to canvas pixels,
// and canvas rectangles to whole output pixels.
#include "platform/draw/ViewGeometry.h"

#include <gtest/gtest.h>

#include "platform/scene/CanvasSize.h"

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

// The canvas takes the output's aspect from 9:16 to 9:21 and fills it; wider or taller outputs get
// the nearest limit with bars.
TEST(ViewGeometry, TheCanvasIsAsHighAsTheOutputsAspectAsksAndFillsIt) {
    struct Case {
        int outputWidth, outputHeight;
        float canvasHeight;
        bool bars;
    };
    const Case cases[] = {
        {1080, 1920, 1920.0f, false},  // 9:16: as it always was
        {540, 960, 1920.0f, false},
        {539, 959, 1920.0f, false},    // a window shrunk to fit its screen, a pixel off 9:16
        {608, 1082, 1920.0f, false},   // a 9:16 page 231.75 CSS pixels wide, rounded
        {540, 962, 1924.0f, false},    // two points taller: laid out for it
        {1080, 2340, 2340.0f, false},  // 9:19.5
        {1080, 2520, 2520.0f, false},  // 9:21
        {1082, 2402, 2398.0f, false},  // a 412 x 915 page at 2.625 pixels a point
        {1170, 2532, 2337.0f, false},  // a 390 x 844 page at 3
        {900, 700, 1920.0f, true},     // wider than 9:16: bars at the sides
        {1000, 3000, 2520.0f, true},   // taller than 9:21: bars above and below
        {0, 0, 1920.0f, true},         // no output yet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.outputWidth << "x" << c.outputHeight);
        const float height = platform::CanvasHeightFor(c.outputWidth, c.outputHeight);
        EXPECT_EQ(height, c.canvasHeight);
        if (c.outputWidth == 0) continue;
        const CanvasMapping mapping = CanvasMapping::Letterbox(c.outputWidth, c.outputHeight, 1080.0f, height);
        // Without bars the canvas covers the output to within a pixel (the height is whole pixels).
        const bool bars = mapping.offsetX >= 1.0f || mapping.offsetY >= 1.0f;
        EXPECT_EQ(bars, c.bars) << mapping.offsetX << " " << mapping.offsetY;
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
