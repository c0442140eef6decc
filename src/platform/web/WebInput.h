#pragma once
// The browser's input in the engine's terms (the rules of held keys, pointers and controllers are the
// engine's: platform/input): keys by KeyboardEvent.code (the physical key, so A/D/S/E/Q stay where
// they are on any layout, as on the desktop), gamepads of the standard mapping as the desktop's game
// controllers, the mouse and each finger of a touch as pointers in canvas pixels through the canvas's
// ViewGeometry (CSS pixels in, the backing store's pixels out). Mouse events a browser makes up after
// a touch are dropped, so one tap arrives once. No browser call in here.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/draw/ViewGeometry.h"
#include "platform/input/ControllerKeys.h"
#include "platform/input/HeldInput.h"
#include "platform/input/Keyboard.h"
#include "platform/input/Pointer.h"

namespace platform::web {

// The game key on a key position ("ArrowLeft", "KeyA", "AltLeft", ...): the desktop's key map.
std::optional<Key> KeyForCode(std::string_view code);

// A gamepad as the browser reports it with the standard mapping (buttons by their standard index).
struct GamepadState {
    int index = 0;
    std::uint32_t buttons = 0;  // bit N: standard button N is pressed
    float x = 0.0f;             // the left stick, -1 to 1 (x right, y down)
    float y = 0.0f;
};

enum class TouchPhase { Start, Move, End };

class WebInput {
public:
    // A mouse event after a touch, within this time, is taken for the browser's copy of the touch.
    static constexpr double kMouseAfterTouchMs = 1000.0;

    explicit WebInput(Keyboard& keyboard) : held_(keyboard) {}

    // A key of the keyboard; true when `code` is a game key (the page's own use of it is then prevented).
    bool Key(std::string_view code, bool down);
    // A touch's finger, and the mouse; `now` in milliseconds (any steady clock).
    std::optional<PointerEvent> Touch(int identifier, TouchPhase phase, float cssX, float cssY,
                                      const ViewGeometry& view, double now);
    std::optional<PointerEvent> Mouse(PointerPhase phase, float cssX, float cssY, const ViewGeometry& view,
                                      double now);
    // The pads connected now, read at every animation frame: a pad's button pressed or let go since
    // the last reading holds or lets go of its key; a pad that is gone lets go of what it held.
    void Gamepads(const std::vector<GamepadState>& pads);
    // Everything let go (the page went to the background, the window lost focus): each pointer's lift
    // to `lift`, then the keys; a pad's buttons still pressed count as pressed anew at the next reading.
    void LetGoAll(const std::function<void(const PointerEvent&)>& lift);

private:
    struct Pad {
        PadKeys keys;
        std::uint32_t buttons = 0;
    };

    HeldInput held_;
    std::vector<Pad> pads_;
    std::optional<double> lastTouch_;
};

}  // namespace platform::web
