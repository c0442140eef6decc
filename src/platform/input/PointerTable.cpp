/*
 * Turns raw mouse and finger input into pointer events whose downs and ups pair up. Finger and
 * Mouse check each event against what is already down and drop those that do not fit. Both
 * remember the last place, which ReleaseAll needs to lift pointers without an event from the
 * device.
 */
#include "platform/input/PointerTable.h"

namespace platform {

std::optional<PointerEvent> PointerTable::Finger(FingerId finger, PointerPhase phase, Vec2 at) {
    const auto it = fingers_.find(finger);
    if (phase == PointerPhase::Down) {
        if (it != fingers_.end()) return std::nullopt;
        // Chosen before the finger is stored, so the new entry cannot count as taken.
        const int pointer = FreePointerId();
        fingers_.emplace(finger, Down{pointer, at});
        return PointerEvent{pointer, PointerPhase::Down, at.x, at.y};
    }
    if (it == fingers_.end()) return std::nullopt;
    const int pointer = it->second.pointer;
    if (phase == PointerPhase::Up) {
        fingers_.erase(it);
        return PointerEvent{pointer, PointerPhase::Up, at.x, at.y};
    }
    it->second.last = at;
    return PointerEvent{pointer, PointerPhase::Move, at.x, at.y};
}

std::optional<PointerEvent> PointerTable::Mouse(PointerPhase phase, Vec2 at) {
    if (phase == PointerPhase::Move) {
        if (!mouseDown_) return std::nullopt;
    } else {
        const bool down = phase == PointerPhase::Down;
        if (down == mouseDown_) return std::nullopt;  // a second down or a stray up
        mouseDown_ = down;
    }
    mouseLast_ = at;
    return PointerEvent{0, phase, at.x, at.y};
}

// With 1 and 3 taken this gives 2; it ends because fingers_ is finite.
int PointerTable::FreePointerId() const {
    for (int id = 1;; ++id) {
        bool taken = false;
        for (const auto& [finger, down] : fingers_) taken = taken || down.pointer == id;
        if (!taken) return id;
    }
}

std::vector<PointerEvent> PointerTable::ReleaseAll() {
    std::vector<PointerEvent> events;
    if (mouseDown_) events.push_back(PointerEvent{0, PointerPhase::Up, mouseLast_.x, mouseLast_.y});
    for (const auto& [finger, down] : fingers_) {
        events.push_back(PointerEvent{down.pointer, PointerPhase::Up, down.last.x, down.last.y});
    }
    // Once forgotten, a late up from the device gives nothing, so no pointer is lifted twice.
    mouseDown_ = false;
    fingers_.clear();
    return events;
}

}  // namespace platform
