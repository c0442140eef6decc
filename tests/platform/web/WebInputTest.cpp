// The browser's input in the engine's terms: the desktop's key map by KeyboardEvent.code, keys
// going down once however often the browser repeats them, fingers as pointers of their own, and
// the mouse events a browser copies from a touch dropped.
#include "platform/web/WebInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using platform::Key;
using platform::PointerPhase;
using platform::ViewGeometry;
using platform::web::PointerTracker;
using platform::web::TouchPhase;

TEST(WebInput, KeyCodesMapToTheDesktopsGameKeys) {
    // Lookup is by exact, case-sensitive code: "arrowleft" and the empty string give no key, just
    // like real codes outside the map such as "KeyW".
    const std::pair<const char*, Key> cases[] = {
        {"ArrowLeft", Key::LeftArrow}, {"KeyA", Key::A},        {"KeyS", Key::S},           {"KeyE", Key::E},
        {"KeyQ", Key::Q},              {"AltLeft", Key::LeftAlt}, {"ControlRight", Key::RightControl},
        {"Escape", Key::Escape},
    };
    for (const auto& [code, key] : cases) EXPECT_EQ(platform::web::KeyForCode(code), key) << code;
    for (const char* other : {"KeyW", "F11", "Space", "", "arrowleft"}) {
        EXPECT_FALSE(platform::web::KeyForCode(other).has_value()) << other;
    }
}

TEST(WebInput, AKeyGoesDownOnceAndEverythingHeldIsLetGo) {
    platform::Keyboard keyboard;
    platform::web::KeyTracker keys(keyboard);
    EXPECT_TRUE(keys.Handle("ArrowDown", true));
    // The return value says whether the code belongs to the game, not whether the keyboard
    // changed, so a repeat still answers true.
    EXPECT_TRUE(keys.Handle("ArrowDown", true));  // the browser's repeat
    EXPECT_FALSE(keys.Handle("KeyW", true));      // no game key: the page keeps it
    // Transitions are taken up per frame, so the press can be read only after BeginFrame.
    keyboard.BeginFrame();
    EXPECT_TRUE(keyboard.WasPressedThisFrame(Key::DownArrow));
    keys.Handle("KeyD", true);
    keys.LetGoAll();
    // KeyD went down and was let go with no frame between. Two frames are run so that the check
    // holds whether the keyboard applies both transitions at once or one per frame.
    keyboard.BeginFrame();
    keyboard.BeginFrame();
    EXPECT_FALSE(keyboard.IsHeld(Key::DownArrow));
    EXPECT_FALSE(keyboard.IsHeld(Key::D));
}

TEST(WebInput, FingersArePointersOfTheirOwnInCanvasPixels) {
    // A 405 x 720 CSS-pixel canvas with a backing store twice as large.
    const ViewGeometry view = ViewGeometry::Make(405, 720, 810, 1440, 1080.0f, 1920.0f);
    PointerTracker pointers;
    // 17 and 3 are the browser's touch identifiers, which may be any numbers. The tracker hands
    // out its own from 1 in order of landing, as 0 belongs to the mouse.
    const auto first = pointers.Touch(17, TouchPhase::Start, 202.5f, 360.0f, view, 0.0);
    const auto second = pointers.Touch(3, TouchPhase::Start, 0.0f, 0.0f, view, 1.0);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->pointer, 1);
    EXPECT_EQ(second->pointer, 2);
    // Positions come out in the 1080 x 1920 space: 202.5 / 405 * 1080 = 540 and 360 / 720 * 1920 =
    // 960. Scaling to the backing store would give 405 and 720 instead.
    EXPECT_NEAR(first->x, 540.0f, 1e-3);
    EXPECT_NEAR(first->y, 960.0f, 1e-3);
    EXPECT_FALSE(pointers.Touch(17, TouchPhase::Start, 0.0f, 0.0f, view, 2.0));  // already down
    const auto lifted = pointers.Touch(17, TouchPhase::End, 10.0f, 10.0f, view, 3.0);
    ASSERT_TRUE(lifted);
    EXPECT_EQ(lifted->pointer, 1);
    EXPECT_EQ(lifted->phase, PointerPhase::Up);
    EXPECT_FALSE(pointers.Touch(17, TouchPhase::Move, 0.0f, 0.0f, view, 4.0));  // not down any more
    // Finger 3 still holds pointer 2, so the new finger gets 1, which the lifting of finger 17
    // gave back.
    EXPECT_EQ(pointers.Touch(9, TouchPhase::Start, 0.0f, 0.0f, view, 5.0)->pointer, 1);  // the free id again
    // Fingers 3 and 9 are still down, and each needs its own release.
    const auto released = pointers.ReleaseAll();
    EXPECT_EQ(released.size(), 2u);
}

