#pragma once
// The browser's input in the engine's terms: keys by KeyboardEvent.code (the physical key, so
// A/D/S/E/Q stay where they are on any layout, as on the desktop), the mouse as pointer 0 (main
// button) and each finger of a touch as its own pointer from 1 up while it is down, in canvas pixels
// through the canvas's ViewGeometry (CSS pixels in, the backing store's pixels out). Mouse events a
// browser makes up after a touch are dropped, so one tap arrives once. No browser call in here.
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/Engine.h"
#include "platform/Keyboard.h"
#include "platform/ViewGeometry.h"

namespace platform::web {

// The game key on a key position ("ArrowLeft", "KeyA", "AltLeft", ...): the desktop's key map.
std::optional<Key> KeyForCode(std::string_view code);

// Keys held now, so that a key goes down once however often the browser repeats it, and what is
// held can be let go at once (the page went to the background, the window lost focus).
class KeyTracker {
public:
    explicit KeyTracker(Keyboard& keyboard) : keyboard_(keyboard) {}
    // True when `code` is a game key (the page's own use of it is then prevented).
    bool Handle(std::string_view code, bool down);
    void LetGoAll();

private:
    Keyboard& keyboard_;
    std::vector<Key> held_;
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
