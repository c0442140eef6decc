// Game controllers: SDL's virtual controller plugged in and out, its buttons and left stick as the
// game's keys, together with the keyboard, and the stick's dead zone and hysteresis.
#include <gtest/gtest.h>

#include <string>

#include "platform/sdl/SdlTestSupport.h"
#include "platform/sdl/DesktopLoop.h"
#include "platform/sdl/GameControllers.h"

namespace {

using platform::Key;
using platform::sdl::DesktopLoop;
using platform::sdl::StickDirection;
using platform::sdl::StickFilter;

struct StickStep {
    float x;
    float y;
    StickDirection expected;
};

struct StickCase {
    const char* what;
    std::vector<StickStep> steps;
};

TEST(DesktopStick, TakesADirectionPastTheThresholdAndKeepsItUntilBackInTheMiddle) {
    constexpr auto None = StickDirection::None;
    constexpr auto Left = StickDirection::Left;
    constexpr auto Right = StickDirection::Right;
    constexpr auto Up = StickDirection::Up;
    constexpr auto Down = StickDirection::Down;
    const StickCase cases[] = {
        {"resting off centre is the dead zone", {{0.2f, 0.1f, None}, {-0.45f, 0.0f, None}, {0.0f, 0.49f, None}}},
        {"each way", {{-0.6f, 0.0f, Left}, {0.0f, 0.0f, None}, {0.7f, 0.1f, Right}, {0.1f, 0.0f, None},
                      {0.0f, 0.9f, Down}, {0.0f, 0.2f, None}, {0.0f, -0.8f, Up}}},
        {"wobbling about the threshold does not chatter",
         {{-0.55f, 0.0f, Left}, {-0.45f, 0.0f, Left}, {-0.52f, 0.0f, Left}, {-0.31f, 0.0f, Left},
          {-0.29f, 0.0f, None}, {-0.45f, 0.0f, None}, {-0.5f, 0.0f, Left}}},
        {"a sloppy push down stays down", {{0.1f, 0.6f, Down}, {0.45f, 0.6f, Down}, {0.6f, 0.6f, Down},
                                           {0.8f, 0.6f, Down}}},
        {"held, a clearly other direction takes over", {{0.1f, 0.6f, Down}, {0.95f, 0.6f, Right}, {0.6f, 0.8f, Right},
                                                         {0.4f, 0.8f, Down}}},
        {"flicked across in one step", {{-0.9f, 0.0f, Left}, {0.9f, 0.0f, Right}}},
        {"diagonal from the middle: the nearer axis", {{-0.6f, 0.59f, Left}, {0.0f, 0.0f, None}, {-0.59f, 0.6f, Down}}},
    };
    for (const StickCase& c : cases) {
        SCOPED_TRACE(c.what);
        StickFilter stick;
        for (const StickStep& step : c.steps) {
            EXPECT_EQ(stick.Update(step.x, step.y), step.expected) << "at " << step.x << ", " << step.y;
        }
    }
}

class DesktopControllerTest : public testing::Test {
protected:
    DesktopControllerTest() : desktop_(sheet_), engine_(platform::EngineServices{}, 1) {
        // The offscreen window never has the keyboard focus, without which SDL holds controller
        // events back.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        std::string error;
        subsystem_ = platform::sdl::ControllerSubsystem::Init(error);
        EXPECT_TRUE(subsystem_) << error;
        engine_.Start();
        if (desktop_.window && desktop_.painter && subsystem_) {
            loop_ = std::make_unique<DesktopLoop>(*desktop_.window, *desktop_.painter, engine_, nullptr,
                                                  DesktopLoop::Mode::Live);
        }
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    ~DesktopControllerTest() override {
        for (int i = static_cast<int>(pads_.size()) - 1; i >= 0; --i) Unplug(i);
        loop_.reset();
    }

    // Plugs in a virtual controller; returns its number for Press, Tilt and Unplug.
    int PlugIn() {
        SDL_VirtualJoystickDesc description{};
        description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        description.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        description.naxes = SDL_CONTROLLER_AXIS_MAX;
        description.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        description.name = "Test pad";
        const int device = SDL_JoystickAttachVirtualEx(&description);
        EXPECT_GE(device, 0) << SDL_GetError();
        SDL_Joystick* joystick = SDL_JoystickOpen(device);
        EXPECT_NE(joystick, nullptr) << SDL_GetError();
        pads_.push_back(joystick);
        return static_cast<int>(pads_.size()) - 1;
    }
    void Unplug(int pad) {
        if (pads_[pad] == nullptr) return;
        const int device = DeviceIndexOf(SDL_JoystickInstanceID(pads_[pad]));
        SDL_JoystickClose(pads_[pad]);
        pads_[pad] = nullptr;
        SDL_JoystickDetachVirtual(device);
    }
    void Press(int pad, SDL_GameControllerButton button, bool down) {
        ASSERT_EQ(SDL_JoystickSetVirtualButton(pads_[pad], button, down ? 1 : 0), 0) << SDL_GetError();
    }
    void Tilt(int pad, float x, float y) {
        ASSERT_EQ(SDL_JoystickSetVirtualAxis(pads_[pad], SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(x * 32767)), 0);
        ASSERT_EQ(SDL_JoystickSetVirtualAxis(pads_[pad], SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(y * 32767)), 0);
    }
    // SDL turns what the virtual controllers do into events, the loop takes them, a frame runs.
    void Frame() {
        loop_->PumpEvents();
        engine_.RunFrame(1.0f / 30.0f);
    }
    bool Held(Key key) const { return engine_.Keys().IsHeld(key); }

    static int DeviceIndexOf(SDL_JoystickID id) {
        for (int device = 0; device < SDL_NumJoysticks(); ++device) {
            if (SDL_JoystickGetDeviceInstanceID(device) == id) return device;
        }
        return -1;
    }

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

TEST_F(DesktopControllerTest, EveryButtonOfTheGameHoldsItsKeyAndTheOthersNone) {
    ASSERT_TRUE(loop_);
    const int pad = PlugIn();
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
        Frame();
        EXPECT_TRUE(Held(c.key));  // held, not repeated
        EXPECT_FALSE(engine_.Keys().WasPressedThisFrame(c.key));
        Press(pad, c.button, false);
        Frame();
        EXPECT_TRUE(engine_.Keys().WasReleasedThisFrame(c.key));
        EXPECT_FALSE(Held(c.key));
    }
    for (const SDL_GameControllerButton button : {SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_X,
                                                   SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_BUTTON_BACK}) {
        EXPECT_FALSE(platform::sdl::KeyForControllerButton(button).has_value())
            << SDL_GameControllerGetStringForButton(button);
    }
}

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

TEST_F(DesktopControllerTest, AKeyStaysHeldWhileAnyDeviceStillHoldsIt) {
    ASSERT_TRUE(loop_);
    const int pad = PlugIn();
    Frame();
    // Keyboard first, let go first.
    sdltest::PushKey(SDL_SCANCODE_LEFT, true);
    Frame();
    Press(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    Frame();
    sdltest::PushKey(SDL_SCANCODE_LEFT, false);
    Frame();
    EXPECT_TRUE(Held(Key::LeftArrow));
    EXPECT_FALSE(engine_.Keys().WasReleasedThisFrame(Key::LeftArrow));
    Press(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    Frame();
    EXPECT_FALSE(Held(Key::LeftArrow));
    // The D-pad and the stick of one controller, and the keyboard's down arrow.
    Press(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    Tilt(pad, 0.0f, 1.0f);
    sdltest::PushKey(SDL_SCANCODE_DOWN, true);
    Frame();
    Press(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
    sdltest::PushKey(SDL_SCANCODE_DOWN, false);
    Frame();
    EXPECT_TRUE(Held(Key::DownArrow));
    Tilt(pad, 0.0f, 0.0f);
    Frame();
    EXPECT_FALSE(Held(Key::DownArrow));
}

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
    sdltest::PushKey(SDL_SCANCODE_RIGHT, true);
    Press(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    Press(pad, SDL_CONTROLLER_BUTTON_B, true);
    Tilt(pad, 0.0f, 0.9f);
    Frame();
    ASSERT_TRUE(Held(Key::Q) && Held(Key::DownArrow) && Held(Key::RightArrow));
    Unplug(pad);
    Frame();
    EXPECT_FALSE(Held(Key::Q));
    EXPECT_FALSE(Held(Key::DownArrow));
    EXPECT_TRUE(Held(Key::RightArrow));  // the keyboard still holds it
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
    EXPECT_FALSE(engine_.Keys().WasReleasedThisFrame(Key::LeftArrow));
    Press(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    Frame();
    EXPECT_TRUE(engine_.Keys().WasPressedThisFrame(Key::LeftArrow));
}

}  // namespace