TEST(WebInput, TheMouseIsPointerZeroAndItsCopiesOfATouchAreDropped) {
    const ViewGeometry view = ViewGeometry::Make(540, 960, 540, 960, 1080.0f, 1920.0f);
    PointerTracker pointers;
    EXPECT_FALSE(pointers.Mouse(PointerPhase::Move, 1.0f, 1.0f, view, 0.0));  // moves with no button down
    const auto down = pointers.Mouse(PointerPhase::Down, 270.0f, 480.0f, view, 0.0);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->pointer, 0);
    EXPECT_NEAR(down->x, 540.0f, 1e-3);
    // The refused second down leaves the button held: the move and the up that follow are still
    // reported.
    EXPECT_FALSE(pointers.Mouse(PointerPhase::Down, 270.0f, 480.0f, view, 1.0));  // a second down
    EXPECT_TRUE(pointers.Mouse(PointerPhase::Move, 10.0f, 10.0f, view, 2.0));
    EXPECT_TRUE(pointers.Mouse(PointerPhase::Up, 10.0f, 10.0f, view, 3.0));
    EXPECT_FALSE(pointers.Mouse(PointerPhase::Up, 10.0f, 10.0f, view, 4.0));  // a stray up

    pointers.Touch(1, TouchPhase::Start, 5.0f, 5.0f, view, 100.0);
    pointers.Touch(1, TouchPhase::End, 5.0f, 5.0f, view, 150.0);
    // A dropped down must not count as a held button, or the next down would be refused as a
    // second one.
    EXPECT_FALSE(pointers.Mouse(PointerPhase::Down, 5.0f, 5.0f, view, 160.0));  // the browser's copy
    // The waiting time excludes its end: a down exactly kMouseAfterTouchMs after the finger lifted
    // is a real click again.
    EXPECT_TRUE(pointers.Mouse(PointerPhase::Down, 5.0f, 5.0f, view, 150.0 + PointerTracker::kMouseAfterTouchMs));
}

}  // namespace

namespace {

using platform::web::GamepadState;
using platform::web::GamepadTracker;
using platform::web::KeyTracker;

// The keys the keyboard holds after each frame's transitions.
std::vector<Key> Held(platform::Keyboard& keyboard) {
    // Each call moves the keyboard on by one frame, so a test calls this once per state it wants
    // to look at.
    keyboard.BeginFrame();
    std::vector<Key> held;
    // Walking the enum upwards gives the keys in ascending order, which expected lists have to
    // match.
    for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
        if (keyboard.IsHeld(static_cast<Key>(k))) held.push_back(static_cast<Key>(k));
    }
    return held;
}

TEST(WebInput, GamepadsHoldTheDesktopControllersKeys) {
    struct Case {
        const char* what;
        // Bit i stands for button i of the pad, so D-pad down (13) with A (0) is (1u << 13) | 1u.
        std::uint32_t buttons;
        // Stick position, with negative x to the left and negative y upwards. A small deflection
        // holds no key: in "stick right" the 0.1 on y adds no DownArrow.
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
        // Keyboard and trackers are new for each case, so no key held by the previous one can leak
        // into the next.
        platform::Keyboard keyboard;
        KeyTracker keys(keyboard);
        GamepadTracker pads;
        // The pads press through the KeyTracker rather than on the keyboard itself, which lets
        // their keys be merged with the typed ones.
        pads.Update({GamepadState{0, c.buttons, c.x, c.y}}, keys);
        std::vector<Key> expected = c.held;
        // The table lists keys in reading order, while Held returns them in enum order.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Held(keyboard), expected);
    }
}

TEST(WebInput, KeyboardAndGamepadsMergeAndAPadThatGoesLetsGo) {
    platform::Keyboard keyboard;
    KeyTracker keys(keyboard);
    GamepadTracker pads;
    keys.Handle("ArrowLeft", true);
    // Three sources now hold LeftArrow: the arrow key, the D-pad of pad 0 and the stick of pad 1.
    // The keyboard sees one held key, and it stays down until the last source lets go.
    pads.Update({GamepadState{0, 1u << 14, 0.0f, 0.0f}, GamepadState{1, 0, -0.9f, 0.0f}}, keys);
    EXPECT_EQ(Held(keyboard), std::vector<Key>{Key::LeftArrow});
    keys.Handle("ArrowLeft", false);
    pads.Update({GamepadState{0, 0, 0.0f, 0.0f}, GamepadState{1, 0, -0.9f, 0.0f}}, keys);
    EXPECT_EQ(Held(keyboard), std::vector<Key>{Key::LeftArrow});  // the second pad's stick still holds it
    // Update takes the full list of connected pads. One that is left out holds nothing any more,
    // so LeftArrow goes up without a release from pad 1.
    pads.Update({GamepadState{0, 1u, 0.0f, 0.0f}}, keys);  // pad 1 unplugged, pad 0 presses A
    EXPECT_EQ(Held(keyboard), std::vector<Key>{Key::E});
    keys.LetGoAll();
    // LetGoAll releases the keys, and Forget drops what the pads were last seen holding. Both are
    // needed for A, which never went up, to count as a new press in the next Update.
    pads.Forget();
    EXPECT_TRUE(Held(keyboard).empty());
    pads.Update({GamepadState{0, 1u, 0.0f, 0.0f}}, keys);  // still held: pressed anew
    EXPECT_EQ(Held(keyboard), std::vector<Key>{Key::E});
}

}  // namespace
