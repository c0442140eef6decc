// Game controllers: SDL's virtual controller plugged in and out, its buttons and left stick as the
// game's keys, together with the keyboard (the rules of held keys and of the stick: tests/platform/input).
#include <gtest/gtest.h>

#include <string>

#include "platform/sdl/SdlTestSupport.h"
#include "platform/sdl/DesktopLoop.h"
#include "platform/sdl/GameControllers.h"

namespace {

using platform::Key;
using platform::PadButton;
using platform::sdl::DesktopLoop;

// Plugs SDL virtual controllers into a live desktop loop and checks which game keys the engine
// then reports as held, pressed or released. Each test first makes sure the loop exists, plugs in
// a controller and runs a frame, then alternates input with further frames. Press and Tilt only
// change the virtual device; a frame pumps the events and runs the engine, so nothing shows in the
// key state before the next Frame. Controllers are named by their index in a shared list whose
// slots are emptied but not removed.
class DesktopControllerTest : public testing::Test {
protected:
    DesktopControllerTest() : desktop_(sheet_), engine_(platform::EngineServices{}, 1) {
        // The offscreen window never has the keyboard focus, without which SDL holds controller
        // events back.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        std::string error;
        subsystem_ = platform::sdl::ControllerSubsystem::Init(error);
        // A constructor cannot use ASSERT, so a failed start is only recorded here and loop_ stays
        // null; that is why the fixture's tests begin with ASSERT_TRUE(loop_).
        EXPECT_TRUE(subsystem_) << error;
        engine_.Start();
        if (desktop_.window && desktop_.painter && subsystem_) {
            loop_ = std::make_unique<DesktopLoop>(*desktop_.window, *desktop_.painter, engine_, nullptr,
                                                  DesktopLoop::Mode::Live);
        }
        // Drops what setup left in the queue, so the first Frame sees only what the test itself
        // caused.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    ~DesktopControllerTest() override {
        // Runs in the destructor body, while subsystem_ still exists. Controllers a test has
        // already unplugged are null slots, which Unplug skips.
        for (int i = static_cast<int>(pads_.size()) - 1; i >= 0; --i) Unplug(i);
        loop_.reset();
    }

    // Plugs in a virtual controller; returns its number for Press, Tilt and Unplug.
    int PlugIn() {
        SDL_VirtualJoystickDesc description{};
        description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        description.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        // As many axes and buttons as SDL's controller enums have, so that their values serve
        // directly as the indices passed in Press and Tilt.
        description.naxes = SDL_CONTROLLER_AXIS_MAX;
        description.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        description.name = "Test pad";
        const int device = SDL_JoystickAttachVirtualEx(&description);
        // EXPECT rather than ASSERT, which needs a function returning void.
        EXPECT_GE(device, 0) << SDL_GetError();
        SDL_Joystick* joystick = SDL_JoystickOpen(device);
        EXPECT_NE(joystick, nullptr) << SDL_GetError();
        pads_.push_back(joystick);
        return static_cast<int>(pads_.size()) - 1;
    }
    void Unplug(int pad) {
        if (pads_[pad] == nullptr) return;
        // The device index may have shifted since plugging in, so it is looked up afresh from the
        // instance id, which must be read before the joystick is closed.
        const int device = DeviceIndexOf(SDL_JoystickInstanceID(pads_[pad]));
        SDL_JoystickClose(pads_[pad]);
        pads_[pad] = nullptr;
        SDL_JoystickDetachVirtual(device);
    }
    void Press(int pad, SDL_GameControllerButton button, bool down) {
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(SDL_JoystickSetVirtualButton(pads_[pad], button, down ? 1 : 0), 0) << SDL_GetError();
    }
    void Tilt(int pad, float x, float y) {
        // Scales -1..1 to SDL's axis range: -0.8 becomes -26213, the fraction cut off. Values
        // beyond 1 would not fit in Sint16. A positive y is down.
        ASSERT_EQ(SDL_JoystickSetVirtualAxis(pads_[pad], SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(x * 32767)), 0);
        ASSERT_EQ(SDL_JoystickSetVirtualAxis(pads_[pad], SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(y * 32767)), 0);
    }
    // SDL turns what the virtual controllers do into events, the loop takes them, a frame runs.
    void Frame() {
        loop_->PumpEvents();
        engine_.RunFrame(1.0f / 30.0f);
    }
    bool Held(Key key) const { return engine_.Keys().IsHeld(key); }

