// The browser's input in the engine's terms: the desktop's key map by KeyboardEvent.code, the page's
// CSS pixels as canvas pixels, the mouse events a browser copies from a touch dropped, and the
// gamepads of the standard mapping read at every animation frame.
#include "platform/web/WebInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using platform::Key;
using platform::PointerPhase;
using platform::ViewGeometry;
using platform::web::TouchPhase;
using platform::web::WebInput;

// Serves the calls to LetGoAll whose lifted pointers are of no interest to the test, as LetGoAll
// takes a function to report them to.
void Ignore(const platform::PointerEvent&) {}

TEST(WebInput, KeyCodesMapToTheDesktopsGameKeys) {
    // KeyForCode gives an optional Key, which compares equal to a plain Key only when it holds
    // one, so an unmapped code fails here without being dereferenced.
    const std::pair<const char*, Key> cases[] = {
        {"ArrowLeft", Key::LeftArrow}, {"KeyA", Key::A},        {"KeyS", Key::S},           {"KeyE", Key::E},
        {"KeyQ", Key::Q},              {"AltLeft", Key::LeftAlt}, {"ControlRight", Key::RightControl},
        {"Escape", Key::Escape},
    };
    for (const auto& [code, key] : cases) EXPECT_EQ(platform::web::KeyForCode(code), key) << code;
    // The match is exact and case-sensitive: "arrowleft" is no key although "ArrowLeft" is, and an
    // empty code gives no key either.
    for (const char* other : {"KeyW", "F11", "Space", "", "arrowleft"}) {
        EXPECT_FALSE(platform::web::KeyForCode(other).has_value()) << other;
    }
}

TEST(WebInput, AGameKeyIsTheGamesAndTheOthersThePages) {
    platform::Keyboard keyboard;
    WebInput input(keyboard);
    EXPECT_TRUE(input.Key("ArrowDown", true));
    EXPECT_FALSE(input.Key("KeyW", true));  // no game key: the page keeps it
    // Transitions are read after BeginFrame, so the press above is checked only once a frame has
    // begun.
    keyboard.BeginFrame();
    EXPECT_TRUE(keyboard.WasPressedThisFrame(Key::DownArrow));
    input.Key("KeyD", true);
    input.LetGoAll(Ignore);
    // KeyD went down and was let go with no frame between. Two frames are begun before the check,
    // so that the press and its release have both gone through.
    keyboard.BeginFrame();
    keyboard.BeginFrame();
    EXPECT_FALSE(keyboard.IsHeld(Key::DownArrow));
    EXPECT_FALSE(keyboard.IsHeld(Key::D));
}

TEST(WebInput, FingersArePointersOfTheirOwnInCanvasPixels) {
    // A 405 x 720 CSS-pixel canvas with a backing store twice as large.
    const ViewGeometry view = ViewGeometry::Make(405, 720, 810, 1440, 1080.0f, 1920.0f);
    platform::Keyboard keyboard;
    WebInput input(keyboard);
    // The browser's touch ids are arbitrary. Pointers are numbered from 1 in the order the fingers
    // land, so id 17 becomes pointer 1 and the later id 3 pointer 2.
    const auto first = input.Touch(17, TouchPhase::Start, 202.5f, 360.0f, view, 0.0);
    const auto second = input.Touch(3, TouchPhase::Start, 0.0f, 0.0f, view, 1.0);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->pointer, 1);
    EXPECT_EQ(second->pointer, 2);
    // 202.5 of 405 CSS pixels is half the width, hence half of 1080, which is 540. The size of the
    // backing store does not change the result.
    EXPECT_NEAR(first->x, 540.0f, 1e-3);
    EXPECT_NEAR(first->y, 960.0f, 1e-3);
    // A quarter of each side: 101.25 / 405 * 1080 = 270 and 180 / 720 * 1920 = 480. The finger
    // keeps the number it got when it landed.
    const auto moved = input.Touch(3, TouchPhase::Move, 101.25f, 180.0f, view, 2.0);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->pointer, 2);
    EXPECT_EQ(moved->phase, PointerPhase::Move);
    EXPECT_NEAR(moved->x, 270.0f, 1e-3);
    EXPECT_NEAR(moved->y, 480.0f, 1e-3);
    const auto lifted = input.Touch(17, TouchPhase::End, 10.0f, 10.0f, view, 3.0);
    ASSERT_TRUE(lifted);
    EXPECT_EQ(lifted->pointer, 1);
    EXPECT_EQ(lifted->phase, PointerPhase::Up);
    std::vector<platform::PointerEvent> released;
    // Finger 17 has already been lifted, so only finger 3 is still down and exactly one release,
    // for pointer 2, is reported.
    input.LetGoAll([&released](const platform::PointerEvent& lift) { released.push_back(lift); });
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0].pointer, 2);
}

