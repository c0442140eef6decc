#pragma once
// All that a player holds through one backend: the game's keys (the keyboard and the controllers
// together) and the pointers (the mouse and the fingers).
#include <functional>

#include "platform/input/HeldKeys.h"
#include "platform/input/Keyboard.h"
#include "platform/input/PointerTable.h"

namespace platform {

class HeldInput {
public:
    explicit HeldInput(Keyboard& keyboard) : keys_(keyboard) {}
    HeldKeys& Keys() { return keys_; }
    PointerTable& Pointers() { return pointers_; }

    // Everything let go at once, as what is held would otherwise stay held until the player comes
    // back (the window lost its focus, the page went to the background): each pointer still down is
    // lifted through `lift` (for the engine's queue), then the keys go up.
    void LetGoAll(const std::function<void(const PointerEvent&)>& lift) {
        for (const PointerEvent& event : pointers_.ReleaseAll()) lift(event);
        keys_.LetGoAll();
    }

private:
    HeldKeys keys_;
    PointerTable pointers_;
};

}  // namespace platform