    // Returns -1 when no attached device has this id.
    static int DeviceIndexOf(SDL_JoystickID id) {
        for (int device = 0; device < SDL_NumJoysticks(); ++device) {
            if (SDL_JoystickGetDeviceInstanceID(device) == id) return device;
        }
        return -1;
    }

    // Declaration order matters: desktop_ is built from sheet_, and loop_ comes after the window,
    // painter and engine it was given.
    platform::SpriteAtlas sheet_ = sdltest::TestSheet();
    sdltest::Desktop desktop_;
    platform::Engine engine_;
    std::unique_ptr<platform::sdl::ControllerSubsystem> subsystem_;
    std::unique_ptr<DesktopLoop> loop_;
    std::vector<SDL_Joystick*> pads_;
};

struct ButtonCase {
    SDL_GameControllerButton button;
    Key key;
};

TEST_F(DesktopControllerTest, EveryButtonOfTheGameHoldsItsKey) {
    ASSERT_TRUE(loop_);
    const int pad = PlugIn();
    // Lets the loop take in the new controller before its first button press.
    Frame();
    const ButtonCase cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::LeftArrow}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::RightArrow},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::DownArrow}, {SDL_CONTROLLER_BUTTON_A, Key::E},
        {SDL_CONTROLLER_BUTTON_B, Key::Q},                 {SDL_CONTROLLER_BUTTON_START, Key::Escape},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(SDL_GameControllerGetStringForButton(c.button));
        Press(pad, c.button, true);
        Frame();
        EXPECT_TRUE(engine_.Keys().WasPressedThisFrame(c.key));
        // Nothing changes between these two frames, so the key must stay held without a second
        // press edge.
        Frame();
        EXPECT_TRUE(Held(c.key));  // held, not repeated
        EXPECT_FALSE(engine_.Keys().WasPressedThisFrame(c.key));
        Press(pad, c.button, false);
        Frame();
        EXPECT_TRUE(engine_.Keys().WasReleasedThisFrame(c.key));
        EXPECT_FALSE(Held(c.key));
    }
}

// The game's buttons are pressed through SDL's events above; the buttons SDL knows beyond a
// standard pad's are no pad button, so they hold nothing.
TEST(DesktopControllerButtons, ButtonsBeyondAStandardPadAreNone) {
    // Asks the mapping function directly, with no window, loop or controller.
    for (const SDL_GameControllerButton other : {SDL_CONTROLLER_BUTTON_MISC1, SDL_CONTROLLER_BUTTON_PADDLE1,
                                                  SDL_CONTROLLER_BUTTON_TOUCHPAD, SDL_CONTROLLER_BUTTON_INVALID}) {
        EXPECT_FALSE(platform::sdl::PadButtonFor(other).has_value()) << static_cast<int>(other);
    }
}

// The tilts bracket the threshold without naming it: 0.3 sideways holds nothing but 0.7 does, and
// 0.2 down holds nothing but 0.9 does.
TEST_F(DesktopControllerTest, TheLeftStickMovesAndFallsFastWithADeadZone) {
    ASSERT_TRUE(loop_);
    const int pad = PlugIn();
    Frame();
    Tilt(pad, -0.3f, 0.2f);  // resting off centre
    Frame();
    EXPECT_FALSE(Held(Key::LeftArrow) || Held(Key::DownArrow));
    Tilt(pad, -0.8f, 0.1f);
    Frame();
    EXPECT_TRUE(Held(Key::LeftArrow));
    // Both axes change within one frame, without a stop at the centre: left must go and down must
    // come together.
    Tilt(pad, 0.2f, 0.9f);  // straight on to down
    Frame();
    EXPECT_FALSE(Held(Key::LeftArrow));
    EXPECT_TRUE(Held(Key::DownArrow));
    Tilt(pad, 0.0f, 0.0f);
    Frame();
    EXPECT_FALSE(Held(Key::DownArrow));
    Tilt(pad, 0.7f, 0.0f);
    Frame();
    EXPECT_TRUE(Held(Key::RightArrow));
}

