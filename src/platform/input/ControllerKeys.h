#pragma once
// A game controller's buttons and left stick as the game's keys, whatever backend reads it:
//
//   D-pad or left stick left / right   LeftArrow / RightArrow   move (held: repeat)
//   D-pad or left stick down           DownArrow                fall fast while held
//   A (the bottom face button)         E                        turn clockwise
//   B (the right face button)          Q                        turn counter-clockwise
//   Start                              Escape                   pause during play; back in the menus
//
// The D-pad and stick up do nothing, as the up arrow does nothing in the game; nor do the other
// buttons. The stick is read through StickFilter (dead zone, hysteresis).
#include <optional>

#include "platform/input/HeldKeys.h"
#include "platform/input/Keyboard.h"
#include "platform/input/StickFilter.h"

namespace platform {

// A controller's buttons by their place on the pad, whatever the backend calls them.
enum class PadButton {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

// The game key of a button, if it has one.
std::optional<Key> KeyForPadButton(PadButton button);
// The game key the stick holds in a direction, if any.
std::optional<Key> KeyForStick(StickDirection direction);

// One controller: its buttons and its left stick hold and let go of keys as its own device, so that
// two controllers and the keyboard hold a key together.
class PadKeys {
public:
    explicit PadKeys(int device) : device_(device) {}
    int Device() const { return device_; }
    void Button(PadButton button, bool down, HeldKeys& keys) const;
    // The left stick's place, -1 to 1 on each axis (x right, y down).
    void Stick(float x, float y, HeldKeys& keys);
    // Lets go of all it holds (unplugged).
    void LetGoAll(HeldKeys& keys) const { keys.LetGoAllOf(device_); }

private:
    int device_;
    StickFilter stick_;
};

}  // namespace platform
