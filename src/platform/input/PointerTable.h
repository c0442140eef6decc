#pragma once
// The mouse and the fingers as the engine's pointers: the mouse is pointer 0 (its main button); each
// finger gets its own pointer id from 1 up while it is down (the lowest one free), so that several
// fingers act apart. A backend hands in its events with the places already in canvas pixels and
// drops the events its system makes up from the other kind first.
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/Math.h"
#include "platform/input/Pointer.h"

namespace platform {

class PointerTable {
public:
    // A finger as the backend knows it: its touch device and its number there.
    using FingerId = std::pair<std::int64_t, std::int64_t>;

    // The pointer event of a finger's touch, or nothing: a finger already down comes down again, or
    // one not down moves or comes up.
    std::optional<PointerEvent> Finger(FingerId finger, PointerPhase phase, Vec2 at);
    // The pointer event of the mouse's main button or its moves, or nothing: a move with the button
    // up, a second down, a stray up.
    std::optional<PointerEvent> Mouse(PointerPhase phase, Vec2 at);
    // Lifts every pointer still down at its last place: the mouse first, then the fingers.
    std::vector<PointerEvent> ReleaseAll();
    bool MouseDown() const { return mouseDown_; }
    bool AnyFingerDown() const { return !fingers_.empty(); }

private:
    struct Down {
        int pointer = 1;
        Vec2 last;
    };
    int FreePointerId() const;

    bool mouseDown_ = false;
    Vec2 mouseLast_;
    std::map<FingerId, Down> fingers_;
};

}  // namespace platform
