// Keys and pointers from SDL events to the game: key polling, buttons, several fingers at once.
#include <gtest/gtest.h>

#include "platform/sdl/SdlTestSupport.h"
#include "platform/sdl/DesktopLoop.h"
#include "platform/sdl/Input.h"

namespace {

using platform::Key;
using platform::Rect;
using platform::Vec2;
using platform::sdl::DesktopLoop;

class DesktopInputTest : public testing::Test {
protected:
    DesktopInputTest() : desktop_(sheet_), engine_(platform::EngineServices{}, 1) {}

    // Builds the loop once the test has put its objects into the scene.
    void Start() {
        engine_.Start();
        ASSERT_TRUE(desktop_.window && desktop_.painter);
        loop_ = std::make_unique<DesktopLoop>(*desktop_.window, *desktop_.painter, engine_, nullptr,
                                              DesktopLoop::Mode::Live);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void Frame() {
        loop_->PumpEvents();
        engine_.RunFrame(1.0f / 30.0f);
    }
    platform::ViewGeometry View() const { return desktop_.window->Geometry(engine_.CanvasHeight()); }
    Vec2 Mouse(Vec2 canvas) const { return sdltest::WindowPointOf(View(), canvas); }
    Vec2 Touch(Vec2 canvas) const { return sdltest::NormalisedOf(View(), canvas); }

    platform::SpriteAtlas sheet_ = sdltest::TestSheet();
    sdltest::Desktop desktop_;
    platform::Engine engine_;
    std::unique_ptr<DesktopLoop> loop_;
};

struct KeyCase {
    SDL_Scancode scancode;
    Key key;
};

TEST_F(DesktopInputTest, EveryGameKeyReachesKeyPollingOnceAndRepeatsAreIgnored) {
    Start();
    const KeyCase cases[] = {
        {SDL_SCANCODE_LEFT, Key::LeftArrow}, {SDL_SCANCODE_RIGHT, Key::RightArrow}, {SDL_SCANCODE_DOWN, Key::DownArrow},
        {SDL_SCANCODE_UP, Key::UpArrow},     {SDL_SCANCODE_A, Key::A},              {SDL_SCANCODE_D, Key::D},
        {SDL_SCANCODE_S, Key::S},            {SDL_SCANCODE_E, Key::E},              {SDL_SCANCODE_Q, Key::Q},
        {SDL_SCANCODE_LALT, Key::LeftAlt},   {SDL_SCANCODE_RALT, Key::RightAlt},    {SDL_SCANCODE_LCTRL, Key::LeftControl},
        {SDL_SCANCODE_RCTRL, Key::RightControl}, {SDL_SCANCODE_ESCAPE, Key::Escape},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(std::string(platform::KeyName(c.key)));
        sdltest::PushKey(c.scancode, true);
        Frame();
        EXPECT_TRUE(engine_.Keys().WasPressedThisFrame(c.key));
        EXPECT_TRUE(engine_.Keys().IsHeld(c.key));
        sdltest::PushKey(c.scancode, true, /*repeat=*/true);
        Frame();
        EXPECT_FALSE(engine_.Keys().WasPressedThisFrame(c.key));
        EXPECT_TRUE(engine_.Keys().IsHeld(c.key));
        sdltest::PushKey(c.scancode, false);
        Frame();
        EXPECT_TRUE(engine_.Keys().WasReleasedThisFrame(c.key));
        EXPECT_FALSE(engine_.Keys().IsHeld(c.key));
    }
}

TEST_F(DesktopInputTest, OtherKeysAreNotGameKeys) {
    for (const SDL_Scancode scancode : {SDL_SCANCODE_W, SDL_SCANCODE_SPACE, SDL_SCANCODE_F11, SDL_SCANCODE_RETURN}) {
        EXPECT_FALSE(platform::sdl::KeyForScancode(scancode).has_value()) << SDL_GetScancodeName(scancode);
    }
}

TEST_F(DesktopInputTest, LosingFocusReleasesWhatIsHeld) {
    sdltest::CountedButton button;
    sdltest::AddButton(engine_.GetScene(), "Button", Rect{400, 800, 280, 200}, button);
    Start();
    sdltest::PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);  // a focus to lose
    sdltest::PushKey(SDL_SCANCODE_DOWN, true);
    sdltest::PushMouseButton(true, Mouse({540, 900}));
    Frame();
    ASSERT_TRUE(button.button->IsPressed());
    sdltest::PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Frame();
    EXPECT_FALSE(button.button->IsPressed());
    EXPECT_EQ(button.releases, 1);
    EXPECT_FALSE(engine_.Keys().IsHeld(Key::DownArrow));
    // Back in focus with the key still down, the system's repeats of it are no new press.
    sdltest::PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    sdltest::PushKey(SDL_SCANCODE_DOWN, true, /*repeat=*/true);
    Frame();
    EXPECT_FALSE(engine_.Keys().WasPressedThisFrame(Key::DownArrow));
}

struct WindowSize {
    int width;
    int height;
};

TEST_F(DesktopInputTest, MousePressAndReleaseOnAButtonRunItsHandlersOnce) {
    sdltest::CountedButton button;
    sdltest::AddButton(engine_.GetScene(), "Button", Rect{400, 1700, 280, 160}, button);
    Start();
    // The default window, one with bars at the sides and one with bars above and below.
    for (const WindowSize size : {WindowSize{0, 0}, WindowSize{800, 800}, WindowSize{300, 900}}) {
        if (size.width > 0) {
            SDL_SetWindowSize(desktop_.window->Handle(), size.width, size.height);
            Frame();  // the loop hears of the new size: the player's click comes after it
        }
        SCOPED_TRACE(testing::Message() << View().windowWidth << "x" << View().windowHeight);
        button = sdltest::CountedButton{button.button};
        sdltest::PushMouseButton(true, Mouse({540, 1780}));
        Frame();
        EXPECT_EQ(button.presses, 1);
        EXPECT_EQ(button.releases, 0);
        sdltest::PushMouseMotion(Mouse({560, 1790}));  // moving inside keeps it held
        Frame();
        EXPECT_TRUE(button.button->IsPressed());
        sdltest::PushMouseButton(false, Mouse({560, 1790}));
        Frame();
        EXPECT_EQ(button.presses, 1);
        EXPECT_EQ(button.releases, 1);
        EXPECT_EQ(button.clicks, 1);
    }
}

TEST_F(DesktopInputTest, APressOutsideTheButtonOrInTheBarsDoesNothing) {
    sdltest::CountedButton button;
    sdltest::AddButton(engine_.GetScene(), "Button", Rect{0, 0, 1080, 200}, button);
    Start();
    // Taller than 9:21: the 2520-high canvas is 1260 points high, with bars of 70 above and below.
    SDL_SetWindowSize(desktop_.window->Handle(), 540, 1400);
    Frame();
    ASSERT_EQ(engine_.CanvasHeight(), 2520.0f);
    sdltest::PushMouseButton(true, {270, 35});  // in the top bar, right above the button
    sdltest::PushMouseButton(false, {270, 35});
    Frame();
    EXPECT_EQ(button.presses, 0);
    sdltest::PushMouseButton(true, {270, 80});  // just inside the canvas
    sdltest::PushMouseButton(false, {270, 80});
    Frame();
    EXPECT_EQ(button.clicks, 1);
}

TEST_F(DesktopInputTest, EventsSdlMakesUpFromTheOtherKindAreDropped) {
    sdltest::CountedButton button;
    sdltest::AddButton(engine_.GetScene(), "Button", Rect{400, 800, 280, 200}, button);
    Start();
    // One tap, as SDL may report it twice: a finger, and a mouse click made up from it.
    sdltest::PushFinger(SDL_FINGERDOWN, 7, Touch({540, 900}));
    sdltest::PushMouseButton(true, Mouse({540, 900}), SDL_TOUCH_MOUSEID);
    sdltest::PushFinger(SDL_FINGERUP, 7, Touch({540, 900}));
    sdltest::PushMouseButton(false, Mouse({540, 900}), SDL_TOUCH_MOUSEID);
    // One click, as SDL may report it twice: the mouse, and a finger made up from it.
    sdltest::PushMouseButton(true, Mouse({540, 900}));
    sdltest::PushFinger(SDL_FINGERDOWN, 0, Touch({540, 900}), SDL_MOUSE_TOUCHID);
    sdltest::PushMouseButton(false, Mouse({540, 900}));
    sdltest::PushFinger(SDL_FINGERUP, 0, Touch({540, 900}), SDL_MOUSE_TOUCHID);
    Frame();
    EXPECT_EQ(button.presses, 2);
    EXPECT_EQ(button.clicks, 2);
}

TEST_F(DesktopInputTest, TwoFingersHeldAtOnceActIndependently) {
    sdltest::CountedButton move;
    sdltest::CountedButton rotate;
    sdltest::AddButton(engine_.GetScene(), "Move", Rect{40, 1700, 200, 180}, move);
    sdltest::AddButton(engine_.GetScene(), "Rotate", Rect{840, 1700, 200, 180}, rotate);
    Start();
    sdltest::PushFinger(SDL_FINGERDOWN, 1001, Touch({140, 1790}));  // holds Move
    Frame();
    sdltest::PushFinger(SDL_FINGERDOWN, 1002, Touch({940, 1790}));  // taps Rotate twice meanwhile
    sdltest::PushFinger(SDL_FINGERMOTION, 1001, Touch({150, 1800}));
    Frame();
    sdltest::PushFinger(SDL_FINGERUP, 1002, Touch({940, 1790}));
    Frame();
    sdltest::PushFinger(SDL_FINGERDOWN, 1003, Touch({930, 1780}));
    sdltest::PushFinger(SDL_FINGERUP, 1003, Touch({930, 1780}));
    Frame();
    EXPECT_TRUE(move.button->IsPressed());
    EXPECT_EQ(move.presses, 1);
    EXPECT_EQ(move.releases, 0);
    EXPECT_EQ(rotate.presses, 2);
    EXPECT_EQ(rotate.clicks, 2);
    EXPECT_FALSE(rotate.button->IsPressed());
    // The held finger slides off Move: released there, without a click.
    sdltest::PushFinger(SDL_FINGERMOTION, 1001, Touch({540, 1790}));
    sdltest::PushFinger(SDL_FINGERUP, 1001, Touch({540, 1790}));
    Frame();
    EXPECT_EQ(move.releases, 1);
    EXPECT_EQ(move.clicks, 0);
}

TEST_F(DesktopInputTest, TheMouseAndAFingerAreTwoPointers) {
    sdltest::CountedButton left;
    sdltest::CountedButton right;
    sdltest::AddButton(engine_.GetScene(), "Left", Rect{40, 1700, 200, 180}, left);
    sdltest::AddButton(engine_.GetScene(), "Right", Rect{840, 1700, 200, 180}, right);
    Start();
    sdltest::PushMouseButton(true, Mouse({140, 1790}));
    sdltest::PushFinger(SDL_FINGERDOWN, 0, Touch({940, 1790}));
    Frame();
    sdltest::PushFinger(SDL_FINGERUP, 0, Touch({940, 1790}));
    Frame();
    EXPECT_TRUE(left.button->IsPressed());
    EXPECT_EQ(right.clicks, 1);
    sdltest::PushMouseButton(false, Mouse({140, 1790}));
    Frame();
    EXPECT_EQ(left.clicks, 1);
}

}  // namespace