TEST_F(DesktopControllerTest, TheKeyboardAndAControllerHoldAKeyTogether) {
    ASSERT_TRUE(loop_);
    const int pad = PlugIn();
    Frame();
    // Keyboard first, let go first: both hold the key in one place.
    sdltest::PushKey(SDL_SCANCODE_LEFT, true);
    Frame();
    Press(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    Frame();
    sdltest::PushKey(SDL_SCANCODE_LEFT, false);
    Frame();
    EXPECT_TRUE(Held(Key::LeftArrow));
    // The key changes hands without an edge; a release here would tell the game that the key was
    // let go.
    EXPECT_FALSE(engine_.Keys().WasReleasedThisFrame(Key::LeftArrow));
    Press(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    Frame();
    EXPECT_FALSE(Held(Key::LeftArrow));
}

// Were holds kept per button and not per controller, the first release would free E while the
// second controller still holds it.
TEST_F(DesktopControllerTest, TwoControllersHoldTheirKeysApart) {
    ASSERT_TRUE(loop_);
    const int first = PlugIn();
    const int second = PlugIn();
    Frame();
    Press(first, SDL_CONTROLLER_BUTTON_A, true);
    Press(second, SDL_CONTROLLER_BUTTON_A, true);
    Frame();
    Press(first, SDL_CONTROLLER_BUTTON_A, false);
    Frame();
    EXPECT_TRUE(Held(Key::E));
    Press(second, SDL_CONTROLLER_BUTTON_A, false);
    Frame();
    EXPECT_FALSE(Held(Key::E));
}

TEST_F(DesktopControllerTest, UnpluggedItLetsGoOfWhatItHeldAndPluggedInAgainItPlays) {
    ASSERT_TRUE(loop_);
    int pad = PlugIn();
    Frame();
    // The right arrow gets two holders, keyboard and D-pad, to show that unplugging removes only
    // the controller's hold.
    sdltest::PushKey(SDL_SCANCODE_RIGHT, true);
    Press(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    Press(pad, SDL_CONTROLLER_BUTTON_B, true);
    Tilt(pad, 0.0f, 0.9f);
    Frame();
    ASSERT_TRUE(Held(Key::Q) && Held(Key::DownArrow) && Held(Key::RightArrow));
    // The test releases no button and does not centre the stick, so only the unplugging can free
    // these keys.
    Unplug(pad);
    Frame();
    EXPECT_FALSE(Held(Key::Q));
    EXPECT_FALSE(Held(Key::DownArrow));
    EXPECT_TRUE(Held(Key::RightArrow));  // the keyboard still holds it
    // The new controller gets number 1, since slot 0 stays empty.
    pad = PlugIn();
    Frame();
    Press(pad, SDL_CONTROLLER_BUTTON_START, true);
    Frame();
    EXPECT_TRUE(engine_.Keys().WasPressedThisFrame(Key::Escape));
}

TEST_F(DesktopControllerTest, TheBackgroundLetsGoOfWhatControllersHold) {
    ASSERT_TRUE(loop_);
    sdltest::PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);  // a focus to lose
    const int pad = PlugIn();
    Frame();
    Press(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    // The stick stays tilted to the end of the test; after the focus returns, only the left arrow
    // is checked.
    Tilt(pad, 0.0f, 1.0f);
    Frame();
    sdltest::PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Frame();
    EXPECT_FALSE(Held(Key::LeftArrow));
    EXPECT_FALSE(Held(Key::DownArrow));
    // Back in front with the button still down: its release is no new edge, a new press is a press.
    sdltest::PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Frame();
    Press(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    Frame();
    // The focus loss already let go of the key, so the button's late release has nothing left to
    // end.
    EXPECT_FALSE(engine_.Keys().WasReleasedThisFrame(Key::LeftArrow));
    Press(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    Frame();
    EXPECT_TRUE(engine_.Keys().WasPressedThisFrame(Key::LeftArrow));
}

}  // namespace
