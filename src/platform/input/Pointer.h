#pragma once
// A pointer's event as the engine takes it: the mouse or a finger, down, moved or up, in canvas pixels.
namespace platform {

enum class PointerPhase { Down, Move, Up };

struct PointerEvent {
    int pointer = 0;
    PointerPhase phase = PointerPhase::Down;
    float x = 0.0f;  // canvas pixels
    float y = 0.0f;
};

}  // namespace platform
