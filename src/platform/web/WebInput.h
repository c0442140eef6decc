#pragma once
// The browser's input in the engine's terms: keys by KeyboardEvent.code (the physical key, so
// A/D/S/E/Q stay where they are on any layout, as on the desktop), gamepads as the desktop's game
// controllers, the mouse as pointer 0 (main
// button) and each finger of a touch as its own pointer from 1 up while it is down, in canvas pixels
// through the canvas's ViewGeometry (CSS pixels in, the backing store's pixels out). Mouse events a
// browser makes up after a touch are dropped, so one tap arrives once. No browser call in here.
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/Engine.h"
#include "platform/input/Keyboard.h"
#include "platform/input/StickFilter.h"
#include "platform/draw/ViewGeometry.h"

namespace platform::web {

// The game key on a key position ("ArrowLeft", "KeyA", "AltLeft", ...): the desktop's key map.
std::optional<Key> KeyForCode(std::string_view code);

// What holds a game key down: a key of the keyboard, or a button or the stick of a gamepad.
struct KeyHolder {
    static constexpr int kKeyboard = -1;
    int device = kKeyboard;  // kKeyboard, or the gamepad's index
    int control = 0;         // the key's place in the key map, or the gamepad's button or stick
    bool operator==(const KeyHolder&) const = default;
};

// The holders of each game key, so that a key goes down once however often the browser repeats it,
// the keyboard and gamepads held at once merge (the engine hears a key go up when its last holder lets
// go), and what is held can be let go at once (the page went to the background, the window lost focus).
class KeyTracker {
public:
    explicit KeyTracker(Keyboard& keyboard) : keyboard_(keyboard) {}
    // A key of the keyboard; true when `code` is a game key (the page's own use of it is then prevented).
    bool Handle(std::string_view code, bool down);
    void Hold(Key key, KeyHolder holder);
    void LetGo(Key key, KeyHolder holder);
    void LetGoAllOf(int device);
    void LetGoAll();

private:
    Keyboard& keyboard_;
    std::vector<std::pair<Key, KeyHolder>> held_;
};

// A gamepad as the browser reports it with the standard mapping (buttons by their standard index).
struct GamepadState {
    int index = 0;
    std::uint32_t buttons = 0;  // bit N: standard button N is pressed
    float x = 0.0f;             // the left stick, -1 to 1 (x right, y down)
    float y = 0.0f;
};

// The gamepads as the desktop's game controllers: D-pad or left stick left / right / down hold the
// arrows, A (the bottom face button) E, B (the right one) Q, Start Escape; up does nothing, as the up
// arrow. The pads are read at every animation frame; one that is gone lets go of what it held.
class GamepadTracker {
public:
    static constexpr int kStickControl = 32;  // the holder of whatever key the stick holds

    // The pads connected now.
    void Update(const std::vector<GamepadState>& pads, KeyTracker& keys);
    // What the pads held has been let go (the page went to the background): held buttons count as
    // pressed anew at the next update.
    void Forget() { pads_.clear(); }

private:
    struct Pad {
        int index = 0;
        std::uint32_t buttons = 0;
        StickFilter stick;
        StickDirection held = StickDirection::None;
    };
    std::vector<Pad> pads_;
};

enum class TouchPhase { Start, Move, End };

// Pointers from touches and the mouse. `now` is in milliseconds (any steady clock).
class PointerTracker {
public:
    // A mouse event after a touch, within this time, is taken for the browser's copy of the touch.
    static constexpr double kMouseAfterTouchMs = 1000.0;

    std::optional<PointerEvent> Touch(int identifier, TouchPhase phase, float cssX, float cssY,
                                      const ViewGeometry& view, double now);
    std::optional<PointerEvent> Mouse(PointerPhase phase, float cssX, float cssY, const ViewGeometry& view,
                                      double now);
    // Lifts every pointer still down, at its last place.
    std::vector<PointerEvent> ReleaseAll();

private:
    struct Finger {
        int pointer = 1;
        Vec2 last;
    };
    int FreePointerId() const;

    std::map<int, Finger> fingers_;  // by the touch's identifier
    bool mouseDown_ = false;
    Vec2 mouseLast_;
    std::optional<double> lastTouch_;
};

}  // namespace platform::web