TEST(WebInput, TheMouseIsPointerZeroAndItsCopiesOfATouchAreDropped) {
    // Here one CSS pixel is two canvas pixels, so (270, 480) must come out as (540, 960).
    const ViewGeometry view = ViewGeometry::Make(540, 960, 540, 960, 1080.0f, 1920.0f);
    platform::Keyboard keyboard;
    WebInput input(keyboard);
    const auto down = input.Mouse(PointerPhase::Down, 270.0f, 480.0f, view, 0.0);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->pointer, 0);
    EXPECT_NEAR(down->x, 540.0f, 1e-3);
    EXPECT_NEAR(down->y, 960.0f, 1e-3);
    // This release matters to what follows: a mouse still held down would be followed through a
    // touch, not dropped.
    EXPECT_TRUE(input.Mouse(PointerPhase::Up, 10.0f, 10.0f, view, 3.0));

    input.Touch(1, TouchPhase::Start, 5.0f, 5.0f, view, 100.0);
    // The full wait since the touch began has passed, yet the mouse is still refused, because the
    // wait does not run while the finger stays down.
    EXPECT_FALSE(input.Mouse(PointerPhase::Down, 5.0f, 5.0f, view, 100.0 + WebInput::kMouseAfterTouchMs));  // a finger is down
    input.Touch(1, TouchPhase::End, 5.0f, 5.0f, view, 150.0);
    EXPECT_FALSE(input.Mouse(PointerPhase::Down, 5.0f, 5.0f, view, 160.0));  // the browser's copy
    // The wait counts from the finger's lift at 150, and its end is inclusive: exactly
    // kMouseAfterTouchMs later the mouse is accepted. This press is also the one still held when
    // the next touch starts.
    EXPECT_TRUE(input.Mouse(PointerPhase::Down, 5.0f, 5.0f, view, 150.0 + WebInput::kMouseAfterTouchMs));
    // Down before the touch, the mouse is followed through it up to its release.
    input.Touch(2, TouchPhase::Start, 5.0f, 5.0f, view, 1200.0);
    EXPECT_TRUE(input.Mouse(PointerPhase::Move, 6.0f, 6.0f, view, 1210.0));
    EXPECT_TRUE(input.Mouse(PointerPhase::Up, 6.0f, 6.0f, view, 1220.0));
}

}  // namespace

namespace {

using platform::web::GamepadState;

// The keys the keyboard holds after each frame's transitions.
std::vector<Key> Held(platform::Keyboard& keyboard) {
    // Begins a frame itself, so each call moves the keyboard on by one frame. The keys come back
    // in the order of their enum values, without duplicates.
    keyboard.BeginFrame();
    std::vector<Key> held;
    for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
        if (keyboard.IsHeld(static_cast<Key>(k))) held.push_back(static_cast<Key>(k));
    }
    return held;
}

TEST(WebInput, GamepadsHoldTheDesktopControllersKeys) {
    struct Case {
        const char* what;
        // Bit n stands for button n of the standard mapping, so 1u << 14 is D-pad left and 1u is
        // A.
        std::uint32_t buttons;
        // The stick's axes: x is positive to the right and y negative upwards.
        float x, y;
        std::vector<Key> held;
    };
    const Case cases[] = {
        {"nothing", 0, 0.0f, 0.0f, {}},
        {"D-pad left", 1u << 14, 0.0f, 0.0f, {Key::LeftArrow}},
        {"D-pad down and A", (1u << 13) | 1u, 0.0f, 0.0f, {Key::DownArrow, Key::E}},
        {"B and Start", (1u << 1) | (1u << 9), 0.0f, 0.0f, {Key::Q, Key::Escape}},
        {"D-pad up does nothing", 1u << 12, 0.0f, 0.0f, {}},
        {"stick right", 0, 0.8f, 0.1f, {Key::RightArrow}},
        {"stick inside the dead zone", 0, 0.2f, 0.2f, {}},
        {"stick up does nothing", 0, 0.0f, -0.9f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::Keyboard keyboard;
        WebInput input(keyboard);
        // Each case has a keyboard and an input of its own, so no key held by one case can leak
        // into the next.
        input.Gamepads({GamepadState{0, c.buttons, c.x, c.y}});
        std::vector<Key> expected = c.held;
        // The table lists keys in reading order, while Held returns them in enum order.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Held(keyboard), expected);
    }
}

TEST(WebInput, KeyboardAndGamepadsMergeAndAPadThatGoesLetsGo) {
    platform::Keyboard keyboard;
    WebInput input(keyboard);
    input.Key("ArrowLeft", true);
    // Three sources now hold the left arrow: the keyboard, pad 0's D-pad and pad 1's stick. The
    // key must stay held until the last of them lets go.
    input.Gamepads({GamepadState{0, 1u << 14, 0.0f, 0.0f}, GamepadState{1, 0, -0.9f, 0.0f}});
    EXPECT_EQ(Held(keyboard), std::vector<Key>{Key::LeftArrow});
    input.Key("ArrowLeft", false);
    input.Gamepads({GamepadState{0, 0, 0.0f, 0.0f}, GamepadState{1, 0, -0.9f, 0.0f}});
    EXPECT_EQ(Held(keyboard), std::vector<Key>{Key::LeftArrow});  // the second pad's stick still holds it
    // Each call passes the complete list of pads. Pad 1 is not in it, so whatever it held is
    // released, as if its stick had been centred.
    input.Gamepads({GamepadState{0, 1u, 0.0f, 0.0f}});  // pad 1 unplugged, pad 0 presses A
    EXPECT_EQ(Held(keyboard), std::vector<Key>{Key::E});
    input.LetGoAll(Ignore);
    EXPECT_TRUE(Held(keyboard).empty());
    // Pads are given as states and not as changes, so the same state as before LetGoAll is enough
    // to press the key again.
    input.Gamepads({GamepadState{0, 1u, 0.0f, 0.0f}});  // still held: pressed anew
    EXPECT_EQ(Held(keyboard), std::vector<Key>{Key::E});
}

}  // namespace
